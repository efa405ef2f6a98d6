"""Locales made for the tests with localedef in a folder of their own, so
that neither root nor an installed locale is needed.

Made once per folder, not once per process: the test processes of one
build share the folder (the unit tests' locales live there too), and a
locale of a large codeset takes localedef half a minute. One process makes
a locale in a scratch folder of its own and renames that into place, so
that another never loads a half-made locale.
"""

import os
import shutil
import subprocess

_made = {}


def make(folder, name, big_endian=False):
    """Makes `name`, "language_TERRITORY.CHARMAP", in `folder` and returns
    the folder to set LOCPATH to, or None when localedef cannot make it.
    localedef writes in the byte order it is told, which must be that of
    the C library that loads the files."""
    target = os.path.join(folder, name)
    if name not in _made:
        if not os.path.exists(os.path.join(target, "LC_CTYPE")):
            os.makedirs(folder, exist_ok=True)
            scratch = "%s.making.%d" % (target, os.getpid())
            language, charmap = name.split(".", 1)
            # Its status 1 only reports warnings: the files tell.
            try:
                subprocess.run(["localedef"] + (["--big-endian"] if big_endian else [])
                               + ["-i", language, "-f", charmap, scratch],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except OSError:
                pass  # no localedef: the locale is not made
            if os.path.exists(os.path.join(scratch, "LC_CTYPE")):
                try:
                    os.rename(scratch, target)
                except OSError:
                    pass  # made by another process meanwhile
            shutil.rmtree(scratch, ignore_errors=True)
        _made[name] = os.path.exists(os.path.join(target, "LC_CTYPE"))
    return folder if _made[name] else None
