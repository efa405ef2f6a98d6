"""The end-to-end cases of the three programs: every dialogue once, as data.

Each row is a `Case`: the program, the bytes it reads, the bytes it must
write on standard output (CR LF included) and on standard error, its exit
status, the console it meets, its locale, its arguments and its tags. Rows
whose bytes are too large to write out name a small function of this
module that builds them when the case runs; the rows whose expected bytes
come from the plain model (`tests/reference_model.py`) name the model.

`CASES` is the table, in order; `BY_ID` finds a row by its id.
"""

import dataclasses
import functools
import os
import random
import sys
from typing import Callable, Optional, Tuple, Union

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import documented_examples  # noqa: E402
import reference_model  # noqa: E402


@dataclasses.dataclass(frozen=True)
class Stream:
    """Bytes too many to hold: `head`, `count` copies of `chunk`, then `end`.
    As input, fed only as fast as the program reads it (a program that stops
    reading stops the feed); as output, compared as it comes, never held."""

    chunk: bytes
    count: int
    end: bytes = b""
    head: bytes = b""

    def chunks(self):
        yield self.head
        for _ in range(self.count):
            yield self.chunk
        yield self.end

    def size(self):
        return len(self.head) + self.count * len(self.chunk) + len(self.end)


Bytes = Union[bytes, Callable[[], bytes]]


@dataclasses.dataclass(frozen=True)
class Typing:
    """A case's input as typed at a terminal (the page's): each group of
    `answers` is (the screen line it follows, the lines typed after it);
    with `ends_input`, the end of input (Ctrl-D) is typed after them."""

    answers: Tuple[Tuple[str, Tuple[str, ...]], ...]
    ends_input: bool = False

    def text(self):
        return "".join(line + "\n" for _, lines in self.answers for line in lines)


@dataclasses.dataclass(frozen=True)
class Console:
    """How the program's standard streams are set up.

    pipe                        input and output on pipes, read whole
    output-file                 output to a regular file
    closed-input                descriptor 0 closed
    directory-input             input a directory
    closed-output               descriptor 1 closed
    read-only-output            descriptor 1 open for reading only (/dev/null)
    full-disk                   output on /dev/full
    reader-leaves-early         the output's reader closes it after `size` bytes
    file-size-limit             output to a file, the file-size limit `size` bytes
    trickled-nonblocking-input  a non-blocking input pipe fed a byte at a time
    nonblocking-slow-reader     a non-blocking output pipe read `size` bytes at a time
    memory-limit                the address space limited to `size` bytes
    terminal                    a pseudo-terminal, its echo off, on which the
                                case's `typed` answers are typed, each once
                                its line is on the screen
    terminal-nonblocking-input  output on a pseudo-terminal, input from a
                                non-blocking pipe that gets each answer then
    """

    kind: str = "pipe"
    size: int = 0

    KINDS = ("pipe", "output-file", "closed-input", "directory-input",
             "closed-output", "read-only-output", "full-disk", "reader-leaves-early",
             "file-size-limit", "trickled-nonblocking-input",
             "nonblocking-slow-reader", "memory-limit", "terminal",
             "terminal-nonblocking-input")

    def __post_init__(self):
        if self.kind not in self.KINDS:
            raise ValueError("no console " + self.kind)

    def __str__(self):
        return self.kind + (" %d" % self.size if self.size else "")


PIPE = Console()


@dataclasses.dataclass(frozen=True)
class Case:
    id: str
    program: str
    input: Bytes
    out: Bytes
    err: bytes = b""
    status: int = 0
    console: Console = PIPE
    locale: str = "C.UTF-8"
    arguments: Tuple[str, ...] = ()
    tags: frozenset = frozenset()
    # ("other case id", slack): the peak resident memory of this run stays
    # under that of the other case's run plus `slack` bytes.
    memory_near: Optional[Tuple[str, int]] = None
    # How the page's browser test types the input at its terminal; None
    # where it does not.
    typed: Optional[Typing] = None
    # A shell command that runs the program by name, in a scratch folder,
    # in place of the program alone (a documented example); and whether
    # `out` is only the start of what it writes.
    shell: Optional[str] = None
    out_is_start: bool = False

    def input_bytes(self):
        if isinstance(self.input, Stream):
            raise TypeError(self.id + ": its input is a stream, too large to hold")
        return self.input() if callable(self.input) else self.input

    def input_chunks(self):
        """The input as the pieces it is fed in."""
        if isinstance(self.input, Stream):
            return self.input.chunks()
        return iter((self.input_bytes(),))

    def out_bytes(self):
        if isinstance(self.out, Stream):
            raise TypeError(self.id + ": its output is a stream, compared as it comes")
        return self.out() if callable(self.out) else self.out

    @property
    def codeset(self):
        return self.locale.split(".", 1)[1]


HEADS = reference_model.HEADS
lines = reference_model.console_lines
BANNERS = {
    "shiftenc": lines(reference_model.BANNER_SHIFTENC),
    "cribscan": lines(reference_model.BANNER_CRIBSCAN),
    "wheeldec": lines(reference_model.BANNER_WHEELDEC),
}
PROMPTS = {  # the two prompts of each program
    "shiftenc": (lines(reference_model.SHIFTENC_KEY_PROMPT),
                 lines(reference_model.SHIFTENC_TEXT_PROMPT)),
    "cribscan": (lines(reference_model.CRIBSCAN_WORD_PROMPT),
                 lines(reference_model.CRIBSCAN_TEXT_PROMPT)),
    "wheeldec": (lines(reference_model.WHEELDEC_KEY_PROMPT),
                 lines(reference_model.WHEELDEC_TEXT_PROMPT)),
}
FIRST_PROMPT = {p: BANNERS[p] + PROMPTS[p][0] for p in BANNERS}
# Banner and both prompts: all that comes before a line that fails to be read.
BOTH_PROMPTS = {p: FIRST_PROMPT[p] + PROMPTS[p][1] for p in BANNERS}
DIVISION_BY_ZERO = b"EDivByZero: Division by zero\r\n"
OUT_OF_MEMORY = b"EOutOfMemory: Out of memory\r\n"

