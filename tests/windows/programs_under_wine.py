#!/usr/bin/env python3
"""End-to-end tests of the Windows programs, run under wine from Linux.

Each case runs one .exe behind the emulator (cmake/wine-run) and compares
standard output byte for byte, standard error and the exit status. The
dialogues are checked against the plain model of the Linux programs; the
code pages follow the locale, as wine takes the ANSI code page from it:
cs_CZ.UTF-8 gives 1250, ja_JP.UTF-8 gives 932 and C.UTF-8 gives 1252.

Usage: programs_under_wine.py --emulator CMD shiftenc=EXE cribscan=EXE wheeldec=EXE
"""

import argparse
import os
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import reference_model  # noqa: E402

HEADS = reference_model.HEADS


class Runner:
    def __init__(self, emulator, programs, locales):
        self.emulator = emulator
        self.programs = programs
        self.locales = locales
        self.passed = self.failed = self.warned = 0

    def environment(self, locale):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": locale}
        for name in ("WINEPREFIX", "HOME", "TMPDIR"):
            if name in os.environ:
                env[name] = os.environ[name]
        if locale != "C.UTF-8":
            env["LOCPATH"] = self.locales
        return env

    def run(self, name, data, locale="C.UTF-8", stdout=subprocess.PIPE):
        return subprocess.run(self.emulator + [self.programs[name]], input=data,
                              stdout=stdout, stderr=subprocess.PIPE,
                              env=self.environment(locale), timeout=120)

    def check(self, what, got, want):
        if got == want:
            self.passed += 1
            return
        self.failed += 1
        print("FAIL %s\n  got  %r\n  want %r" % (what, got[:400], want[:400]))

    def check_run(self, what, run, want):
        """Checks run(), a (stdout, stderr, status), against want. A run that
        wrote nothing anywhere and ended with status 1 where output was due
        has been seen, rarely and only under load, and is taken for wine
        failing to start the program: it is rerun once, and a pass then is
        still reported."""
        got = run()
        if got != want and got == (b"", b"", 1) and want[0]:
            again = run()
            if again == want:
                self.warned += 1
                print("WARNING %s: empty output, empty standard error, status 1; "
                      "passed when rerun (suspected wine start-up failure)" % what)
            elif again == got:
                print("FAIL %s: empty output, empty standard error, status 1, "
                      "twice (suspected wine start-up failure, or the program "
                      "failing silently)" % what)
            got = again
        self.check(what, got, want)

    def expect(self, what, name, data, out, err=b"", status=0, locale="C.UTF-8"):
        def run():
            result = self.run(name, data, locale)
            return (result.stdout, result.stderr, result.returncode)
        self.check_run(what, run, (out, err, status))


def model(name, data):
    return reference_model.PROGRAMS[name](data)


def dialogues(r):
    """The README's examples, empty input, an empty key, long lines."""
    for name, data in reference_model.DIALOGUE_CASES:
        r.expect("%s %r" % (name, data[:40]), name, data, model(name, data))


def failing_console(r):
    # A reader that leaves early: Windows gives ERROR_NO_DATA (232); wine
    # gives ERROR_PIPE_NOT_CONNECTED (233).
    data = b"lemon\n" + b"a" * 1000000 + b"\n"

    def run():
        child = subprocess.Popen(r.emulator + [r.programs["shiftenc"]],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, env=r.environment("C.UTF-8"))

        def feed():
            try:
                child.stdin.write(data)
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
        return (head[:48], err, status)

    r.check_run("a reader that leaves early", run,
                (HEADS["shiftenc"][:48], b"shiftenc: EInOutError: I/O error 233\n", 1))
    # A full disk: ERROR_DISK_FULL, 112, on Windows and under wine.
    with open("/dev/full", "wb") as full:
        result = r.run("shiftenc", b"lemon\nabc\n", stdout=full)
    r.check("output on /dev/full", (result.stderr, result.returncode),
            (b"shiftenc: EInOutError: I/O error 112\n", 1))


def through_page(name, text, codec, locale, r):
    """`text` as the page's bytes, checked against the model in UTF-8: a
    code the page lacks is written as '?'."""
    data = text.encode(codec)
    want = model(name, text.encode("utf-8")).decode("utf-8").encode(codec, "replace")
    r.expect("%s under %s" % (name, locale), name, data, want, locale=locale)


