#!/usr/bin/env python3
"""Checks that the table of architectures in docs/DETAILS.md ("Other
architectures") is the one cmake/architectures.txt gives, row for row: the
names, triples, what runs the tests, where the codeset modules come from,
the kind of tests, the stages of CI and how the kernels run. With --write, it writes that table
into docs/DETAILS.md in place of the one there.

Usage: details_architectures.py SOURCE_DIR [--write]"""

import os
import sys

HEADER = "| architecture | triple | runs under | codeset modules | tests | CI | kernels |"
TESTS = {"release": "all but the slow", "port": "unit and examples"}
CI = {
    "cross": "`cross`",
    "kernels": "`cross`, its kernels; `architectures`, in turn",
    "turn": "`architectures`, in turn",
}
VECTORS = {"simde": "vector forms, through SIMD Everywhere", "-": "plain twins"}


def architectures(root):
    """The rows of cmake/architectures.txt, each a dict by column name."""
    with open(os.path.join(root, "cmake", "architectures.txt"), encoding="utf-8") as table:
        lines = [line.strip() for line in table if line.strip() and not line.startswith("#")]
    columns = lines[0].split()
    return [dict(zip(columns, line.split(None, len(columns) - 1))) for line in lines[1:]]


def faults_in(rows):
    """What the readers of the table would trip on."""
    faults, seen = [], set()
    for arch in rows:
        name = arch.get("arch")
        if len(arch) < 9 or name in seen:
            faults.append("cmake/architectures.txt: %s: a row of 9 columns, its name once" % name)
            continue
        seen.add(name)
        if arch["kind"] not in TESTS:
            faults.append("cmake/architectures.txt: %s: kind %s, not %s"
                          % (name, arch["kind"], " or ".join(TESTS)))
        if arch["ci"] not in CI:
            faults.append("cmake/architectures.txt: %s: ci %s, not %s"
                          % (name, arch["ci"], " or ".join(CI)))
        if arch["vectors"] not in VECTORS:
            faults.append("cmake/architectures.txt: %s: vectors %s, not %s"
                          % (name, arch["vectors"], " or ".join(VECTORS)))
    return faults


def row(arch):
    if arch["loader"] != "-":
        runs = ("the processor itself, through the target's `%s`; `qemu-%s`, statically "
                "linked, where the kernel cannot run its code"
                % (os.path.basename(arch["loader"]), arch["qemu"]))
    else:
        runs = "`qemu-%s`" % arch["qemu"]
    codesets = ("%s's `libc6`" % arch["codesets"] if arch["codesets"] != "-"
                else "none: the built-in only")
    cells = ["`%s`" % arch["arch"], "%s (%s)" % (arch["triple"], arch["about"]), runs, codesets,
             TESTS[arch["kind"]], CI[arch["ci"]], VECTORS[arch["vectors"]]]
    return "| " + " | ".join(cells) + " |"


def main():
    root = sys.argv[1]
    path = os.path.join(root, "docs", "DETAILS.md")
    with open(path, encoding="utf-8") as details:
        lines = details.read().split("\n")
    if HEADER not in lines:
        print("docs/DETAILS.md: no table of architectures (%s)" % HEADER)
        sys.exit(1)
    start = lines.index(HEADER) + 2  # past the header and its |---| line
    end = start
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    rows = architectures(root)
    faults = faults_in(rows)
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    want = [row(arch) for arch in rows]
    have = lines[start:end]
    if "--write" in sys.argv[2:]:
        lines[start:end] = want
        with open(path, "w", encoding="utf-8") as details:
            details.write("\n".join(lines))
        print("docs/DETAILS.md: the table of %d architectures written" % len(want))
        return
    for number in range(max(len(want), len(have))):
        got = have[number] if number < len(have) else "(none)"
        wanted = want[number] if number < len(want) else "(none)"
        if got != wanted:
            faults.append("docs/DETAILS.md:%d: %s\n  cmake/architectures.txt gives: %s"
                          % (start + number + 1, got, wanted))
    if faults:
        print("\n".join(faults))
        print("%d of %d rows differ: write the table with tests/details_architectures.py . --write"
              % (len(faults), max(len(want), len(have))))
        sys.exit(1)
    print("%d architectures: docs/DETAILS.md shows cmake/architectures.txt" % len(want))


if __name__ == "__main__":
    main()