CASES = []


def add(id, program, input, out, **fields):
    tags = frozenset(fields.pop("tags", ())) | {program}
    if fields.get("locale", "C.UTF-8") != "C.UTF-8":
        tags |= {"codeset"}
    if fields.get("console", PIPE) != PIPE:
        tags |= {"console"}
    CASES.append(Case(id, program, input, out, tags=tags, **fields))


def model(program, data):
    """The plain model's output for `data`, built when the case runs."""
    return functools.lru_cache(maxsize=1)(
        lambda: reference_model.PROGRAMS[program](data))


def cached(build):
    """A builder whose bytes are built once per run of the tests."""
    return functools.lru_cache(maxsize=1)(build)


# -- The dialogues, with their README examples ------------------------------

CRIBSCAN_EXAMPLE = (
    b"0: wcvxv\r\n1: rvtoa\r\n2: ktktk\r\n3: ikpd\r\n4: zpz\r\n"
    b"5: ez\r\n6: o\r\nMozne realne klice:\r\n"
    b"Delka klice = 2:\r\n2: ktktk\r\n"
    b"Delka klice = 3:\r\n"
    b"Delka klice = 4:\r\n2: ktktk\r\n")
EXAMPLES = {  # each program's example of the README, its input and output
    "shiftenc": (b"lemon\nattackatdawn\n", HEADS["shiftenc"] + b"lxfopvefrnhr\r\n"),
    "cribscan": (b"apple\nwrkizeo\n", HEADS["cribscan"] + CRIBSCAN_EXAMPLE),
    "wheeldec": (b"lemon\nLXFOPV EFRNHR\n\n\n",
                 HEADS["wheeldec"] + b"ATTACK ATDAWN\r\n\r\n"),
}


def dialogues(program, rows):
    for name, data, out in rows:
        add(program + "/" + name, program, data, HEADS[program] + out,
            tags={"examples"})


dialogues("shiftenc", [
    ("worked-example", b"lemon\nattackatdawn\n", b"lxfopvefrnhr\r\n"),
    ("crlf-input-and-capitals", b"LEMON\r\nATTACK AT DAWN\r\n", b"lxfopv$mh-oeib\r\n"),
    ("empty-key", b"\nabc\n", DIVISION_BY_ZERO),
    ("empty-plaintext", b"key\n\n", b"\r\n"),
    ("empty-key-and-plaintext", b"\n\n", b"\r\n"),
    ("no-input-at-all", b"", b"\r\n"),
    ("no-final-line-break", b"b\nabc", b"bcd\r\n"),
    ("code-the-page-cannot-show", b"\xC3\xA0\n\xEF\xBF\xBF\n", b"d\r\n"),
    ("unpaired-surrogate-out", b"\xC3\xA1\n\xEE\x80\x80a\n",
     b"\xEF\xBF\xBD\xEF\xBF\xA1\r\n"),
])

# "apple" stands from position 3 of "myapple", encrypted under "kt".
dialogues("cribscan", [
    ("worked-example", b"apple\nwrkizeo\n", CRIBSCAN_EXAMPLE),
    ("capitals-give-the-same-report", b"APPLE\r\nWRKIZEO\r\n", CRIBSCAN_EXAMPLE),
    ("empty-word", b"\nabc\n", b"0: \r\n1: \r\n2: \r\nMozne realne klice:\r\n"),
    ("word-of-one-character", b"a\nbc\n", b"0: b\r\n1: c\r\nMozne realne klice:\r\n"),
    ("word-of-two-characters", b"ab\nbc\n", b"0: bb\r\n1: c\r\nMozne realne klice:\r\n"),
    ("empty-ciphertext", b"abcd\n\n",
     b"Mozne realne klice:\r\nDelka klice = 2:\r\nDelka klice = 3:\r\n"),
    ("word-longer-than-the-ciphertext", b"aaaaaaaaaa\nbcdefgh\n",
     b"0: bcdefgh\r\n1: cdefgh\r\n2: defgh\r\n3: efgh\r\n4: fgh\r\n"
     b"5: gh\r\n6: h\r\nMozne realne klice:\r\n"
     b"Delka klice = 2:\r\nDelka klice = 3:\r\nDelka klice = 4:\r\n"
     b"Delka klice = 5:\r\nDelka klice = 6:\r\nDelka klice = 7:\r\n"
     b"Delka klice = 8:\r\nDelka klice = 9:\r\n"),
    ("word-equal-to-the-ciphertext", b"abc\nabc\n",
     b"0: aaa\r\n1: bb\r\n2: c\r\nMozne realne klice:\r\nDelka klice = 2:\r\n0: aaa\r\n"),
    ("duplicates-kept", b"aaaa\nbbbbbb\n",
     b"0: bbbb\r\n1: bbbb\r\n2: bbbb\r\n3: bbb\r\n4: bb\r\n5: b\r\n"
     b"Mozne realne klice:\r\n"
     b"Delka klice = 2:\r\n0: bbbb\r\n1: bbbb\r\n2: bbbb\r\n"
     b"Delka klice = 3:\r\n0: bbbb\r\n1: bbbb\r\n2: bbbb\r\n"),
    ("index-reaching-two-digits", b"a\nbcdefghijkl\n",
     b"0: b\r\n1: c\r\n2: d\r\n3: e\r\n4: f\r\n5: g\r\n6: h\r\n"
     b"7: i\r\n8: j\r\n9: k\r\n10: l\r\nMozne realne klice:\r\n"),
    ("blank-and-non-ascii-codes", b"a \n \xC5\xA1\n",
     b"0: :\xC2\x88\r\n1: a\r\nMozne realne klice:\r\n"),
])