def code_pages(r):
    czech = "Příliš žluťoučký kůň úpěl ďábelské ódy\n"
    through_page("wheeldec", "kun\n" + czech + "\n\n", "cp1250", "cs_CZ.UTF-8", r)
    through_page("shiftenc", "lemon\n" + czech, "cp1250", "cs_CZ.UTF-8", r)
    through_page("shiftenc", "lemon\nattackatdawn\n", "cp1250", "cs_CZ.UTF-8", r)
    # The bytes the published 1250 table leaves out read as C1 controls and
    # are written back as themselves.
    r.expect("C1 bytes under 1250", "wheeldec", b"a\nx\x81\x83\x88\x90\x98y\n\n\n",
             HEADS["wheeldec"] + b"x\x81\x83\x88\x90\x98y\r\n\r\n", locale="cs_CZ.UTF-8")
    through_page("wheeldec", "b\n\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 and text\n\n\n",
                 "cp932", "ja_JP.UTF-8", r)
    # A lead byte cut by the end of the line decodes to U+FFFD, which 932
    # lacks. Wine reads a lead byte and a space as U+30FB, the space gone
    # with it; the key b shifts that to U+30FA, which 932 lacks.
    r.expect("cut and malformed pairs under 932", "wheeldec", b"b\nab\x93\nab\x81 cd\n\n\n",
             HEADS["wheeldec"] + b"za?\r\nza?bc\r\n\r\n", locale="ja_JP.UTF-8")
    # Under the key a each code is written back as read: U+30FB as 81 45,
    # as for a pair wine has no character for (FC 61), while a pair it has
    # (F0 61, user-defined) comes back unchanged.
    r.expect("malformed pairs under 932, key a", "wheeldec",
             b"a\nx\x81 y\nx\xfcay\nx\xf0ay\n\n\n",
             HEADS["wheeldec"] + b"x\x81\x45y\r\nx\x81\x45y\r\nx\xf0ay\r\n\r\n",
             locale="ja_JP.UTF-8")
    # NUL after a lead byte is the one byte that does not go with it: wine
    # reads the pair as U+30FB and then the NUL.
    for lead in (0x81, 0x9F, 0xE0, 0xFC):
        r.expect("lead byte %02X and NUL under 932, key a" % lead, "wheeldec",
                 b"a\nx" + bytes([lead]) + b"\x00y\n\n\n",
                 HEADS["wheeldec"] + b"x\x81\x45\x00y\r\n\r\n", locale="ja_JP.UTF-8")
    # 1252 under the C locale: its own letters, and the codes the shift
    # gives that it lacks.
    through_page("wheeldec", "b\nCaf\u00e9 na\u00efve \u0160\u0178\n\n\n", "cp1252", "C.UTF-8", r)
    # Bytes and codes below 128 map to each other one to one in every page.
    ascii = bytes(b for b in range(1, 128) if b not in (0x0A, 0x0D, 0x1A))
    for locale in ("C.UTF-8", "cs_CZ.UTF-8", "ja_JP.UTF-8"):
        r.expect("bytes below 128 under " + locale, "wheeldec", b"a\n" + ascii + b"\n\n\n",
                 HEADS["wheeldec"] + ascii + b"\r\n\r\n", locale=locale)
        r.expect("byte 00 shifted under " + locale, "shiftenc", b"b\n\x00\n",
                 HEADS["shiftenc"] + b"\x01\r\n", locale=locale)


def make_locales(folder):
    for name in ("cs_CZ", "ja_JP"):
        subprocess.run(["localedef", "-i", name, "-f", "UTF-8",
                        os.path.join(folder, name + ".UTF-8")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(os.path.join(folder, name + ".UTF-8", "LC_CTYPE")):
            sys.exit("localedef cannot make %s.UTF-8" % name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    programs = dict(argument.split("=", 1) for argument in args.programs)
    with tempfile.TemporaryDirectory() as locales:
        make_locales(locales)
        r = Runner(args.emulator.split(), programs, locales)
        dialogues(r)
        failing_console(r)
        code_pages(r)
    print("%d passed (%d only when rerun), %d failed" % (r.passed, r.warned, r.failed))
    return 1 if r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
