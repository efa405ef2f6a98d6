"""The hosts the programs run on, and what each of them does differently.

A host says how a program is started there (`command`), the environment it
gets (`environment`), which consoles it can give (`consoles`) and what it is
(`traits`: its name, and such as "qemu", "32-bit", "sanitized"). Every way
in which a host's answer differs from the table's stands in
`KNOWN_DIFFERENCES` below, as data: on a host with trait T, the cases that
match expect other bytes, or do not apply, for a stated reason. Nothing
else skips a case or changes what it expects.
"""

import concurrent.futures
import dataclasses
import fnmatch
import glob
import os
import struct
import sys
from typing import Callable, Dict, Optional

from . import cases, locales

reference_model = cases.reference_model

NO_CHARACTER_SET_MODULES = "the C library here has no character-set modules"


@dataclasses.dataclass(frozen=True)
class Difference:
    """On a host with the trait `on` ("!T": without the trait T), the cases
    whose id matches `cases` (a shell pattern) and for which `where` holds:
    with `expect` None they do not apply, because `reason`; else
    `expect(case)` gives the fields that change (out, err, status), because
    `reason`."""

    on: str
    reason: str
    cases: str = "*"
    where: Optional[Callable] = None
    expect: Optional[Callable] = None

    def matches(self, host, case):
        has = (self.on[1:] not in host.traits if self.on.startswith("!")
               else self.on in host.traits)
        return (has and fnmatch.fnmatchcase(case.id, self.cases)
                and (self.where is None or self.where(case)))


def other_codeset(case):
    return case.locale != "C.UTF-8"


def console(*kinds):
    return lambda case: case.console.kind in kinds


def tagged(tag):
    return lambda case: tag in case.tags


def replaced(field, old, new):
    """The case's `field` (out or err) with the bytes `old` as `new`."""
    def expect(case):
        value = case.out_bytes() if field == "out" else case.err
        assert old in value, "%s: no %r in its %s" % (case.id, old, field)
        return {field: value.replace(old, new)}
    return expect


# Windows reads and writes the bytes of its ANSI code page. The five bytes
# that the published 1252 table leaves out read as the C1 controls and are
# written back as themselves, as Windows does.
C1_IN_1252 = frozenset((0x81, 0x8D, 0x8F, 0x90, 0x9D))


def read_1252(data):
    return "".join(chr(b) if b in C1_IN_1252 else bytes([b]).decode("cp1252") for b in data)


def write_1252(text):
    return b"".join(bytes([ord(c)]) if ord(c) in C1_IN_1252 else c.encode("cp1252", "replace")
                    for c in text)


def non_ascii_in_utf8(case):
    return (case.locale == "C.UTF-8" and "windows" not in case.tags
            and not isinstance(case.input, cases.Stream)
            and not case.input_bytes().isascii())


def through_1252(case):
    """What the plain model answers for the case's bytes read as 1252,
    written back in 1252."""
    text = read_1252(case.input_bytes()).encode("utf-8")
    return {"out": write_1252(reference_model.PROGRAMS[case.program](text).decode("utf-8"))}


def empty_input_dialogue(case):
    return {"out": reference_model.PROGRAMS[case.program](b"")}