dialogues("wheeldec", [
    ("worked-example", b"lemon\nLXFOPV EFRNHR\n\n\n", b"ATTACK ATDAWN\r\n\r\n"),
    ("two-lines-the-key-running-on", b"bcd\nbc\nDe\n\n\n", b"aa\r\nAd\r\n\r\n"),
    ("empty-first-line", b"key\n\nnot read\n", b"\r\n"),
    ("empty-first-line-empty-key", b"\n\n", b"\r\n"),
    ("three-blanks-do-not-end-the-input", b"b\n   \nb\n\n", b"   \r\na\r\n\r\n"),
    ("blank-lines-only-empty-key", b"\n  \n\n", b"  \r\n\r\n"),
    ("input-ends-before-an-empty-line", b"b\nbcd\r\ncc", b"abc\r\nbb\r\n\r\n"),
    ("no-input-at-all", b"", b"\r\n"),
    ("empty-key-with-text", b"\nabc\n\n\n", DIVISION_BY_ZERO),
    ("tab-and-non-ascii", b"z\n\t\xC3\xA9\n\n", b"\xEF\xBF\xB0\xC3\x90\r\n\r\n"),
])

# More short dialogues, as the installed package's tests ran them.
for name, program, data, out in [
        ("every-code-uses-a-key-code", "shiftenc", b"LEMON\nattack at dawn!\n",
         b"lxfopv$mh-oeib.\r\n"),
        ("input-ends-after-the-key", "shiftenc", b"lemon", b"\r\n"),
        ("empty-key-before-the-example", "wheeldec", b"\nLXFOPV EFRNHR\n\n\n",
         DIVISION_BY_ZERO),
        ("blanks-only-empty-key-then-a-line", "wheeldec", b"\n  \n\n\n", b"  \r\n\r\n"),
        ("input-ends-within-the-text", "wheeldec", b"lemon\nLXFOPV", b"ATTACK\r\n\r\n")]:
    add(program + "/" + name, program, data, HEADS[program] + out)

for program, (data, out) in EXAMPLES.items():
    add(program + "/example-to-a-file", program, data, out,
        console=Console("output-file"))

add("shiftenc/arguments-are-ignored", "shiftenc", b"lemon\nattackatdawn\n",
    HEADS["shiftenc"] + b"lxfopvefrnhr\r\n", arguments=("--help", "-x", "", "lemon"))

# -- The plain model's dialogues --------------------------------------------

# The README's examples, empty input, an empty key, and lines past a
# console buffer, their bytes from the model.
for name, program, data in [
        ("readme-example", "shiftenc", b"lemon\nattackatdawn\n"),
        ("readme-example", "cribscan", b"apple\nwrkizeo\n"),
        ("readme-example", "wheeldec", b"lemon\nLxfopv ef rnhr!\nSecond line\n\n\n"),
        ("no-input", "shiftenc", b""),
        ("no-input", "cribscan", b""),
        ("no-input", "wheeldec", b""),
        ("empty-key", "shiftenc", b"\nattackatdawn\n"),
        ("empty-key-blank-in-the-text", "shiftenc", b"\nsome text\n"),
        ("empty-word", "cribscan", b"\nabc\n"),
        ("empty-key", "wheeldec", b"\nsome text\n\n\n"),
        ("line-past-a-console-buffer", "shiftenc",
         b"Lemon\n" + b"Attack at dawn, " * 8000 + b"\n"),
        ("line-past-a-console-buffer", "cribscan",
         b"abcdefgh\n" + b"qwertyuiop" * 2000 + b"\n"),
        ("lines-past-a-console-buffer", "wheeldec",
         b"key\n" + (b"Some Text here " * 7000 + b"\n") * 3 + b"\n\n")]:
    add(program + "/model/" + name, program, data, model(program, data),
        tags={"model"})

# -- Long lines and reports -------------------------------------------------


def long_line_input():
    return b"b\n" + b"a" * 4_999_999 + b"z\n"


def long_line_output():
    return HEADS["shiftenc"] + b"b" * 4_999_999 + b"a\r\n"


add("shiftenc/long-line-keeps-its-length", "shiftenc", long_line_input,
    long_line_output, tags={"long"})


@cached
def long_report_lines_input():
    """A word of 300 letters at three places of a text of 3000 under the key
    "kt": report lines of hundreds of codes, many to a buffer, each ASCII."""
    rng = random.Random(29)
    ciphertext = bytearray(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(3000))
    word = bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(300))
    for at in (0, 1234, 2700):
        for i, c in enumerate(word):
            ciphertext[at + i] = ord("a") + (c - ord("a") + (19 if i % 2 else 10)) % 26
    return word + b"\n" + bytes(ciphertext) + b"\n"


@cached
def long_report_lines_output():
    report = reference_model.cribscan(long_report_lines_input())
    assert len(report) > 900_000
    assert b"Delka klice = 298:\r\n0: ktkt" in report
    return report


add("cribscan/long-report-lines-are-written-whole", "cribscan",
    long_report_lines_input, long_report_lines_output, tags={"long"})

# A report far larger than the output buffer, so that writes happen while
# the dialogue still runs.
LARGE_CRIBSCAN_INPUT = b"abcdefgh\n" + b"q" * 200_000 + b"\n"


@cached
def large_cribscan_report():
    return reference_model.cribscan(LARGE_CRIBSCAN_INPUT)


add("cribscan/full-disk-mid-report", "cribscan", LARGE_CRIBSCAN_INPUT, b"",
    err=b"cribscan: EInOutError: Disk full\n", status=1,
    console=Console("full-disk"))
