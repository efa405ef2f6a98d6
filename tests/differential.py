#!/usr/bin/env python3
"""Randomised differential test: seeded random inputs through the built
programs and through the plain model of their dialogues, compared byte for
byte (standard output, standard error and exit status).

Usage: differential.py [--count N] [--seed S] NAME=PATH ..."""

import argparse
import os
import random
import subprocess
import sys

# A program built for another machine runs behind its emulator.
EMULATOR = os.environ.get("CIPHERS_EMULATOR", "").split()

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_model  # noqa: E402

PIECES = [b"a", b"z", b"A", b"Z", b"m", b"Q", b"e", b"lemon", b"ATTACK", b" ", b"  ",
          b"0", b"9", b".", b",", b"{", b"`", b"@", b"[", b"~", b"\t", b"\x00", b"\x7f",
          b"\r", b"\n", b"\r\n", b"\r\r\n", b"\x1a", b"\xc3\xa9", b"\xc5\xa1",
          b"\xe2\x82\xac", b"\xef\xbf\xbf", b"\xf0\x9f\x98\x80", b"\x80", b"\xc3",
          b"\xed\xa0\x80", b"\xe0\x80\xaf", b"\xf4\x90\x80\x80", b"\xff", b"\xc0\xaf"]


def random_input(rng):
    lines = []
    for _ in range(rng.randint(0, 6)):
        size = rng.choice([0, 0, 1, 2, 3, 5, 8, 12, 20, 40])
        lines.append(b"".join(rng.choice(PIECES) for _ in range(size)))
    data = b"\n".join(lines)
    if rng.random() < 0.7:
        data += rng.choice([b"\n", b"\r\n", b"\n\n", b"\n\n\n"])
    return data


# No line breaks, so that the lines stay long; characters of every length.
LONG_PIECES = PIECES[:22] + PIECES[28:33]
KEY_PIECES = [b"a", b"b", b"Z", b"q", b"M", b"-", b"7", b"\xc5\xa1", b" "]


def random_long_input(rng):
    """A key of several codes and lines longer than a part of the held text
    (32 KiB), so that the key runs on across parts and lines."""
    key = b"".join(rng.choice(KEY_PIECES) for _ in range(rng.randint(2, 9)))
    lines = []
    for _ in range(rng.randint(1, 3)):
        size = rng.choice([5, 20000, 40000, 70000])
        lines.append(b"".join(rng.choice(LONG_PIECES) for _ in range(size)))
    return key + b"\n" + b"\n".join(lines) + b"\n\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--long", type=int, default=4,
                        help="cases with long lines and keys, per program")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    passed = failed = 0
    for argument in args.programs:
        name, path = argument.split("=", 1)
        model = reference_model.PROGRAMS[name]
        rng = random.Random("%s-%d" % (name, args.seed))
        for case in range(args.count + args.long):
            data = random_input(rng) if case < args.count else random_long_input(rng)
            want = model(data)
            got = subprocess.run(EMULATOR + [path], input=data, capture_output=True,
                                 env={"LC_ALL": "C.UTF-8"})
            if got.stdout == want and got.stderr == b"" and got.returncode == 0:
                passed += 1
                continue
            failed += 1
            if failed <= 5:
                print("%s case %d: input %r" % (name, case, data[:300]))
                print("  expected %r" % want[:300])
                print("  got      %r (stderr %r, status %d)" % (got.stdout[:300], got.stderr,
                                                                got.returncode))
                at = next((i for i, (a, b) in enumerate(zip(got.stdout, want)) if a != b),
                          min(len(got.stdout), len(want)))
                print("  first difference at byte %d of %d, %d" % (at, len(got.stdout),
                                                                   len(want)))
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
