#!/usr/bin/env python3
"""Whole-process benchmark: each program against cat on the same bytes.

Generates the inputs, checks every program's output against the expected
bytes, then runs program and cat in alternation (after a warm-up) and takes
the median of the pairwise time ratios, so that a drifting machine cancels
out; then the same against the floor of the program's shape, the least a
program that holds what it must hold can do here (build/bench/floor, the
budgets are cat's). The start-up, on an empty input, is timed against true
and against the floor of a start, which learns the code page from the
locale and writes as many bytes. Peak RSS comes from GNU time (/usr/bin/time -f %M).

Usage: whole_process.py BUILD_DIR [--runs N] [--work DIR] [--only PROGRAM]
       whole_process.py BUILD_DIR --against OLD_BUILD_DIR ...
With --against, each program runs in alternation with the same program of
the old build, and every figure is given as old, new and new/old.

It is a gate: the exit status is 1 when a program's output differs from
the expected bytes or a figure is over its budget (the "met" column), 0
when every figure meets it; with --against it has no budgets and exits 0.
What it is doing goes to standard error as it goes. The inputs and outputs
(about 200 MiB) go to a scratch folder that is removed at the end, unless
--work names a folder to keep them in."""

import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import reference_model  # noqa: E402

MIB = 1 << 20
LETTERS = b"abcdefghijklmnopqrstuvwxyz"


def text_words(rng, count):
    alphabet = LETTERS + LETTERS.upper()
    words = []
    for _ in range(count):
        words.append(bytes(rng.choice(alphabet) for _ in range(rng.randint(1, 9))))
    return words


def vigenere_table(key_code):
    """Byte table of the encryptor for codes 32 to 126 under a key letter."""
    table = bytearray(range(256))
    for c in range(32, 127):
        table[c] = reference_model.encrypt_code(c, key_code)
    return bytes(table)


def shiftenc_case(rng):
    key = b"Lemon"
    pool = text_words(rng, 20000)
    line = bytearray()
    while len(line) < 64 * MIB:
        line += rng.choice(pool) + rng.choice([b" ", b" ", b", ", b". "])
    line = bytes(line[: 64 * MIB])
    out = bytearray(line)
    for j, key_code in enumerate(key):
        out[j::len(key)] = line[j::len(key)].translate(vigenere_table(key_code))
    head = reference_model.HEADS["shiftenc"]
    return key + b"\n" + line + b"\n", head + bytes(out) + b"\r\n", len(line) + 7


def decrypt_table(key_code):
    """Byte table of the decryptor for codes 33 to 126 under a key letter."""
    table = bytearray(range(256))
    for c in range(33, 127):
        table[c] = reference_model.decrypt_code(c, key_code)
    return bytes(table)


def wheeldec_case(rng):
    key = b"lemon"
    k = len(key)
    tables = [decrypt_table(key_code) for key_code in key]
    pool = text_words(rng, 20000)
    lines, out, size, used = [], [], 0, 0
    while size < 64 * MIB:
        line = b" ".join(rng.choice(pool) for _ in range(rng.randint(5, 12)))
        lines.append(line)
        size += len(line) + 1
        letters = line.replace(b" ", b"")
        plain = bytearray(letters)
        for j in range(k):
            plain[j::k] = letters[j::k].translate(tables[(used + j) % k])
        used += len(letters)
        pieces, at = [], 0
        for word in line.split(b" "):
            pieces.append(bytes(plain[at:at + len(word)]))
            at += len(word)
        out.append(b" ".join(pieces))
    head = reference_model.HEADS["wheeldec"]
    data = key + b"\n" + b"\n".join(lines) + b"\n\n\n"
    expected = head + b"".join(line + b"\r\n" for line in out) + b"\r\n"
    return data, expected, len(data)