add("cribscan/reader-leaves-early", "cribscan", LARGE_CRIBSCAN_INPUT,
    (HEADS["cribscan"] + b"0: qponmlkj\r\n1: qponmlkj\r\n2: qp")[:100],
    err=b"cribscan: EInOutError: I/O error 232\n", status=1,
    console=Console("reader-leaves-early", 100))
add("cribscan/nonblocking-output-to-a-slow-reader", "cribscan",
    LARGE_CRIBSCAN_INPUT, large_cribscan_report,
    console=Console("nonblocking-slow-reader", 4096))

# -- A console that fails, for every program --------------------------------

# A short, complete dialogue of each program, its lines ended in CR LF.
CONSOLE_DIALOGUES = {
    "shiftenc": (b"lemon\r\nattackatdawn\r\n", HEADS["shiftenc"] + b"lxfopvefrnhr\r\n"),
    "cribscan": (b"abc\r\nbcd\r\n", HEADS["cribscan"] + b"0: bbb\r\n1: cc\r\n2: d\r\n"
                 b"Mozne realne klice:\r\nDelka klice = 2:\r\n0: bbb\r\n"),
    "wheeldec": (b"lemon\r\nLXFOPV EFRNHR\r\n\r\n\r\n",
                 HEADS["wheeldec"] + b"ATTACK ATDAWN\r\n\r\n"),
}
# Input whose second line is too long for memory under the limit.
LINE_TOO_LONG_FOR_MEMORY = 96 << 20
MEMORY_LIMIT = 64 << 20


def line_too_long_for_memory(program):
    before, after = {"shiftenc": (b"b\n", b"\n"), "cribscan": (b"abc\n", b"\n"),
                     "wheeldec": (b"b\n", b"\n\n")}[program]
    return lambda: before + b"q" * LINE_TOO_LONG_FOR_MEMORY + after


for program, (data, out) in CONSOLE_DIALOGUES.items():
    name = program.encode()
    failing = program + "/console/"
    add(failing + "completes-its-dialogue", program, data, out)
    add(failing + "closed-input", program, b"",
        FIRST_PROMPT[program] + b"EInOutError: I/O error 104\r\n",
        console=Console("closed-input"))
    add(failing + "directory-input", program, b"",
        FIRST_PROMPT[program] + b"EInOutError: File access denied\r\n",
        console=Console("directory-input"))
    add(failing + "closed-output", program, data, b"",
        err=name + b": EInOutError: I/O error 105\n", status=1,
        console=Console("closed-output"))
    add(failing + "full-disk-at-the-end", program, data, b"",
        err=name + b": EInOutError: Disk full\n", status=1,
        console=Console("full-disk"))
    # Every CR and its LF arrive apart.
    add(failing + "trickled-nonblocking-input", program, data, out,
        console=Console("trickled-nonblocking-input"))
    add(failing + "memory-exhaustion", program, line_too_long_for_memory(program),
        BOTH_PROMPTS[program] + OUT_OF_MEMORY,
        console=Console("memory-limit", MEMORY_LIMIT), tags={"long"})

# A file-size limit ends the output as a full disk does: what fitted is in
# the file, and the loss is reported.
FILE_SIZE_LIMIT = 10_000
for program, data in [("shiftenc", b"b\n" + b"a" * 100_000 + b"\n"),
                      ("cribscan", LARGE_CRIBSCAN_INPUT),
                      ("wheeldec", b"b\n" + b"b" * 100_000 + b"\n\n")]:
    whole = large_cribscan_report if program == "cribscan" else model(program, data)
    add(program + "/file-size-limit-is-a-full-disk", program, data,
        (lambda whole: lambda: whole()[:FILE_SIZE_LIMIT])(whole),
        err=program.encode() + b": EInOutError: Disk full\n", status=1,
        console=Console("file-size-limit", FILE_SIZE_LIMIT))

# A report notes the periods of each full-length candidate, a bit for each
# key length: for a word of m letters over a text of 2m, about m x m / 8
# bytes. On a 32-bit host, past what the size type counts (200,000 and
# 300,000 letters), a failed memory request, never a wrapped size with too
# little room behind it.
for letters in (200_000, 300_000):
    add("cribscan/address-space/report-of-%d-letters" % letters, "cribscan",
        b"a" * letters + b"\n" + b"b" * (2 * letters) + b"\n",
        BOTH_PROMPTS["cribscan"] + OUT_OF_MEMORY, tags={"32-bit"})

# -- Huge inputs ------------------------------------------------------------

HUGE_LINE = 256 << 20
add("shiftenc/line-of-256-mib-keeps-its-length", "shiftenc",
    lambda: b"b\n" + b"a" * HUGE_LINE + b"\n",
    lambda: HEADS["shiftenc"] + b"b" * HUGE_LINE + b"\r\n", tags={"slow"})
add("wheeldec/line-of-256-mib-keeps-its-length", "wheeldec",
    lambda: b"b\n" + b"a" * HUGE_LINE + b"\n\n",
    lambda: HEADS["wheeldec"] + b"z" * HUGE_LINE + b"\r\n\r\n", tags={"slow"})


def million_lines(end):
    return b"".join(b"Line %d%s" % (i, end) for i in range(1_000_000))


add("wheeldec/million-lines", "wheeldec",
    lambda: b"a\n" + million_lines(b"\n") + b"\n",
    lambda: HEADS["wheeldec"] + million_lines(b"\r\n") + b"\r\n", tags={"slow"})

# -- Output across the end of the 64 KiB output buffer ----------------------

