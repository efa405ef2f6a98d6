#!/usr/bin/env python3
"""Writes the table as JSON, for the tests that are not Python (the page's
browser test): a list of the cases, each with its id, program, input, out
and err (bytes in base64), status, console {kind, size}, locale, arguments,
tags, and for a case typed at the page's terminal how it is typed (typed:
{answers: [{after, lines}], ends_input}). Cases tagged slow or long, whose
bytes run to megabytes, are left out unless --all is given; a case whose
input is a stream, too large to hold, always.

Usage: python3 -m tests.e2e.export [--all] [--tag TAG ...] [OUT]
       tests/e2e/export.py [--all] [--tag TAG ...] [OUT]
(the first from the source folder; standard output without OUT)
"""

import argparse
import base64
import json
import os
import sys

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from e2e import cases
else:
    from . import cases


def as_json(case):
    def text(data):
        return base64.b64encode(data).decode("ascii")
    return {"id": case.id, "program": case.program, "input": text(case.input_bytes()),
            "out": text(case.out_bytes()), "err": text(case.err), "status": case.status,
            "console": {"kind": case.console.kind, "size": case.console.size},
            "locale": case.locale, "arguments": list(case.arguments),
            "tags": sorted(case.tags),
            "typed": None if case.typed is None else {
                "answers": [{"after": after, "lines": list(lines)}
                            for after, lines in case.typed.answers],
                "ends_input": case.typed.ends_input}}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--all", action="store_true", help="the slow and long cases too")
    parser.add_argument("--tag", action="append", default=[],
                        help="only the cases with this tag (any of those given)")
    parser.add_argument("out", nargs="?", help="the file to write")
    args = parser.parse_args()
    table = [as_json(c) for c in cases.CASES
             if (args.all or not c.tags & {"slow", "long"})
             and (not args.tag or c.tags & set(args.tag))
             and not isinstance(c.input, cases.Stream)]
    text = json.dumps(table, indent=1) + "\n"
    if args.out:
        with open(args.out, "w", encoding="ascii") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