def cribscan_case(rng):
    word = b"tomorrow"
    m = len(word)
    text = bytes(rng.choice(LETTERS) for _ in range(4 * MIB))
    # Plant the word under a key of period 3 now and then, so that the
    # screening finds something.
    text = bytearray(text)
    for at in range(1000, len(text) - m, 99991):
        key = b"abc"
        for j in range(m):
            text[at + j] = 97 + (word[j] - 97 + key[j % 3] - 97) % 26
    text = bytes(text)
    length = len(text)
    full = length - m + 1
    cands = bytearray(full * m)
    for j in range(m):
        table = bytes(reference_model.key_letter(c, word[j]) if c in LETTERS else c
                      for c in range(256))
        cands[j::m] = text[j:j + full].translate(table)
    lines = [b"%d: %s\r\n" % (v, cands[v * m:(v + 1) * m]) for v in range(full)]
    for v in range(full, length):
        tail = text[v:]
        letters = bytes(reference_model.key_letter(c, p) for c, p in zip(tail, word))
        lines.append(b"%d: %s\r\n" % (v, letters))
    listing = b"".join(lines)
    kept = b"".join(lines[:full])
    report = [reference_model.HEADS["cribscan"], listing,
              reference_model.console_lines(reference_model.CRIBSCAN_KEPT_HEADING)]
    for n in range(2, m):
        body = b"".join(b"(.)" if x < n else b"\\%d" % (x % n + 2) for x in range(m))
        pattern = re.compile(rb"^(\d+): " + body + rb"\r\n", re.M)
        report.append(reference_model.console_lines(reference_model.period_heading(n)))
        report.extend(match.group(0) for match in pattern.finditer(kept))
    return word + b"\n" + text + b"\n", b"".join(report), length + m + 2


# The shape of each program, as build/bench/floor does the least of it.
FLOORS = {"shiftenc": "line", "wheeldec": "lines", "cribscan": "report"}


def progress(message):
    print(message, file=sys.stderr, flush=True)


def run_once(command, input_path, output_path):
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True,
                       env={"LC_ALL": "C.UTF-8"})
        return time.perf_counter() - start


def peak_rss_kib(command, input_path):
    with open(input_path, "rb") as stdin:
        result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                check=True, env={"LC_ALL": "C.UTF-8"})
    return int(result.stderr.split()[-1])


def median_ratio(command, baseline, input_path, baseline_input, work, runs):
    progress("  %s against %s, %d pairs" % (os.path.basename(command[0]), baseline[0], runs))
    out = os.path.join(work, "out")
    run_once(command, input_path, out)
    run_once(baseline, baseline_input, out)
    ratios, times = [], []
    for _ in range(runs):
        t = run_once(command, input_path, out)
        b = run_once(baseline, baseline_input, out)
        ratios.append(t / b)
        times.append(t)
    return statistics.median(ratios), statistics.median(times)


def side_by_side(args, cases, work, rng):
    """Each program of an old build and a new one on the same inputs, in
    alternation, and the new/old ratio of every figure."""
    header = ("program", "input", "old time", "new time", "new/old time",
              "old peak RSS", "new peak RSS", "new/old RSS")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    empty = os.path.join(work, "empty")
    open(empty, "wb").close()
    rows = []
    for name, label, make, _, _ in cases:
        if args.only and name != args.only:
            continue
        progress("%s: making the input" % name)
        data, _, _ = make(rng)
        input_path = os.path.join(work, name + ".in")
        with open(input_path, "wb") as f:
            f.write(data)
        rows.append((name, label, input_path, args.runs))
        rows.append((name, "empty input (start-up)", empty, max(args.runs, 21)))
    for name, label, input_path, runs in rows:
        progress("%s, %s: old and new, %d pairs" % (name, label, runs))
        new = [os.path.join(args.build, name, name)]
        old = [os.path.join(args.against, name, name)]
        out = os.path.join(work, "out")
        run_once(new, input_path, out)
        run_once(old, input_path, out)
        new_times, old_times = [], []
        for _ in range(runs):
            new_times.append(run_once(new, input_path, out))
            old_times.append(run_once(old, input_path, out))
        ratio = statistics.median(n / o for n, o in zip(new_times, old_times))
        new_seconds, old_seconds = statistics.median(new_times), statistics.median(old_times)
        old_rss, new_rss = peak_rss_kib(old, input_path), peak_rss_kib(new, input_path)
        print("| %s | %s | %.4f s | %.4f s | %.3f | %d KiB | %d KiB | %.3f |"
              % (name, label, old_seconds, new_seconds, ratio, old_rss, new_rss,
                 new_rss / old_rss))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--against", metavar="OLD_BUILD",
                        help="compare with the programs of another build instead")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--work")
    parser.add_argument("--only", help="run this program's rows only")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="ciphers-bench-")
    try:
        measure(args, work)
    finally:
        if not args.work:
            shutil.rmtree(work)


