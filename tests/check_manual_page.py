"""Renders the manual page and fails on any warning or missing part.

Usage: check_manual_page.py --groff GROFF --mandoc MANDOC --version X.Y.Z --date YYYY-MM-DD PAGE

Every warning groff knows is turned on, and any it prints fails the check,
as does anything mandoc's lint reports, and a page without one of its
sections or without the given version and date.
"""

import argparse
import subprocess
import sys

from check_outcome import finish

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS", "DIAGNOSTICS", "NOTES"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--groff", required=True)
    parser.add_argument("--mandoc", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("page")
    args = parser.parse_args()
    rendered = subprocess.run([args.groff, "-man", "-ww", "-Tutf8", "-P-cbou", args.page],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    problems = [line for line in rendered.stderr.decode("utf-8", "replace").splitlines() if line]
    if rendered.returncode != 0:
        problems.append("groff exited with status %d" % rendered.returncode)
    lint = subprocess.run([args.mandoc, "-Tlint", args.page], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    problems += [line for line in lint.stdout.decode("utf-8", "replace").splitlines() if line]
    if lint.returncode != 0 and not problems:
        problems.append("mandoc exited with status %d" % lint.returncode)
    lines = rendered.stdout.decode("utf-8").splitlines()
    problems += ["no section " + name for name in SECTIONS if name not in lines]
    if not any(("numbers_frequency " + args.version) in line for line in lines[-3:]):
        problems.append("the footer does not give version " + args.version)
    if not any(args.date in line for line in lines[-3:]):
        problems.append("the footer does not give the date " + args.date)
    return finish(args.page, problems, "%d lines, every section, version %s, dated %s, no warning"
                  % (len(lines), args.version, args.date))


if __name__ == "__main__":
    sys.exit(main())
