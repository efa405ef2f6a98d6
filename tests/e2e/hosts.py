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

from . import locales

NO_CHARACTER_SET_MODULES = "the C library here has no character-set modules"


@dataclasses.dataclass(frozen=True)
class Difference:
    """On a host with the trait `on`, the cases whose id matches `cases` (a
    shell pattern) and for which `where` holds: with `expect` None they do
    not apply, because `reason`; else `expect(case)` gives the fields that
    change (out, err, status), because `reason`."""

    on: str
    reason: str
    cases: str = "*"
    where: Optional[Callable] = None
    expect: Optional[Callable] = None

    def matches(self, host, case):
        return (self.on in host.traits and fnmatch.fnmatchcase(case.id, self.cases)
                and (self.where is None or self.where(case)))


def other_codeset(case):
    return case.locale != "C.UTF-8"


KNOWN_DIFFERENCES = [
    Difference("sanitized", "a sanitized program cannot start under a lowered limit",
               where=lambda case: case.console.kind == "memory-limit"),
    Difference("qemu", "qemu keeps the program's memory in space it reserved at "
               "start, out of reach of the limit",
               where=lambda case: case.console.kind == "memory-limit"),
    Difference("64-bit", "a 64-bit host holds the report",
               where=lambda case: "32-bit" in case.tags),
    Difference("coverage", "the counts of an instrumented program exceed the limit",
               where=lambda case: case.console.kind == "file-size-limit"),
    Difference("sanitized", "the sanitizers keep freed blocks aside, so the peak "
               "shows how the text grew rather than what it takes",
               where=lambda case: "memory" in case.tags),
    Difference("no-charset-modules", NO_CHARACTER_SET_MODULES, where=other_codeset),
]

POSIX_CONSOLES = frozenset(("pipe", "output-file", "closed-input", "directory-input",
                            "closed-output", "full-disk", "reader-leaves-early",
                            "file-size-limit", "trickled-nonblocking-input",
                            "nonblocking-slow-reader", "memory-limit"))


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
        return traits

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
        names = sorted(set(names) - {"C.UTF-8"})
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            list(pool.map(lambda name: locales.make(
                self.locale_folder, name, "big-endian" in self.traits), names))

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


HOSTS = {"native": Host, "linux": EmulatedLinuxHost, "installed": InstalledHost}


def make_host(options):
    programs = dict(entry.split("=", 1) for entry in options.program)
    return HOSTS[options.host](programs, options)
