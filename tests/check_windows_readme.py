"""Fails unless the README packed for Windows users is for them.

Usage: check_windows_readme.py README_TXT

It must be plain ASCII with CR LF line ends, which every Notepad shows; name
the program, numbers_frequency.exe; and hold no link to a Markdown file, which
the ZIP lacks, and no command that builds, tests, packs or installs, which
a user of the ZIP has no use for.
"""

import argparse
import re
import sys

from check_outcome import finish

BUILDING = re.compile(r"\b(cmake|ctest|cpack|apt-get|git clone|sha256sum|tar -x)\b")


def problems(data):
    found = []
    if any(byte > 0x7F for byte in data):
        found.append("it holds more than plain ASCII")
    if re.search(rb"(?<!\r)\n", data) or re.search(rb"\r(?!\n)", data):
        found.append("not every line ends in CR LF")
    text = data.decode("ascii", "replace")
    if "numbers_frequency.exe" not in text:
        found.append("it never names numbers_frequency.exe")
    found += ["it links to %s, which the ZIP does not hold" % link
              for link in re.findall(r"[\w./-]+\.md\b", text)]
    found += ["it has a command for building, testing or packing: %r" % line.strip()
              for line in text.splitlines() if BUILDING.search(line)]
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("readme")
    args = parser.parse_args()
    with open(args.readme, "rb") as file:
        data = file.read()
    return finish(args.readme, problems(data), "a README for Windows users")


if __name__ == "__main__":
    sys.exit(main())
