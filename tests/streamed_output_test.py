#!/usr/bin/env python3
"""The end-to-end runner's comparison of a streamed output: a short, a
long or a changed output never passes for the stream it is held to."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import cases, runner  # noqa: E402

WANT = cases.Stream(chunk=b"abcd", count=1000, head=b"<", end=b">")
WHOLE = b"<" + b"abcd" * 1000 + b">"


def compared(got, piece=7):
    output = runner.StreamedOutput(WANT)
    for at in range(0, len(got), piece):
        output.extend(got[at:at + piece])
    return output.done()


def main():
    table = [
        ("the whole stream", WHOLE, None),
        ("the whole stream in one piece", WHOLE, None),
        ("its end lost", WHOLE[:-1], len(WHOLE) - 1),
        ("half of it", WHOLE[:2001], 2001),
        ("nothing", b"", 0),
        ("a byte more", WHOLE + b"!", len(WHOLE)),
        ("a byte changed", WHOLE[:100] + b"X" + WHOLE[101:], 100),
    ]
    failures = []
    for name, got, difference in table:
        output = compared(got, len(got) or 1) if "one piece" in name else compared(got)
        if output.first_difference != difference or (output == runner.StreamedOutput(WANT)) != (
                difference is None):
            failures.append("%s: %s" % (name, output))
    for failure in failures:
        print("FAIL", failure)
    print("%d of %d cases as expected" % (len(table) - len(failures), len(table)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
