"""Fails unless the sample output in the README and the manual page is what
a real run prints.

Usage: check_sample_output.py --readme README.md --manual PAGE -- PROGRAM [ARGS...]

Runs PROGRAM once in a scratch folder. The README's sample, the first code
block after the line that says what a run prints, must start with the real
header line, and each of its rows must be laid out as the real row of that
number, with a count of 0 or 1; lines of dots stand for rows left out, and
the pause's prompt is the Windows one. The manual page must name the real
header as the header.
"""

import argparse
import re
import subprocess
import sys
import tempfile

from check_outcome import finish

ROW = re.compile(r"^ *(\d+) +([01])$")


def readme_sample(path):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    start = text.index("A run prints")
    block = re.search(r"^```\n(.*?)^```$", text[start:], re.MULTILINE | re.DOTALL)
    return block.group(1).splitlines() if block else []


def problems(readme, manual, printed):
    found = []
    lines = printed.splitlines()
    header, rows = lines[0], {int(line.split()[0]): line for line in lines[1:51]}
    sample = readme_sample(readme)
    if not sample or sample[0] != header:
        found.append("the README's sample starts %r, not with the header %r" % (sample[:1], header))
    for line in sample[1:]:
        row = ROW.match(line)
        if row:
            real = rows.get(int(row.group(1)), "")
            if real[:5] != line[:5] or len(real) != len(line):
                found.append("the README shows the row %r, which the program prints as %r" % (line, real))
        elif line.strip() not in ("...", "Press any key to continue . . ."):
            found.append("the README's sample holds %r, which is no line of a run" % line)
    with open(manual, encoding="utf-8") as file:
        page = file.read()
    if not re.search(r"^\.BR " + re.escape(header) + r" \.$", page, re.MULTILINE):
        found.append("the manual page does not give the header as %r" % header)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme", required=True)
    parser.add_argument("--manual", required=True)
    parser.add_argument("program", nargs="+")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="numbers_frequency_sample_") as folder:
        run = subprocess.run(args.program, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, universal_newlines=True, check=False)
    if run.returncode != 0 or len(run.stdout.splitlines()) < 51:
        return finish(args.program[-1], ["the run failed, with status %d" % run.returncode], "")
    found = problems(args.readme, args.manual, run.stdout)
    return finish(args.readme, found, "its sample output, and the manual page's header, are a real run's")


if __name__ == "__main__":
    sys.exit(main())
