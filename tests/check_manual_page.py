"""Renders the manual page and fails on any warning or missing part.

Usage: check_manual_page.py --groff GROFF --version X.Y.Z PAGE

Every warning groff knows is turned on, and any it prints fails the check,
as does a page without one of its sections or without the given version.
"""

import argparse
import subprocess
import sys

from check_outcome import finish

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS", "DIAGNOSTICS", "NOTES"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--groff", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("page")
    args = parser.parse_args()
    rendered = subprocess.run([args.groff, "-man", "-ww", "-Tutf8", "-P-cbou", args.page],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    problems = [line for line in rendered.stderr.decode("utf-8", "replace").splitlines() if line]
    if rendered.returncode != 0:
        problems.append("groff exited with status %d" % rendered.returncode)
    lines = rendered.stdout.decode("utf-8").splitlines()
    problems += ["no section " + name for name in SECTIONS if name not in lines]
    if not any(("numbers_frequency " + args.version) in line for line in lines[-3:]):
        problems.append("the footer does not give version " + args.version)
    return finish(args.page, problems,
                  "%d lines, every section, version %s, no warning" % (len(lines), args.version))


if __name__ == "__main__":
    sys.exit(main())
