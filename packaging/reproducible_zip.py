#!/usr/bin/env python3
"""Makes a zip whose bytes hang on its files' names, contents and modes
alone: the entries in name order, each stamped with one time, with its Unix
mode and nothing else of the file system (no owner, no access or change
time, no order of the folder it was read from). Both zips of a release are
made this way: the Windows one rewritten after cpack, the page's from its
folder.

Usage: reproducible_zip.py ZIP           rewrites ZIP in place
       reproducible_zip.py ZIP FOLDER    zips the files under FOLDER as ZIP

The time is SOURCE_DATE_EPOCH (UTC), else that of the source tree's last
commit, else the earliest a zip entry can hold."""

import os
import subprocess
import sys
import time
import zipfile

# The earliest time a zip entry can hold.
ZIP_EPOCH = 315532800


def epoch():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    tree = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        return int(subprocess.run(["git", "-C", tree, "log", "-1", "--format=%ct"],
                                  capture_output=True, check=True, text=True).stdout)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return ZIP_EPOCH


def entries_of_zip(path):
    """(name, Unix mode, bytes) of each entry of the zip at `path`."""
    with zipfile.ZipFile(path) as old:
        return [(info.filename, info.external_attr >> 16, old.read(info))
                for info in old.infolist()]


def entries_of_folder(folder):
    """(name, Unix mode, bytes) of each file under `folder`: 0755 where it
    may be run, else 0644."""
    entries = []
    for top, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(top, name)
            mode = 0o100755 if os.access(path, os.X_OK) else 0o100644
            with open(path, "rb") as source:
                entries.append((os.path.relpath(path, folder), mode, source.read()))
    return entries


def write_zip(path, entries):
    stamp = time.gmtime(max(epoch(), ZIP_EPOCH))[:6]
    with zipfile.ZipFile(path + ".part", "w") as new:
        for name, mode, data in sorted(entries):
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.create_system = 3  # Unix, so that the mode counts
            entry.external_attr = mode << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(entry, data, compresslevel=9)
    os.replace(path + ".part", path)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.split("\n\n")[1])
    path = sys.argv[1]
    write_zip(path, entries_of_folder(sys.argv[2]) if len(sys.argv) == 3
              else entries_of_zip(path))


if __name__ == "__main__":
    main()
