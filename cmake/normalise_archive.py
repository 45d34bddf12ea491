"""Writes a package archive anew so that its bytes depend on nothing but
the files it holds and the given date.

Usage: normalise_archive.py --epoch SECONDS ARCHIVE

ARCHIVE is a .tar.gz or a .zip. In the new archive every entry is owned by
root (uid and gid 0, no names), dated SECONDS after 1970 in UTC, and has
mode 755 if it is a folder or executable and 644 otherwise, whatever the
builder's user, time zone and umask were; the entries stand in sorted
order, whatever order the file system listed them in.
"""

import argparse
import gzip
import io
import os
import sys
import tarfile
import time
import zipfile


def normal_mode(is_folder, mode):
    return 0o755 if is_folder or mode & 0o111 else 0o644


def normalise_tar(path, epoch):
    members = []
    with tarfile.open(path, "r:gz") as archive:
        for member in archive.getmembers():
            if not (member.isdir() or member.isfile()):
                raise ValueError("%s: %s is neither a file nor a folder" % (path, member.name))
            data = archive.extractfile(member).read() if member.isfile() else None
            members.append((member.name.rstrip("/"), member.isdir(), member.mode, data))
    output = io.BytesIO()
    # No file name and no time in the gzip header.
    with gzip.GzipFile(filename="", mode="wb", fileobj=output, mtime=0, compresslevel=9) as packed:
        with tarfile.open(fileobj=packed, mode="w", format=tarfile.USTAR_FORMAT) as archive:
            for name, is_folder, mode, data in sorted(members):
                info = tarfile.TarInfo(name)
                info.type = tarfile.DIRTYPE if is_folder else tarfile.REGTYPE
                info.mode = normal_mode(is_folder, mode)
                info.uid = info.gid = 0
                info.uname = info.gname = ""
                info.mtime = epoch
                info.size = 0 if is_folder else len(data)
                archive.addfile(info, None if is_folder else io.BytesIO(data))
    return output.getvalue()


def normalise_zip(path, epoch):
    entries = []
    with zipfile.ZipFile(path) as archive:
        for entry in archive.infolist():
            mode = entry.external_attr >> 16
            entries.append((entry.filename, entry.is_dir(), mode, b"" if entry.is_dir() else archive.read(entry)))
    # ZIP dates are local times without a zone; UTC is written as they are.
    date = time.gmtime(max(epoch, 315532800))[:6]
    output = io.BytesIO()
    with zipfile.ZipFile(output, "w") as archive:
        for name, is_folder, mode, data in sorted(entries):
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = (normal_mode(is_folder, mode) | (0o040000 if is_folder else 0o100000)) << 16
            if is_folder:
                info.external_attr |= 0x10  # the MS-DOS folder flag
            info.compress_type = zipfile.ZIP_STORED if is_folder else zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
    return output.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("archive")
    args = parser.parse_args()
    if args.archive.endswith(".tar.gz"):
        data = normalise_tar(args.archive, args.epoch)
    elif args.archive.endswith(".zip"):
        data = normalise_zip(args.archive, args.epoch)
    else:
        print("%s: neither a .tar.gz nor a .zip" % args.archive, file=sys.stderr)
        return 1
    temporary = args.archive + ".new"
    with open(temporary, "wb") as file:
        file.write(data)
    os.replace(temporary, args.archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