def measure(args, work):
    rng = random.Random(2026)
    rows = []
    cases = [("shiftenc", 'key "Lemon", one 64 MiB line', shiftenc_case, 5.0, 3.0),
             ("wheeldec", 'key "lemon", 64 MiB in ~1.3M lines', wheeldec_case, 6.0, 4.5),
             ("cribscan", "8-letter word, 4 MiB ciphertext", cribscan_case, 6.0, 24.0)]
    floor = os.path.join(args.build, "bench", "floor")
    if args.against:
        side_by_side(args, cases, work, rng)
        return
    failed = False
    for name, label, make, time_target, rss_target in cases:
        if args.only and name != args.only:
            continue
        progress("%s: making the input and its expected output" % name)
        data, expected, input_bytes = make(rng)
        program = os.path.join(args.build, name, name)
        input_path = os.path.join(work, name + ".in")
        with open(input_path, "wb") as f:
            f.write(data)
        progress("%s: checking the output" % name)
        got = subprocess.run([program], input=data, stdout=subprocess.PIPE, check=True,
                             env={"LC_ALL": "C.UTF-8"}).stdout
        if got != expected:
            at = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b),
                      min(len(got), len(expected)))
            print("%s: output differs from the expected bytes at %d" % (name, at))
            sys.exit(1)
        # cat writes the same bytes the program writes where they are more.
        baseline_input = input_path
        if len(expected) > 2 * len(data):
            baseline_input = os.path.join(work, name + ".expected")
            with open(baseline_input, "wb") as f:
                f.write(expected)
        ratio, seconds = median_ratio([program], ["cat"], input_path, baseline_input,
                                      work, args.runs)
        floor_ratio, _ = median_ratio([program], [floor, FLOORS[name]], input_path,
                                      input_path, work, args.runs)
        rss = peak_rss_kib([program], input_path) * 1024 / input_bytes
        ok = ratio <= time_target and rss <= rss_target
        failed |= not ok
        rows.append((name, label, "%.3f s" % seconds, "%.2f (<= %.1f)" % (ratio, time_target),
                     "%.2f" % floor_ratio, "%.2f (<= %.1f)" % (rss, rss_target),
                     "yes" if ok else "NO"))
    empty = os.path.join(work, "empty")
    open(empty, "wb").close()
    for name in ("shiftenc", "cribscan", "wheeldec"):
        if args.only and name != args.only:
            continue
        program = os.path.join(args.build, name, name)
        progress("%s: start-up" % name)
        ratio, seconds = median_ratio([program], ["/bin/true"], empty, empty, work,
                                      max(args.runs, 21))
        floor_ratio, _ = median_ratio([program], [floor, "start"], empty, empty, work,
                                      max(args.runs, 21))
        ok = ratio <= 2.0
        failed |= not ok
        rows.append((name, "empty input (start-up)", "%.4f s" % seconds,
                     "%.2f x true (<= 2.0)" % ratio, "%.2f" % floor_ratio, "",
                     "yes" if ok else "NO"))
    header = ("program", "input", "median time", "time / cat", "time / floor",
              "peak RSS / input", "met")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
