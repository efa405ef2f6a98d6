#!/usr/bin/env python3
"""Every codeset the C library has a character map for, each through a
locale that localedef makes in a private folder: the README's examples give
their bytes, every byte below 128 comes back as itself, and so does a text
of the codeset's own characters, through wheeldec under the key "a", which
shifts nothing. The cases are made here, from the machine's character
maps, and run by the end-to-end table's one runner on its native host.

Usage: codeset_sweep.py [--only CHARMAP,...] NAME=PATH ..."""

import argparse
import concurrent.futures
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_model  # noqa: E402
from e2e import cases as table, hosts, runner  # noqa: E402

CHARMAPS = "/usr/share/i18n/charmaps"
EXAMPLES = {
    "shiftenc": b"lemon\nattackatdawn\n",
    "cribscan": b"apple\nwrkizeo\n",
    "wheeldec": b"lemon\nLXFOPV EFRNHR\n\n\n",
}
# Bytes that end or cut a line, and the blank that separates characters.
LINE_BYTES = {0x0A, 0x0D, 0x1A}
CHARACTERS_PER_LINE = 64
MOST_CHARACTERS = 4000

ENTRY = re.compile(r"^(?:%IRREVERSIBLE%)?<U([0-9A-Fa-f]+)>\s+((?:/x[0-9a-fA-F]{2})+)\s")


def charmap_names():
    names = []
    for entry in sorted(os.listdir(CHARMAPS)):
        if entry.endswith(".gz"):
            names.append(entry[: -len(".gz")])
    return names