# A four-byte character or the CR LF of a line at each offset across the
# buffer's end, more than a buffer of text after it: one put past the end
# leaves the buffer overfull and the text after it running on out of bounds,
# which a short text, flushed whole at the end, would hide. The key "a"
# leaves wheeldec's text as it is; in shiftenc it leaves letters alone.
OUTPUT_BUFFER = 64 * 1024
AFTER = b"yz" + b"y" * (2 * OUTPUT_BUFFER)
for locale, character in [("C.UTF-8", b"\xF0\x9F\x98\x80"),            # U+1F600
                          ("zh_CN.GB18030", b"\x94\x33\xF0\x36")]:   # U+1D800
    for before in range(OUTPUT_BUFFER - 6, OUTPUT_BUFFER + 3):
        pad = b"x" * (before - len(HEADS["wheeldec"]))
        add("wheeldec/buffer-end/%s/%d" % (locale, before), "wheeldec",
            b"a\n" + pad + character + AFTER + b"\nw\n\n",
            HEADS["wheeldec"] + pad + character + AFTER + b"\r\nw\r\n\r\n",
            locale=locale, tags={"buffer-end"})
        plain = b"q" * (before - len(HEADS["shiftenc"]))
        add("shiftenc/buffer-end/%s/%d" % (locale, before), "shiftenc",
            b"a\n" + plain + b"\n", HEADS["shiftenc"] + plain + b"\r\n",
            locale=locale, tags={"buffer-end"})

# -- Other codesets, each through a locale made for the tests ---------------

# Runs of wheeldec under the key "a", which shifts nothing: the text's
# bytes, decoded and encoded again, and what they come back as; "end" when
# what it is depends on the line's end.
CODESETS = {
    "cs_CZ.ISO-8859-2": [
        ("a-letter-of-the-codeset", b"\xB9", b"\xB9"),
        ("nul", b"a\0b", b"a\0b")],
    # A byte the codeset leaves undefined reads as U+FFFD, which the codeset
    # lacks in turn: it must not go back to that byte.
    "cs_CZ.CP1250": [
        ("a-letter-of-the-codeset", b"\x9A", b"\x9A"),
        ("an-undefined-byte", b"\x81b", b"?b")],
    "ja_JP.EUC-JP": [
        ("kana", b"a\xA4\xA2b", b"a\xA4\xA2b"),
        ("nul", b"ab\0c", b"ab\0c"),
        ("a-sequence-cut-by-the-line-end", b"a\xA4", b"a?", "end"),
        ("an-undefined-byte", b"\xFFa", b"?a")],
    "zh_CN.GB18030": [
        ("above-u-ffff", b"\x94\x33\xF0\x36\x99\x36\x84\x37",
         b"\x94\x33\xF0\x36\x99\x36\x84\x37"),
        # The codeset has every code point, U+FFFD among them.
        ("a-four-byte-sequence-cut-by-the-line-end", b"a\x94\x33",
         b"a\x84\x31\xA4\x37", "end")],
    "zh_HK.BIG5-HKSCS": [
        ("one-sequence-for-a-letter-and-its-mark", b"\x88\x62", b"\x88\x62"),
        ("the-letter-alone", b"\x88\x66a", b"\x88\x66a")],
    "ja_JP.EUC-JISX0213": [
        ("kana-held-back-for-a-mark", b"\xA4\xAB", b"\xA4\xAB"),
        ("kana-with-its-mark", b"\xA4\xF7", b"\xA4\xF7")],
    "vi_VN.TCVN5712-1": [
        ("letters-held-back-for-a-mark", b"lemon", b"lemon"),
        ("a-letter-of-the-codeset", b"\xB8", b"\xB8"),
        # The converter reads a lone 01 as U+00DA; it stays 01.
        ("a-byte-below-128", b"A\x01\x02z", b"A\x01\x02z"),
        ("a-letter-and-a-mark-for-u-00da", b"U\xB3", b"U\xB3")],
    "ko_KR.JOHAB": [
        ("a-backslash", b"a\\b", b"a\\b"),
        ("a-trail-byte-5c", b"\x89\x5C", b"\x89\x5C")],
    "ja_JP.SHIFT_JISX0213": [
        ("backslash-and-tilde", b"\\~", b"\\~"),
        ("a-trail-byte-5c", b"\x81\x5C", b"\x81\x5C")],
    # Bytes that stand for two to four code points each.
    "ta_IN.TSCII": [
        ("bytes-of-several-code-points", b"x\xB8\x87\x82", b"x\xB8\x87\x82")],
}
# Letters of the codeset shifted in its own bytes, as the installed
# package's tests ran them.
CODESET_DIALOGUES = {
    "cs_CZ.ISO-8859-2": [
        # U+0161 (B9) plus 1 is above z and loses 26: U+0148 (F2); less 1
        # is U+0160 (A9).
        ("a-letter-of-the-codeset-shifted", "shiftenc", b"b\n\xB9\n", b"\xF2\r\n"),
        ("a-letter-of-the-codeset-shifted", "wheeldec", b"b\n\xB9\n\n", b"\xA9\r\n\r\n"),
        # U+00E9 (E9) less 26 is U+00CF, which the codeset lacks.
        ("a-code-the-codeset-lacks", "shiftenc", b"a\n\xE9\n", b"?\r\n")],
    "ja_JP.EUC-JP": [
        # U+3042 (A4 A2) less 1 is U+3041 (A4 A1); a below a wraps to z.
        ("kana-shifted", "wheeldec", b"b\na\xA4\xA2b\n\n", b"z\xA4\xA1a\r\n\r\n")],
}
HELD_TEXT_PART = 32 * 1024


def long_echo(text, want):
    """A line longer than a part of the held text, the text's bytes at every
    offset around the part's end."""
    line, out, size = [], [], 0
    pad = HELD_TEXT_PART - 8
    while size < 80 * 1024:
        line.append(b"x" * (pad % 7) + text)
        out.append(b"x" * (pad % 7) + want)
        size += len(line[-1])
        pad += 1
    return (b"a\n" + b"".join(line) + b"\n\n",
            HEADS["wheeldec"] + b"".join(out) + b"\r\n\r\n")


