#!/usr/bin/env python3
"""Every example that the README, docs/DETAILS.md and the manual pages show,
as cases of the end-to-end table (tests/e2e/cases.py, ids documented/*),
whose one runner runs each command as a reader types it and compares the
bytes the programs write with the text shown.

An example is one of:
- a transcript: a block whose first line is a command after "$ ", the rest
  what the command writes. Typed answers stand among the lines after the
  prompts that ask for them, as on a terminal (an interactive transcript,
  "$ shiftenc", gets those lines as its input); a last line "..." means the
  output goes on and only the lines before it are compared;
- a manual page's script, a block that is a shell command without "$ ",
  followed by the block that shows its output.
The command runs under sh with the programs first on the PATH, in the
C.UTF-8 locale. Every line a program writes ends in CR LF, so a shown line
is compared with CR LF after it, unless the command deletes the CRs
(tr -d '\\r').

Usage: documented_examples.py SOURCE_DIR    prints the cases it reads"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_model import (  # noqa: E402
    CRIBSCAN_TEXT_PROMPT, CRIBSCAN_WORD_PROMPT, SHIFTENC_KEY_PROMPT,
    SHIFTENC_TEXT_PROMPT, WHEELDEC_KEY_PROMPT, WHEELDEC_TEXT_PROMPT)

PROGRAMS = ("shiftenc", "cribscan", "wheeldec")
# After these prompts the next line of a transcript is typed; after the
# text prompt of wheeldec, every line up to the first empty one.
ONE_LINE_PROMPTS = {SHIFTENC_KEY_PROMPT, SHIFTENC_TEXT_PROMPT, CRIBSCAN_WORD_PROMPT,
                    CRIBSCAN_TEXT_PROMPT, WHEELDEC_KEY_PROMPT}
LINES_PROMPT = WHEELDEC_TEXT_PROMPT
GOES_ON = "..."
ROFF_ESCAPES = {"\\-": "-", "\\e": "\\", "\\&": ""}


class Case:
    def __init__(self, where, command, shown, typed=b""):
        self.where = where        # file:line of the example
        self.command = command    # a shell command
        self.typed = typed        # its standard input
        self.shown = shown        # the lines it writes, as shown
        self.goes_on = bool(shown) and shown[-1] == GOES_ON
        if self.goes_on:
            self.shown = shown[:-1]

    def expected(self):
        end = "\n" if "tr -d '\\r'" in self.command else "\r\n"
        return "".join(line + end for line in self.shown).encode("ascii")


def transcript(where, lines):
    """A case from a block that starts with "$ command"."""
    command = lines[0][2:]
    if command not in PROGRAMS:
        return Case(where, command, lines[1:])
    # Interactive: split the typed lines from the output.
    shown, typed = [], []
    rest = iter(lines[1:])
    for line in rest:
        shown.append(line)
        if line in ONE_LINE_PROMPTS:
            typed.append(next(rest))
        elif line == LINES_PROMPT:
            for answer in rest:
                typed.append(answer)
                if answer == "":
                    break
    return Case(where, command, shown, "".join(t + "\n" for t in typed).encode())


def readme_cases(path):
    cases, block, start = [], None, 0
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.rstrip("\n")
            if line.startswith("```"):
                if block is None:
                    block, start = [], number + 1
                    continue
                if block and block[0].startswith("$ "):
                    cases.append(transcript("%s:%d" % (path, start), block))
                block = None
            elif block is not None:
                block.append(line)
    return cases


def unescape(where, line):
    def one(match):
        if match.group(0) not in ROFF_ESCAPES:
            raise ValueError("%s: escape %s not known here" % (where, match.group(0)))
        return ROFF_ESCAPES[match.group(0)]
    return re.sub(r"\\.", one, line)


def man_cases(path):
    """The cases of the EXAMPLES section: its no-fill blocks in order."""
    blocks, block, in_examples = [], None, False
    with open(path, encoding="ascii") as text:
        for number, line in enumerate(text, 1):
            line = line.rstrip("\n")
            where = "%s:%d" % (path, number)
            if line.startswith(".SH"):
                in_examples = line == ".SH EXAMPLES"
            elif not in_examples:
                continue
            elif line == ".nf":
                block = (where, [])
            elif line == ".fi":
                blocks.append(block)
                block = None
            elif block is not None:
                if line.startswith("."):
                    raise ValueError("%s: request inside an example" % where)
                block[1].append(unescape(where, line))
    cases = []
    blocks = iter(blocks)
    for where, lines in blocks:
        if lines[0].startswith("$ "):
            cases.append(transcript(where, lines))
            continue
        output = next(blocks, None)
        if output is None:
            raise ValueError("%s: a script without its output" % where)
        cases.append(Case(where, "\n".join(lines), output[1]))
    return cases


def all_cases(source_dir):
    cases = readme_cases(os.path.join(source_dir, "README.md"))
    cases += readme_cases(os.path.join(source_dir, "docs", "DETAILS.md"))
    for program in PROGRAMS:
        cases += man_cases(os.path.join(source_dir, "man", program + ".1.in"))
    return cases


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source_dir")
    args = parser.parse_args()
    for case in all_cases(args.source_dir):
        print("%s: %s <<< %r -> %r" % (case.where, case.command, case.typed,
                                       case.expected()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
