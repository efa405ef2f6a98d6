#!/usr/bin/env python3
"""Rewrites a zip so that the same files always give the same bytes: the
entries in name order, each stamped with one time, SOURCE_DATE_EPOCH (UTC),
with its Unix mode and nothing else of the file system (no owner, no access
or change time, no order of the folder it was read from).

Usage: reproducible_zip.py ZIP EPOCH"""

import sys
import time
import zipfile

# The earliest time a zip entry can hold.
ZIP_EPOCH = 315532800


def main():
    path, epoch = sys.argv[1], max(int(sys.argv[2]), ZIP_EPOCH)
    stamp = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(path) as old:
        entries = [(info, old.read(info)) for info in old.infolist()]
    entries.sort(key=lambda entry: entry[0].filename)
    with zipfile.ZipFile(path, "w") as new:
        for info, data in entries:
            fresh = zipfile.ZipInfo(info.filename, date_time=stamp)
            fresh.create_system = 3  # Unix, so that the mode below counts
            fresh.external_attr = info.external_attr & 0xFFFF0000
            fresh.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(fresh, data, compresslevel=9)


if __name__ == "__main__":
    main()
