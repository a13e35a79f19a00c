#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

"""Makes a ZIP of a folder's files in sorted order, every entry stamped with SOURCE_DATE_EPOCH
and carrying nothing that depends on the machine (no owner, no access or change time). Each
entry has the mode an unpacked file should have: 0755 for a program, 0644 for the rest.

Usage: zip-sorted.py ZIP FOLDER NAME: packs the files below FOLDER as NAME/... into ZIP.
"""
import os
import stat
import sys
import time
import zipfile


def main():
    zip_path, folder, name = sys.argv[1:4]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # A ZIP time is a local time from 1980 on, in steps of two seconds.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    files = []
    for root, _, names in os.walk(folder):
        files += [os.path.relpath(os.path.join(root, n), folder) for n in names]
    with zipfile.ZipFile(zip_path, "w") as out:
        for rel in sorted(f.replace(os.sep, "/") for f in files):
            info = zipfile.ZipInfo(name + "/" + rel, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            # Unix modes, which unzip and Linux file managers honour and Windows ignores. A file
            # is a program when the install made it executable.
            path = os.path.join(folder, rel)
            mode = 0o755 if os.stat(path).st_mode & stat.S_IXUSR else 0o644
            info.create_system = 3
            info.external_attr = (stat.S_IFREG | mode) << 16
            with open(path, "rb") as f:
                out.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
