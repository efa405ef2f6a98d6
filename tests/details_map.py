#!/usr/bin/env python3
"""Checks that the map of the tree in docs/DETAILS.md ("How the code is
laid out") is complete and true: every file of the product, test and page
folders is named there, and every file it names exists.

A name is a backticked token of that section: a path (`frame/host.h`), a
file name (`host.h`, which names that file in any folder), a stem with
several endings (`text.h/.cc`), a bare stem (`dialogue`, naming every
`dialogue.*`) or a pattern (`code_page*.cc`, `*_test.cc`).

Usage: details_map.py SOURCE_DIR"""

import fnmatch
import os
import re
import subprocess
import sys

FOLDERS = ("frame", "shiftenc", "cribscan", "wheeldec", "testing", "tests", "web")
SECTION = "## How the code is laid out"


def tracked_files(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "--", *FOLDERS],
                                capture_output=True, check=True, text=True).stdout.split()
        if listed:
            return listed
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []  # a tree without git, such as the release's source tarball
    for folder in FOLDERS:
        for top, dirs, names in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if d not in ("node_modules", "__pycache__")]
            files += [os.path.relpath(os.path.join(top, n), root) for n in names]
    return files


def section(text):
    start = text.index(SECTION)
    end = text.find("\n## ", start + len(SECTION))
    return text[start:end if end >= 0 else len(text)]


def names(map_text):
    """Each backticked token as the patterns it stands for."""
    patterns = []
    for token in re.findall(r"`([^`\s]+)`", map_text):
        # `text.h/.cc`, `shiftenc/vigenere.h/.cc`: one stem, several endings.
        m = re.fullmatch(r"(.*?)([\w*-]+)((?:\.\w+)(?:/\.\w+)+)", token)
        if m:
            prefix, stem, endings = m.groups()
            patterns += [(token, prefix + stem + ending) for ending in endings.split("/")]
        elif re.fullmatch(r"[\w*/.-]+", token) and not token.endswith("/"):
            patterns.append((token, token if "." in token.rsplit("/", 1)[-1] else token + ".*"))
    return patterns


def matches(path, pattern):
    if "/" in pattern:
        return fnmatch.fnmatch(path, pattern) or fnmatch.fnmatch(path, "*/" + pattern)
    return fnmatch.fnmatch(os.path.basename(path), pattern)


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "docs", "DETAILS.md"), encoding="utf-8") as details:
        patterns = names(section(details.read()))
    files = tracked_files(root)
    failures = [path + ": not named in the map of docs/DETAILS.md"
                for path in files if not any(matches(path, p) for _, p in patterns)]
    file_like = re.compile(r".*\.(h|cc|js|py|html|css|json)$")
    for token, pattern in patterns:
        if file_like.match(pattern) and "*" not in pattern and \
                not any(matches(path, pattern) for path in files) and \
                not os.path.exists(os.path.join(root, pattern)):
            failures.append("`%s`: named in the map, but no such file" % token)
    for failure in failures:
        print(failure)
    verdict = "%d faults" % len(failures) if failures else "the map is complete"
    print("%d files, %d names: %s" % (len(files), len(patterns), verdict))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