def own_characters(charmap):
    """The byte sequences of the charmap's single characters, ranges left
    out, at most MOST_CHARACTERS of them spread over the whole map. A code
    that more than one sequence stands for is left out: only one of them
    can be written back."""
    sequences = {}
    with gzip.open(os.path.join(CHARMAPS, charmap + ".gz"), "rt",
                   encoding="latin-1") as lines:
        in_map = False
        for line in lines:
            if line.startswith("CHARMAP"):
                in_map = True
            elif line.startswith("END CHARMAP"):
                break
            elif in_map:
                match = ENTRY.match(line)
                # A character below 128 is written as its own byte, whichever
                # byte the codeset gives it.
                if match and int(match.group(1), 16) >= 0x80:
                    hexes = match.group(2).split("/x")[1:]
                    seq = bytes(int(h, 16) for h in hexes)
                    if not LINE_BYTES.intersection(seq):
                        sequences.setdefault(match.group(1).upper(), []).append(seq)
    unique = [seqs[0] for seqs in sequences.values() if len(seqs) == 1]
    # A sequence that starts longer ones (an accent before its letter)
    # joins what follows it.
    starts = {seq[:k] for seq in unique for k in range(1, len(seq))}
    unique = [seq for seq in unique if seq not in starts]
    step = max(1, len(unique) // MOST_CHARACTERS)
    return round_tripped(charmap, unique[::step])


def iconv(source, target, data):
    done = subprocess.run(["iconv", "-f", source, "-t", target], input=data,
                          capture_output=True)
    return done.stdout if done.returncode == 0 else None


def round_tripped(charmap, sequences):
    """The sequences that the C library's own converter reads and writes
    back unchanged: where it differs from its character map (IBM1161 reads
    two bytes as one code), no code page can do better."""
    text = iconv(charmap, "UTF-8", b"\n".join(sequences))
    back = iconv("UTF-8", charmap, text) if text is not None else None
    if back is None or back.count(b"\n") != len(sequences) - 1:
        if len(sequences) > 300:
            return sequences
        # One the converter rejects spoils the whole text: one at a time.
        kept = []
        for seq in sequences:
            text = iconv(charmap, "UTF-8", seq)
            if text and iconv("UTF-8", charmap, text) == seq:
                kept.append(seq)
        return kept
    return [seq for seq, again in zip(sequences, back.split(b"\n"))
            if seq == again]


def make_locale(folder, charmap):
    name = "en_US." + charmap
    target = os.path.join(folder, name)
    # Status 1 only reports warnings (a codeset that is not ASCII's); the
    # files tell whether the locale was made.
    subprocess.run(["localedef", "-i", "en_US", "-f", charmap, target],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(os.path.join(target, "LC_CTYPE")):
        return None
    # Some are made but then refused by the C library, which falls back to
    # the C locale.
    env = dict(os.environ, LOCPATH=folder, LC_ALL=name)
    charmap_in_use = subprocess.run(["locale", "charmap"], env=env,
                                    capture_output=True).stdout.strip()
    return name if charmap_in_use == charmap.encode() else None


def converts(charmap):
    """Whether the C library can convert the codeset at all: without, the
    programs keep only ASCII."""
    return subprocess.run(["iconv", "-f", charmap, "-t", "UTF-8"],
                          input=b"", capture_output=True).returncode == 0


def run(host, program, charmap, what, data, want):
    """One case through the table's runner: what the program wrote, or
    None where the host declares that it does not apply."""
    case = table.Case("sweep/%s/%s" % (charmap, what), program, data, want,
                      locale="en_US." + charmap)
    try:
        host.expect(case)
    except hosts.NotApplicable:
        return None
    done = runner.Runner(host, timeout=120).run(case)
    return done.out, done.err, done.status


def identity(text_lines):
    """wheeldec's input and output for `text_lines` under the key "a"."""
    data = b"a\n" + b"".join(line + b"\n" for line in text_lines) + b"\n\n"
    want = (reference_model.HEADS["wheeldec"] +
            b"".join(line + b"\r\n" for line in text_lines) + b"\r\n")
    return data, want


def check(charmap, host):
    faults = []

    def expect(what, got, want):
        if got is not None and got != want:
            at = next((i for i, (a, b) in enumerate(zip(got[0], want[0]))
                       if a != b), min(len(got[0]), len(want[0])))
            faults.append(f"{charmap}: {what}: got {got[0][at:at + 24]!r} "
                          f"{got[1]!r} {got[2]}, want {want[0][at:at + 24]!r} "
                          f"at byte {at}")

    for program, data in EXAMPLES.items():
        want = reference_model.PROGRAMS[program](data)
        expect(program + "'s example",
               run(host, program, charmap, program + "-example", data, want), (want, b"", 0))

    ascii_bytes = bytes(b for b in range(1, 128)
                        if b not in LINE_BYTES and b != 0x20)
    data, want = identity([ascii_bytes])
    expect("bytes below 128", run(host, "wheeldec", charmap, "bytes-below-128", data, want),
           (want, b"", 0))

    characters = own_characters(charmap) if converts(charmap) else []
    lines = [b" ".join(characters[i:i + CHARACTERS_PER_LINE])
             for i in range(0, len(characters), CHARACTERS_PER_LINE)]
    if lines:
        data, want = identity(lines)
        expect("its own characters",
               run(host, "wheeldec", charmap, "own-characters", data, want), (want, b"", 0))
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", default="",
                        help="comma-separated charmaps instead of all")
    parser.add_argument("programs", nargs="+", metavar="NAME=PATH")
    args = parser.parse_args()
    charmaps = args.only.split(",") if args.only else charmap_names()
    if shutil.which("localedef") is None:
        print("localedef is missing", file=sys.stderr)
        return 1

    folder = tempfile.mkdtemp(prefix="ciphers_sweep_")
    # The table's native host, whose locales are the ones made here.
    host = hosts.make_host(types.SimpleNamespace(
        host="native", program=args.programs, emulator=None, bin_dir=None, locales=folder,
        pointer_bits=0, big_endian=None, built_with=[]))
    try:
        jobs = os.cpu_count() or 2
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            locales = dict(zip(charmaps, pool.map(
                lambda charmap: make_locale(folder, charmap), charmaps)))
            made = [c for c in charmaps if locales[c]]
            results = pool.map(lambda charmap: check(charmap, host), made)
            faults = [fault for result in results for fault in result]
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    unmade = [c for c in charmaps if not locales[c]]
    print(f"{len(made)} codesets checked; localedef cannot make "
          f"{len(unmade)}: {' '.join(unmade)}")
    for fault in faults:
        print(fault)
    return 1 if faults or not made else 0


if __name__ == "__main__":
    sys.exit(main())
