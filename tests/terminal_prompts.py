#!/usr/bin/env python3
"""Runs each program on a pseudo-terminal and checks that every prompt is
on the screen before the program waits for its answer, and that it is
still waiting when the answer comes (wheeldec's closing Enter included).
Each dialogue runs twice: typed on the terminal, and with standard input a
non-blocking pipe that gets each answer only once its prompt is on the
screen, so that the program has to wait for input to become readable.

Usage: terminal_prompts.py NAME=PATH ...  (NAME is shiftenc, cribscan or
wheeldec). Exits 0 when every dialogue went as expected."""

import os
import select
import subprocess
import sys
import termios
import time

# A program built for another machine runs behind its emulator.
EMULATOR = os.environ.get("CIPHERS_EMULATOR", "").split()

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_model import (  # noqa: E402
    BANNER_CRIBSCAN, BANNER_SHIFTENC, BANNER_WHEELDEC, CRIBSCAN_CANDIDATES_HEADING,
    CRIBSCAN_KEPT_HEADING, CRIBSCAN_TEXT_PROMPT, CRIBSCAN_WORD_PROMPT,
    SHIFTENC_KEY_PROMPT, SHIFTENC_RESULT_HEADING, SHIFTENC_TEXT_PROMPT,
    WHEELDEC_KEY_PROMPT, WHEELDEC_RESULT_HEADING, WHEELDEC_TEXT_PROMPT,
    console_lines, period_heading)

# Per program: pairs of (bytes that must be on the screen, answer to type);
# the last pair's answer is None and its bytes end the output.
DIALOGUES = {
    "shiftenc": [
        (console_lines(BANNER_SHIFTENC, SHIFTENC_KEY_PROMPT), b"lemon\n"),
        (console_lines(SHIFTENC_TEXT_PROMPT), b"attackatdawn\n"),
        (console_lines(SHIFTENC_RESULT_HEADING) + b"lxfopvefrnhr\r\n", None),
    ],
    "cribscan": [
        (console_lines(BANNER_CRIBSCAN, CRIBSCAN_WORD_PROMPT), b"abc\n"),
        (console_lines(CRIBSCAN_TEXT_PROMPT), b"bcd\n"),
        (console_lines(CRIBSCAN_CANDIDATES_HEADING) + b"0: bbb\r\n1: cc\r\n2: d\r\n" +
         console_lines(CRIBSCAN_KEPT_HEADING, period_heading(2)) + b"0: bbb\r\n", None),
    ],
    "wheeldec": [
        (console_lines(BANNER_WHEELDEC, WHEELDEC_KEY_PROMPT), b"lemon\n"),
        (console_lines(WHEELDEC_TEXT_PROMPT), b"LXFOPV EFRNHR\n"),
        (b"", b"\n"),
        (console_lines(WHEELDEC_RESULT_HEADING) + b"ATTACK ATDAWN\r\n\r\n", b"\n"),
        (b"", None),
    ],
}

TIMEOUT = 10.0


def read_until(fd, want, seen):
    while not seen.endswith(want):
        ready, _, _ = select.select([fd], [], [], TIMEOUT)
        if not ready:
            raise AssertionError("timed out waiting for %r, saw %r" % (want, seen))
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            chunk = b""
        if not chunk:
            raise AssertionError("output ended before %r, saw %r" % (want, seen))
        seen += chunk
    return seen


def run(name, path, piped_input):
    master, slave = os.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.ONLCR  # oflag: keep CR LF as the program wrote it
    attrs[3] &= ~termios.ECHO  # lflag: answers are not echoed
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    if piped_input:
        # Empty until an answer comes: every read meets EAGAIN first.
        stdin, answers = os.pipe()
        os.set_blocking(stdin, False)
    else:
        stdin, answers = slave, master
    child = subprocess.Popen(EMULATOR + [path], stdin=stdin, stdout=slave, stderr=subprocess.PIPE,
                             env={"LC_ALL": "C.UTF-8"}, close_fds=True)
    os.close(slave)
    if piped_input:
        os.close(stdin)
    try:
        seen = b""
        for screen, answer in DIALOGUES[name]:
            seen = read_until(master, screen, seen)
            if answer is not None:
                # The program must be waiting for the answer, not gone on or ended.
                time.sleep(0.1)
                if child.poll() is not None:
                    raise AssertionError("%s ended before reading %r, saw %r"
                                         % (name, answer, seen))
                os.write(answers, answer)
        status = child.wait(timeout=TIMEOUT)
        # Whatever is still readable must add nothing.
        while select.select([master], [], [], 0.2)[0]:
            try:
                rest = os.read(master, 4096)
            except OSError:
                break
            if not rest:
                break
            seen += rest
    finally:
        # A program that stalled must not outlive the test.
        if child.poll() is None:
            child.kill()
            child.wait()
        os.close(master)
        if piped_input:
            os.close(answers)
    expected = b"".join(screen for screen, _ in DIALOGUES[name])
    if seen != expected:
        raise AssertionError("%s wrote %r, expected %r" % (name, seen, expected))
    if status != 0 or child.stderr.read():
        raise AssertionError("%s ended with status %d" % (name, status))


def main():
    for argument in sys.argv[1:]:
        name, path = argument.split("=", 1)
        run(name, path, piped_input=False)
        print("%s: prompts on the screen before each read" % name)
        run(name, path, piped_input=True)
        print("%s: each answer from a non-blocking pipe read once it came"
              % name)


if __name__ == "__main__":
    main()