KNOWN_DIFFERENCES = [
    Difference("!by-name", "a documented example types the programs by name, as a "
               "reader does, which only runs them where they run as they are",
               where=tagged("documented")),
    Difference("sanitized", "a sanitized program cannot start under a lowered limit",
               where=lambda case: case.console.kind == "memory-limit"),
    Difference("qemu", "qemu keeps the program's memory in space it reserved at "
               "start, out of reach of the limit",
               where=lambda case: case.console.kind == "memory-limit"),
    Difference("64-bit", "a 64-bit host holds the report",
               where=lambda case: "32-bit" in case.tags),
    Difference("32-bit", "a line of 2^31 + 2 codes needs more than a 32-bit address "
               "space: the out-of-memory line after the prompts",
               where=tagged("past-32-bits"),
               expect=lambda case: {"out": cases.BOTH_PROMPTS[case.program] +
                                    cases.OUT_OF_MEMORY}),
    Difference("coverage", "the counts of an instrumented program exceed the limit",
               where=lambda case: case.console.kind == "file-size-limit"),
    Difference("sanitized", "the sanitizers keep freed blocks aside, so the peak "
               "shows how the text grew rather than what it takes",
               where=lambda case: "memory" in case.tags),
    Difference("no-charset-modules", NO_CHARACTER_SET_MODULES, where=other_codeset),
    # What one host alone has.
    Difference("!windows", "Windows' ANSI code pages are Windows' own: elsewhere the "
               "codeset is the locale's", where=tagged("windows")),
    Difference("!web", "only the web host's code page stays UTF-8 whatever the locale, "
               "and only its memory ends at 4 GiB", where=tagged("web")),
    # Windows, under wine. Failure codes are Windows' own (GetLastError()).
    Difference("windows", "wine takes the ANSI code page from the locale's language, "
               "whatever its codeset: the cases tagged windows hold 1250, 932 and 1252",
               where=lambda case: other_codeset(case) and "windows" not in case.tags),
    Difference("windows", "wine makes no missing handle of a closed descriptor: input "
               "closed, or a directory, is ERROR_INVALID_FUNCTION",
               where=console("closed-input"),
               expect=replaced("out", b"I/O error 104", b"I/O error 1")),
    Difference("windows", "input a directory is ERROR_INVALID_FUNCTION under wine",
               where=console("directory-input"),
               expect=replaced("out", b"File access denied", b"I/O error 1")),
    Difference("windows", "output closed, or open for reading only, is "
               "ERROR_INVALID_HANDLE under wine",
               where=console("closed-output", "read-only-output"),
               expect=replaced("err", b"I/O error 105", b"I/O error 6")),
    Difference("windows", "a full disk is ERROR_DISK_FULL", where=console("full-disk"),
               expect=replaced("err", b"Disk full", b"I/O error 112")),
    Difference("windows", "a reader that has gone is ERROR_PIPE_NOT_CONNECTED under wine "
               "(Windows gives ERROR_NO_DATA, 232)", where=console("reader-leaves-early"),
               expect=replaced("err", b"I/O error 232", b"I/O error 233")),
    Difference("windows", "wine cannot start under a lowered address-space limit",
               where=console("memory-limit")),
    Difference("windows", "the file-size limit's SIGXFSZ ends wine itself",
               where=console("file-size-limit")),
    Difference("windows", "a Windows console is no pseudo-terminal, and wine's "
               "bridge to one is not what the programs meet on Windows",
               where=console("terminal", "terminal-nonblocking-input")),
    Difference("windows", "under wine, locale C.UTF-8 gives the ANSI code page 1252: the "
               "bytes are read and written in 1252", where=non_ascii_in_utf8,
               expect=through_1252),
    # The web build, under Node.
    Difference("web", "the web host's code page is UTF-8 in every locale: the cases "
               "tagged web show a locale of another codeset changing nothing",
               where=lambda case: other_codeset(case) and "web" not in case.tags),
    Difference("web", "Node opens a closed descriptor 0 on /dev/null before the program "
               "starts: a closed input reads as empty", where=console("closed-input"),
               expect=empty_input_dialogue),
    Difference("web", "Node opens a closed descriptor 1 on /dev/null before the program "
               "starts: a closed output takes everything", where=console("closed-output"),
               expect=lambda case: {"out": b"", "err": b"", "status": 0}),
    Difference("web", "Node cannot start under a lowered address-space limit; the web "
               "host's memory ends at 4 GiB instead (shiftenc/line-beyond-the-memory)",
               where=console("memory-limit")),
]

POSIX_CONSOLES = frozenset(("pipe", "output-file", "closed-input", "directory-input",
                            "closed-output", "read-only-output", "full-disk",
                            "reader-leaves-early",
                            "file-size-limit", "trickled-nonblocking-input",
                            "nonblocking-slow-reader", "memory-limit", "terminal",
                            "terminal-nonblocking-input"))


class NotApplicable(Exception):
    """The case does not apply on this host; the message says why."""


class LocaleMissing(Exception):
    """The case's locale cannot be made here; the message says why."""


def locales_required():
    """Whether a locale that cannot be made fails its cases rather than
    skipping them: CIPHERS_REQUIRE_LOCALES is set where every one must run."""
    return os.environ.get("CIPHERS_REQUIRE_LOCALES", "") not in ("", "0")


class Host:
    """A POSIX host that starts each program as a process of its own.

    `programs` maps each program's name to its path; `options` holds the
    command line's settings (see conftest.py)."""

    name = "native"
    consoles = POSIX_CONSOLES
    # The environment is the locale alone, and where the case's locale was
    # made for the tests, the folder it is in.
    base_environment: Dict[str, str] = {}
    # Whether a run that wrote nothing anywhere and ended with status 1,
    # where output was due, is run once more (see WindowsHost).
    reruns_silent_failure = False
    # Whether a shell finds the programs by name, as a reader types them:
    # only where they run as they are, behind no emulator.
    runs_by_name = True

    def __init__(self, programs, options):
        self.programs = programs
        self.options = options
        self.locale_folder = options.locales
        self.traits = frozenset({self.name} | self.own_traits())

    def own_traits(self):
        traits = {"%d-bit" % (self.options.pointer_bits or struct.calcsize("P") * 8)}
        traits |= set(self.options.built_with)
        if self.options.big_endian or (self.options.big_endian is None
                                       and sys.byteorder == "big"):
            traits.add("big-endian")
        if not self.has_charset_modules() and not locales_required():
            traits.add("no-charset-modules")
        if self.runs_by_name:
            traits.add("by-name")
        return traits

    def program_folders(self):
        """The folders a shell finds the programs in by name."""
        return sorted({os.path.dirname(os.path.abspath(path))
                       for path in self.programs.values()})

    def has_charset_modules(self):
        return bool(glob.glob("/usr/lib*/gconv/gconv-modules*")
                    or glob.glob("/usr/lib/*/gconv/gconv-modules*"))

    def command(self, program):
        return [self.programs[program]]

    def environment(self, locale):
        env = dict(self.base_environment, LC_ALL=locale)
        if locale != "C.UTF-8":
            env["LOCPATH"] = self.locale_path(locale)
        return env

    def locale_path(self, locale):
        """The folder of `locale`, made there on first use; LocaleMissing
        where localedef cannot make it."""
        folder = locales.make(self.locale_folder, locale, "big-endian" in self.traits)
        if folder is None:
            raise LocaleMissing("localedef cannot make " + locale)
        return folder

    def make_locales(self, names, workers=4):
        """Makes the locales `names` side by side, ahead of the cases that
        need them: each takes localedef seconds."""
        names = sorted(name for name in set(names) - {"C.UTF-8"} if "." in name)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            list(pool.map(lambda name: locales.make(
                self.locale_folder, name, "big-endian" in self.traits), names))

    def applies(self, case):
        try:
            self.expect(case)
        except NotApplicable:
            return False
        return True

    def expect(self, case):
        """The case as this host must answer it: NotApplicable, or the case
        with the fields that differ here replaced."""
        for difference in KNOWN_DIFFERENCES:
            if difference.matches(self, case):
                if difference.expect is None:
                    raise NotApplicable(difference.reason)
                case = dataclasses.replace(case, **difference.expect(case))
        if case.console.kind not in self.consoles:
            raise RuntimeError("host %s cannot give the console %s and no known "
                               "difference says why" % (self.name, case.console))
        return case


