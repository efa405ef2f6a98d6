#!/usr/bin/env python3
"""A line of more codes than a signed 32-bit count holds (2^31 + 2), through
shiftenc and wheeldec, streamed in and checked as it streams out, so that
neither the input nor the output is ever held whole here.

Where the host's address space is 64 bits wide the line is processed
exactly: the whole of it comes back, every code shifted, never a length
wrapped to a short or negative one. Where it is 32 bits wide the codes alone
need more than the address space, and the dialogue ends in the out-of-memory
line, as for any memory request that fails.

Usage: line_past_32_bits.py --pointer-bits 32|64 shiftenc=PATH wheeldec=PATH"""

import argparse
import os
import subprocess
import sys
import threading

EMULATOR = os.environ.get("CIPHERS_EMULATOR", "").split()

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_model  # noqa: E402

LENGTH = 2**31 + 2  # a multiple of the key's length, past INT32_MAX
KEY = b"bc"  # two letters, so that the key position itself runs that far
PLAIN_PIECE = b"ab" * (1 << 19)  # shiftenc: a+b = b, b+c = d
CIPHER_PIECE = b"bd" * (1 << 19)  # wheeldec takes it back to "ab"
OUT_OF_MEMORY = b"EOutOfMemory: Out of memory\r\n"

# What each program writes before its text and after it.
CASES = {
    "shiftenc": (reference_model.console_lines(
        reference_model.BANNER_SHIFTENC, reference_model.SHIFTENC_KEY_PROMPT,
        reference_model.SHIFTENC_TEXT_PROMPT), PLAIN_PIECE, CIPHER_PIECE,
        b"\n", b"\r\n"),
    "wheeldec": (reference_model.console_lines(
        reference_model.BANNER_WHEELDEC, reference_model.WHEELDEC_KEY_PROMPT,
        reference_model.WHEELDEC_TEXT_PROMPT), CIPHER_PIECE, PLAIN_PIECE,
        b"\n\n", b"\r\n\r\n"),
}


def feed(pipe, piece, end):
    try:
        pipe.write(KEY + b"\n")
        for _ in range(LENGTH // len(piece)):
            pipe.write(piece)
        pipe.write(piece[:LENGTH % len(piece)] + end)
        pipe.close()
    except BrokenPipeError:  # a program that has given up reads no more
        pass


def check(name, path, pointer_bits):
    prompts, piece_in, piece_out, end_in, end_out = CASES[name]
    head = reference_model.HEADS[name]  # the prompts and the result heading
    program = subprocess.Popen(EMULATOR + [path], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    writer = threading.Thread(target=feed, args=(program.stdin, piece_in, end_in))
    writer.start()
    errors = []
    got_head = program.stdout.read(len(prompts))
    if got_head != prompts:
        errors.append(f"begins {got_head[:200]!r}")
    elif pointer_bits == 32:
        rest = program.stdout.read()
        if rest != OUT_OF_MEMORY:
            errors.append(f"ends {rest[:200]!r}, not the out-of-memory line")
    else:
        rest_of_head = program.stdout.read(len(head) - len(prompts))
        if rest_of_head != head[len(prompts):]:
            errors.append(f"heading {rest_of_head!r}")
        left = LENGTH
        while left and not errors:
            want = piece_out[:min(left, len(piece_out))]
            got = program.stdout.read(len(want))
            if got != want:
                errors.append(f"differs {LENGTH - left} codes into the text")
            left -= len(want)
        tail = program.stdout.read()
        if not errors and tail != end_out:
            errors.append(f"text ends in {tail[:200]!r}")
    writer.join()
    err = program.stderr.read()
    status = program.wait()
    if err or status:
        errors.append(f"status {status}, standard error {err[:200]!r}")
    for error in errors:
        print(f"{name}: {error}")
    return not errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pointer-bits", type=int, choices=(32, 64), required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    ok = True
    for program in args.programs:
        name, path = program.split("=", 1)
        ok = check(name, path, args.pointer_bits) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
