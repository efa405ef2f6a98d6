#!/usr/bin/env python3
"""Zips the files of a folder, reproducibly: names in sorted order, one
fixed time stamp (SOURCE_DATE_EPOCH, else 2000-01-01) and mode 0644 for
every file, so that the same files always give the same bytes.

Usage: zip_folder.py FOLDER ZIP"""

import os
import sys
import time
import zipfile


def main():
    folder, target = sys.argv[1:3]
    stamp = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", "946684800")))
    names = sorted(os.path.relpath(os.path.join(top, name), folder)
                   for top, _, files in os.walk(folder) for name in files)
    with zipfile.ZipFile(target + ".part", "w", zipfile.ZIP_DEFLATED) as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, date_time=stamp[:6])
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
