#!/usr/bin/env python3
"""End-to-end tests of the web build's programs, run under Node from Linux.

Each case runs one program's .js under Node (the build's emulator) and
compares standard output byte for byte, standard error and the exit
status with what the Linux programs give: the dialogues against their
plain model, and the console's failures as the POSIX host reports them.
Node opens a closed descriptor 0, 1 or 2 on /dev/null before the program
starts, so a closed input reads as empty and a closed output takes
everything: those two cases show Node's answer. The web host's code page is
UTF-8 in every locale, so the codeset cases of the Linux tests do not
apply: a locale of another codeset is shown to change nothing.

Usage: programs_under_node.py --emulator CMD shiftenc=JS cribscan=JS wheeldec=JS
"""

import argparse
import fcntl
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import reference_model  # noqa: E402

HEADS = reference_model.HEADS
# The banner and the first prompt.
FIRST_PROMPTS = {name: b"\r\n".join(HEADS[name].split(b"\r\n")[:2]) + b"\r\n"
                 for name in HEADS}


class Runner:
    def __init__(self, emulator, programs):
        self.emulator = emulator
        self.programs = programs
        self.passed = self.failed = self.skipped = 0

    def command(self, name):
        return self.emulator + [self.programs[name]]

    def run(self, name, data, locale="C.UTF-8", **streams):
        streams.setdefault("stdout", subprocess.PIPE)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": locale}
        return subprocess.run(self.command(name), input=data, stderr=subprocess.PIPE,
                              env=env, timeout=300, **streams)

    def check(self, what, got, want):
        if got == want:
            self.passed += 1
            return
        self.failed += 1
        print("FAIL %s\n  got  %r\n  want %r" % (what, got[:400], want[:400]))

    def expect(self, what, name, data, out, err=b"", status=0, locale="C.UTF-8"):
        result = self.run(name, data, locale)
        self.check(what, (result.stdout, result.stderr, result.returncode),
                   (out, err, status))

    def skip(self, what, why):
        self.skipped += 1
        print("SKIP %s: %s" % (what, why))


def model(name, data):
    return reference_model.PROGRAMS[name](data)


INPUTS = {
    "shiftenc": b"lemon\nattackatdawn\n",
    "cribscan": b"apple\nwrkizeo\n",
    "wheeldec": b"lemon\nLxfopv ef rnhr!\nSecond line\n\n\n",
}


def dialogues(r):
    """The README's examples, empty input, an empty key, long lines."""
    for name, data in reference_model.DIALOGUE_CASES:
        r.expect("%s %r" % (name, data[:40]), name, data, model(name, data))


def failing_console(r):
    for name, data in INPUTS.items():
        directory = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
        result = r.run(name, None, stdin=directory)
        os.close(directory)
        r.check(name + " with a directory as input",
                (result.stdout, result.stderr, result.returncode),
                (FIRST_PROMPTS[name] + b"EInOutError: File access denied\r\n", b"", 0))
        with open("/dev/null", "rb") as read_only:
            result = r.run(name, data, stdout=read_only)
        r.check(name + " with output open for reading only",
                (result.stderr, result.returncode),
                (name.encode() + b": EInOutError: I/O error 105\n", 1))
        with open("/dev/full", "wb") as full:
            result = r.run(name, data, stdout=full)
        r.check(name + " with output on /dev/full", (result.stderr, result.returncode),
                (name.encode() + b": EInOutError: Disk full\n", 1))
        # Node's own answer to descriptors closed before it starts.
        result = r.run(name, None, stdin=subprocess.DEVNULL,
                       preexec_fn=lambda: os.close(0))
        r.check(name + " with input closed (Node: empty input)",
                (result.stdout, result.returncode), (model(name, b""), 0))
        trickled(r, name, data)

    # A reader that leaves early: EPIPE, I/O error 232.
    child = subprocess.Popen(r.command("shiftenc"), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def feed():
        try:
            child.stdin.write(b"lemon\n" + b"a" * 1000000 + b"\n")
            child.stdin.close()
        except BrokenPipeError:
            pass

    feeder = threading.Thread(target=feed)
    feeder.start()
    head = child.stdout.read(100)
    child.stdout.close()
    err = child.stderr.read()
    status = child.wait(timeout=120)
    feeder.join()
    r.check("a reader that leaves early", (head[:48], err, status),
            (HEADS["shiftenc"][:48], b"shiftenc: EInOutError: I/O error 232\n", 1))


def trickled(r, name, data):
    """Non-blocking input a byte at a time, every CR and its LF apart: the
    same dialogue (EAGAIN waits, it is no failure)."""
    data = data.replace(b"\n", b"\r\n")
    reading, writing = os.pipe()
    flags = fcntl.fcntl(reading, fcntl.F_GETFL)
    fcntl.fcntl(reading, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    child = subprocess.Popen(r.command(name), stdin=reading, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    os.close(reading)
    for byte in data:
        os.write(writing, bytes([byte]))
        time.sleep(0.002)
    os.close(writing)
    out, err = child.communicate(timeout=120)
    r.check(name + " from trickled non-blocking input", (out, err, child.returncode),
            (model(name, data), b"", 0))


def code_page(r):
    text = "lemon\nP\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148\n"
    data = text.encode("utf-8")
    for locale in ("C.UTF-8", "C", "cs_CZ.ISO-8859-2", "ja_JP.EUC-JP"):
        r.expect("UTF-8 under LC_ALL=" + locale, "shiftenc", data,
                 model("shiftenc", data), locale=locale)
    r.skip("the dialogues in other codesets (ISO-8859-2, CP1250, EUC-JP, GB18030, ...)",
           "the web host's code page is UTF-8 in every locale")


def memory(r):
    """A key line larger than the 4 GiB that the module's memory can grow
    to: the error line, status 0."""
    child = subprocess.Popen(r.command("shiftenc"), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def feed():
        chunk = b"q" * (1 << 24)
        try:
            for _ in range(1024):  # 16 GiB at most
                child.stdin.write(chunk)
            child.stdin.write(b"\n")
            child.stdin.close()
        except BrokenPipeError:
            pass

    feeder = threading.Thread(target=feed)
    feeder.start()
    out = child.stdout.read()
    err = child.stderr.read()
    status = child.wait(timeout=300)
    feeder.join()
    r.check("a line beyond the memory", (out, err, status),
            (FIRST_PROMPTS["shiftenc"] + b"EOutOfMemory: Out of memory\r\n", b"", 0))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    programs = dict(argument.split("=", 1) for argument in args.programs)
    r = Runner(args.emulator.split(), programs)
    dialogues(r)
    failing_console(r)
    code_page(r)
    memory(r)
    print("%d passed, %d failed, %d skipped" % (r.passed, r.failed, r.skipped))
    return 1 if r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