class EmulatedLinuxHost(Host):
    """Linux built for another machine: each program behind the emulator
    command (qemu-<cpu> -L root, or the target's loader)."""

    name = "linux"
    runs_by_name = False

    def __init__(self, programs, options):
        self.emulator = (options.emulator or os.environ.get("CIPHERS_EMULATOR", "")).split()
        super().__init__(programs, options)

    def own_traits(self):
        traits = super().own_traits()
        if any("qemu" in word for word in self.emulator):
            traits.add("qemu")
        return traits

    def has_charset_modules(self):
        # The port's modules, kept in .cross/<arch>/gconv of the tree by
        # scripts/install-cross, reach it as GCONV_PATH; without them only
        # the codesets built into the C library convert.
        return any(word.startswith("GCONV_PATH=") and os.path.exists(
            os.path.join(word.split("=", 1)[1], "gconv-modules"))
            for word in self.emulator)

    def command(self, program):
        return self.emulator + [self.programs[program]]


class InstalledHost(Host):
    """The programs installed in a bin directory (`--bin-dir`, /usr/bin
    by default), as the Debian package's tests run them."""

    name = "installed"

    def __init__(self, programs, options):
        folder = options.bin_dir or "/usr/bin"
        programs = dict({p: os.path.join(folder, p)
                         for p in ("shiftenc", "cribscan", "wheeldec")}, **programs)
        super().__init__(programs, options)


class WindowsHost(Host):
    """The Windows programs (.exe) under wine, each behind --emulator
    (cmake/wine-run, which keeps a prefix of its own). The ANSI code page
    follows the locale's language, so the locales of the code-page cases are
    made here as for the native host (cs_CZ.UTF-8 gives 1250)."""

    name = "windows"
    runs_by_name = False
    consoles = POSIX_CONSOLES
    # A run that wrote nothing anywhere and ended with status 1 where output
    # was due has been seen, rarely and only under load: wine failing to
    # start the program. It is run once more, and a pass then is reported.
    reruns_silent_failure = True

    WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                            "cmake", "wine-run")

    def __init__(self, programs, options):
        self.emulator = (options.emulator or self.WINE_RUN).split()
        super().__init__(programs, options)

    def own_traits(self):
        return {"64-bit"}

    def command(self, program):
        return self.emulator + [self.programs[program]]

    def environment(self, locale):
        # wine finds its prefix, and the server it shares, through these.
        env = {name: os.environ[name] for name in ("PATH", "WINEPREFIX", "HOME", "TMPDIR")
               if name in os.environ}
        return dict(super().environment(locale), **env)


class WebHost(Host):
    """The web build's programs (.js) under Node, --emulator. Node takes no
    locale files: the web host's code page is UTF-8 whatever LC_ALL says."""

    name = "web"
    runs_by_name = False
    consoles = POSIX_CONSOLES

    def __init__(self, programs, options):
        self.emulator = (options.emulator or "node").split()
        super().__init__(programs, options)

    def own_traits(self):
        return {"32-bit"}  # WebAssembly's memory: 4 GiB at most

    def command(self, program):
        return self.emulator + [self.programs[program]]

    def environment(self, locale):
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": locale}

    def make_locales(self, names, workers=4):
        pass


HOSTS = {"native": Host, "linux": EmulatedLinuxHost, "installed": InstalledHost,
         "windows": WindowsHost, "web": WebHost}


def make_host(options):
    programs = dict(entry.split("=", 1) for entry in options.program)
    return HOSTS[options.host](programs, options)