for locale, echoes in CODESETS.items():
    at = "/codeset/" + locale + "/"
    for program, (data, out) in EXAMPLES.items():
        add(program + at + "example", program, data, out, locale=locale)
    # A byte below 128 reads as its own code, whatever the codeset's
    # converter makes of it: shifted by the key "b", byte 00 is 01.
    add("shiftenc" + at + "bytes-below-128-are-their-own-codes", "shiftenc",
        b"b\n\0\n", HEADS["shiftenc"] + b"\x01\r\n", locale=locale)
    for name, text, want, *end in echoes:
        add("wheeldec" + at + "echo/" + name, "wheeldec",
            b"a\n" + text + b"\n" + text + b"\n\n",
            HEADS["wheeldec"] + want + b"\r\n" + want + b"\r\n\r\n", locale=locale)
        if not end:
            add("wheeldec" + at + "long-line/" + name, "wheeldec",
                *long_echo(text, want), locale=locale)
    # Lines of about a part, their end and line break on either side of the
    # part's end: the line whole, the break after it.
    for size in range(HELD_TEXT_PART - 2, HELD_TEXT_PART + 3):
        line = b"b" * size
        add("shiftenc" + at + "line-of-%d" % size, "shiftenc", b"a\n" + line + b"\n",
            HEADS["shiftenc"] + line + b"\r\n", locale=locale)
        add("wheeldec" + at + "line-of-%d" % size, "wheeldec",
            b"a\n" + line + b"\nw\n\n", HEADS["wheeldec"] + line + b"\r\nw\r\n\r\n",
            locale=locale)
    for name, program, data, out in CODESET_DIALOGUES.get(locale, []):
        add(program + at + name, program, data, HEADS[program] + out, locale=locale)

# A multibyte codeset holds a long text as its bytes and converts it in
# parts, as UTF-8 does: in about the same memory. What is compared is the
# peak of resident memory, what the text takes; the address space is no
# measure of it (the held bytes' block doubles from a size set by how much
# the first read brought, and is moved when it cannot grow in place). The
# converter and its tables take well under a megabyte more; the text's codes
# held beside its bytes, or its bytes twice, would take 20 megabytes or more.
LONG_TEXT = b"Abc def " * 2_500_000
LONG_TEXT_MEMORY_UTF8 = "wheeldec/long-text-memory/C.UTF-8"
for locale in ("C.UTF-8", "zh_CN.GB18030", "ja_JP.EUC-JISX0213"):
    add("wheeldec/long-text-memory/" + locale, "wheeldec",
        lambda: b"a\n" + LONG_TEXT + b"\nAbc\n\n",
        lambda: HEADS["wheeldec"] + LONG_TEXT + b"\r\nAbc\r\n\r\n",
        locale=locale, tags={"slow", "memory"},
        memory_near=None if locale == "C.UTF-8"
        else (LONG_TEXT_MEMORY_UTF8, len(LONG_TEXT) // 2))

# -- What one host alone has ---------------------------------------------------

# A reader that leaves early, from a plaintext far longer than a buffer.
add("shiftenc/reader-leaves-early", "shiftenc", b"lemon\n" + b"a" * 1_000_000 + b"\n",
    (HEADS["shiftenc"] + b"lemon" * 20)[:100],
    err=b"shiftenc: EInOutError: I/O error 232\n", status=1,
    console=Console("reader-leaves-early", 100))

# Output open for reading only is output not open for writing.
for program, (data, out) in CONSOLE_DIALOGUES.items():
    add(program + "/console/read-only-output", program, data, b"",
        err=program.encode() + b": EInOutError: I/O error 105\n", status=1,
        console=Console("read-only-output"))

# The README's dialogues from non-blocking input a byte at a time, every CR
# and its LF apart.
for program, data in [("shiftenc", b"lemon\r\nattackatdawn\r\n"),
                      ("cribscan", b"apple\r\nwrkizeo\r\n"),
                      ("wheeldec", b"lemon\r\nLxfopv ef rnhr!\r\nSecond line\r\n\r\n\r\n")]:
    add(program + "/model/readme-example-trickled", program, data, model(program, data),
        console=Console("trickled-nonblocking-input"), tags={"model"})

# Bytes below 128 read as their own codes, one to one, and byte 00 is a
# code like any other.
ASCII_BUT_LINE_ENDS = bytes(b for b in range(1, 128) if b not in (0x0A, 0x0D, 0x1A))


def bytes_below_128(locale, tags=()):
    at = "" if locale == "C.UTF-8" else "/code-page-" + WINDOWS_CODE_PAGES[locale]
    add("wheeldec%s/bytes-below-128" % at, "wheeldec",
        b"a\n" + ASCII_BUT_LINE_ENDS + b"\n\n\n",
        HEADS["wheeldec"] + ASCII_BUT_LINE_ENDS + b"\r\n\r\n", locale=locale, tags=tags)
    add("shiftenc%s/byte-00-shifted" % at, "shiftenc", b"b\n\x00\n",
        HEADS["shiftenc"] + b"\x01\r\n", locale=locale, tags=tags)


# Windows takes its ANSI code page from the locale (under wine, from its
# language): cs_CZ.UTF-8 gives 1250, ja_JP.UTF-8 gives 932, C.UTF-8 1252.
# These cases are Windows' alone (tagged windows).
WINDOWS_CODE_PAGES = {"cs_CZ.UTF-8": "1250", "ja_JP.UTF-8": "932", "C.UTF-8": "1252"}
bytes_below_128("C.UTF-8")
for locale in ("cs_CZ.UTF-8", "ja_JP.UTF-8"):
    bytes_below_128(locale, tags={"windows"})


def through_code_page(id, program, text, locale):
    """`text` in the locale's code page, answered as the plain model answers
    it in UTF-8, written back in the code page: a code it lacks as '?'."""
    codec = "cp" + WINDOWS_CODE_PAGES[locale]
    add(id, program, text.encode(codec),
        cached(lambda: reference_model.PROGRAMS[program](text.encode("utf-8"))
               .decode("utf-8").encode(codec, "replace")),
        locale=locale, tags={"windows"})


CZECH = "P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl " \
    "\u010f\u00e1belsk\u00e9 \u00f3dy\n"
through_code_page("wheeldec/code-page-1250/czech-text", "wheeldec",
                  "kun\n" + CZECH + "\n\n", "cs_CZ.UTF-8")
through_code_page("shiftenc/code-page-1250/czech-text", "shiftenc",
                  "lemon\n" + CZECH, "cs_CZ.UTF-8")
through_code_page("shiftenc/code-page-1250/readme-example", "shiftenc",
                  "lemon\nattackatdawn\n", "cs_CZ.UTF-8")
# The bytes the published 1250 table leaves out read as C1 controls and
# are written back as themselves.
add("wheeldec/code-page-1250/c1-bytes-written-back", "wheeldec",
    b"a\nx\x81\x83\x88\x90\x98y\n\n\n", HEADS["wheeldec"] + b"x\x81\x83\x88\x90\x98y\r\n\r\n",
    locale="cs_CZ.UTF-8", tags={"windows"})
through_code_page("wheeldec/code-page-932/japanese-text", "wheeldec",
                  "b\n\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 and text\n\n\n",
                  "ja_JP.UTF-8")
# A lead byte cut by the end of the line decodes to U+FFFD, which 932
# lacks. Wine reads a lead byte and a blank as U+30FB, the blank gone with
# it; the key b shifts that to U+30FA, which 932 lacks.
add("wheeldec/code-page-932/cut-and-malformed-pairs", "wheeldec",
    b"b\nab\x93\nab\x81 cd\n\n\n", HEADS["wheeldec"] + b"za?\r\nza?bc\r\n\r\n",
    locale="ja_JP.UTF-8", tags={"windows"})
# Under the key a each code is written back as read: U+30FB as 81 45, as
# for a pair wine has no character for (FC 61), while a pair it has (F0 61,
# user-defined) comes back unchanged.
add("wheeldec/code-page-932/malformed-pairs-key-a", "wheeldec",
    b"a\nx\x81 y\nx\xfcay\nx\xf0ay\n\n\n",
    HEADS["wheeldec"] + b"x\x81\x45y\r\nx\x81\x45y\r\nx\xf0ay\r\n\r\n",
    locale="ja_JP.UTF-8", tags={"windows"})
# NUL after a lead byte is the one byte that does not go with it: wine
# reads the pair as U+30FB and then the NUL.
for lead in (0x81, 0x9F, 0xE0, 0xFC):
    add("wheeldec/code-page-932/lead-byte-%02x-and-nul" % lead, "wheeldec",
        b"a\nx" + bytes([lead]) + b"\x00y\n\n\n", HEADS["wheeldec"] + b"x\x81\x45\x00y\r\n\r\n",
        locale="ja_JP.UTF-8", tags={"windows"})
# 1252 under the C locale: its own letters, and the codes the shift gives
# that it lacks.
through_code_page("wheeldec/code-page-1252/letters-and-codes-it-lacks", "wheeldec",
                  "b\nCaf\u00e9 na\u00efve \u0160\u0178\n\n\n", "C.UTF-8")

# The web host's code page is UTF-8 whatever the locale says (tagged web
# where the locale names another codeset).
CZECH_UTF8 = "lemon\nP\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148\n".encode()
for locale in ("C.UTF-8", "C", "cs_CZ.ISO-8859-2", "ja_JP.EUC-JP"):
    add("shiftenc/utf-8-in-every-locale/" + locale, "shiftenc", CZECH_UTF8,
        model("shiftenc", CZECH_UTF8), locale=locale,
        tags=() if locale == "C.UTF-8" else {"web"})

# A key line larger than the 4 GiB that the web host's memory can grow to
# (16 GiB at most are fed): the error line, status 0.
add("shiftenc/line-beyond-the-memory", "shiftenc", Stream(b"q" * (1 << 24), 1024, b"\n"),
    FIRST_PROMPT["shiftenc"] + OUT_OF_MEMORY, tags={"web", "long"})

# -- Typed at the page's terminal ---------------------------------------------

# The page's browser test types these into its terminal (export.py --tag
# typed), each answer once the line it follows shows.


def typed(id, *answers, ends_input=False):
    at = next(i for i, case in enumerate(CASES) if case.id == id)
    typing = Typing(tuple((after, tuple(lines)) for after, lines in answers), ends_input)
    assert typing.text().encode() == CASES[at].input_bytes(), id + ": typed otherwise"
    CASES[at] = dataclasses.replace(CASES[at], typed=typing, tags=CASES[at].tags | {"typed"})


SHIFTENC_PROMPTS = [p.decode("ascii").rstrip("\r\n") for p in PROMPTS["shiftenc"]]
CRIBSCAN_PROMPTS = [p.decode("ascii").rstrip("\r\n") for p in PROMPTS["cribscan"]]
WHEELDEC_PROMPTS = [p.decode("ascii").rstrip("\r\n") for p in PROMPTS["wheeldec"]]
typed("shiftenc/worked-example", (SHIFTENC_PROMPTS[0], ["lemon"]),
      (SHIFTENC_PROMPTS[1], ["attackatdawn"]))
typed("cribscan/worked-example", (CRIBSCAN_PROMPTS[0], ["apple"]),
      (CRIBSCAN_PROMPTS[1], ["wrkizeo"]))
# wheeldec reads one more line after its result.
typed("wheeldec/worked-example", (WHEELDEC_PROMPTS[0], ["lemon"]),
      (WHEELDEC_PROMPTS[1], ["LXFOPV EFRNHR", ""]), ("ATTACK ATDAWN", [""]))
typed("shiftenc/model/empty-key", (SHIFTENC_PROMPTS[0], [""]),
      (SHIFTENC_PROMPTS[1], ["attackatdawn"]))
# The end of input at the first prompt.
typed("shiftenc/model/no-input", (SHIFTENC_PROMPTS[0], []), ends_input=True)

# -- The documented examples ------------------------------------------------------

# Every example of the README, DETAILS and the manual pages, run as a reader
# types it: the programs by name, through sh.
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
for example in documented_examples.all_cases(SOURCE_DIR):
    named = [p for p in ("shiftenc", "cribscan", "wheeldec") if p in example.command]
    path, line = example.where.rsplit(":", 1)
    add("documented/%s:%s" % (os.path.relpath(path, SOURCE_DIR), line),
        named[0] if named else "shiftenc", example.typed,
        example.expected(), shell=example.command, out_is_start=example.goes_on,
        tags={"documented"})

# -- A line past a signed 32-bit count of codes ----------------------------------

# 2^31 + 2 codes, a multiple of the key's length, under a key of two letters,
# so that the key position itself runs that far: streamed in and compared as
# it streams out, never held whole. A 64-bit host gives the whole line back,
# every code shifted; on a 32-bit one the codes alone need more than the
# address space, and hosts.py expects the out-of-memory line.
PAST_32_BITS = 2**31 + 2
PAST_32_BITS_PIECES = {"shiftenc": (b"ab", b"bd"), "wheeldec": (b"bd", b"ab")}
for program, (piece_in, piece_out) in PAST_32_BITS_PIECES.items():
    count, rest = divmod(PAST_32_BITS, (1 << 20))
    end_in, end_out = (b"\n", b"\r\n") if program == "shiftenc" else (b"\n\n", b"\r\n\r\n")
    add(program + "/line-past-32-bits", program,
        Stream(piece_in * (1 << 19), count, piece_in[:rest] + end_in, head=b"bc\n"),
        Stream(piece_out * (1 << 19), count, piece_out[:rest] + end_out, head=HEADS[program]),
        tags={"slow", "past-32-bits"})

# -- On a terminal --------------------------------------------------------------

# The README's dialogues typed at a terminal (a pseudo-terminal, its echo
# off): each answer once the line it follows is on the screen, and only
# while the program still waits for it; and again with input from a
# non-blocking pipe that gets each answer only then, so that every read
# first finds nothing there.
for program in ("shiftenc", "cribscan", "wheeldec"):
    example = next(c for c in CASES if c.id == program + "/worked-example")
    for kind in ("terminal", "terminal-nonblocking-input"):
        add(program + "/" + kind + "/worked-example", program, example.input, example.out,
            console=Console(kind), typed=example.typed)

# -- Seeded random dialogues against the plain model ----------------------------

DIFFERENTIAL_PIECES = [
    b"a", b"z", b"A", b"Z", b"m", b"Q", b"e", b"lemon", b"ATTACK", b" ", b"  ", b"0", b"9",
    b".", b",", b"{", b"`", b"@", b"[", b"~", b"\t", b"\x00", b"\x7f", b"\r", b"\n",
    b"\r\n", b"\r\r\n", b"\x1a", b"\xc3\xa9", b"\xc5\xa1", b"\xe2\x82\xac",
    b"\xef\xbf\xbf", b"\xf0\x9f\x98\x80", b"\x80", b"\xc3", b"\xed\xa0\x80",
    b"\xe0\x80\xaf", b"\xf4\x90\x80\x80", b"\xff", b"\xc0\xaf"]
# No line breaks, so that the lines stay long; characters of every length.
DIFFERENTIAL_LONG_PIECES = DIFFERENTIAL_PIECES[:22] + DIFFERENTIAL_PIECES[28:33]
DIFFERENTIAL_KEY_PIECES = [b"a", b"b", b"Z", b"q", b"M", b"-", b"7", b"\xc5\xa1", b" "]
# Per program; a build whose every run is slow (emulated, sanitized) takes
# the first 200 (ids differential/*/0[01]??) and the long ones.
DIFFERENTIAL_COUNT = 2000
DIFFERENTIAL_LONG_COUNT = 4


def differential_input(rng):
    lines = []
    for _ in range(rng.randint(0, 6)):
        size = rng.choice([0, 0, 1, 2, 3, 5, 8, 12, 20, 40])
        lines.append(b"".join(rng.choice(DIFFERENTIAL_PIECES) for _ in range(size)))
    data = b"\n".join(lines)
    if rng.random() < 0.7:
        data += rng.choice([b"\n", b"\r\n", b"\n\n", b"\n\n\n"])
    return data


def differential_long_input(rng):
    """A key of several codes and lines longer than a part of the held text
    (32 KiB), so that the key runs on across parts and lines."""
    key = b"".join(rng.choice(DIFFERENTIAL_KEY_PIECES) for _ in range(rng.randint(2, 9)))
    lines = []
    for _ in range(rng.randint(1, 3)):
        size = rng.choice([5, 20000, 40000, 70000])
        lines.append(b"".join(rng.choice(DIFFERENTIAL_LONG_PIECES) for _ in range(size)))
    return key + b"\n" + b"\n".join(lines) + b"\n\n"


for program in ("shiftenc", "cribscan", "wheeldec"):
    rng = random.Random("%s-1" % program)
    for number in range(DIFFERENTIAL_COUNT):
        data = differential_input(rng)
        add("differential/%s/%04d" % (program, number), program, data, model(program, data),
            tags={"differential"})
    for number in range(DIFFERENTIAL_LONG_COUNT):
        data = differential_long_input(rng)
        add("differential/%s/long-%d" % (program, number), program, data,
            model(program, data), tags={"differential"})

BY_ID = {case.id: case for case in CASES}
assert len(BY_ID) == len(CASES), "two cases with one id"
TAGS = sorted(set().union(*(case.tags for case in CASES)))
