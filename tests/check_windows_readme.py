"""Fails unless the README packed for Windows users is for them.

Usage: check_windows_readme.py --readme-md README.md README_TXT

It must be plain ASCII with CR LF line ends, which every Notepad shows, in
lines of at most 79 characters, which a Notepad window that does not wrap
shows whole; plain text, with no Markdown mark; name the program,
numbers_frequency.exe; hold no link to a Markdown file, which the ZIP
lacks, no command that builds, tests, packs or installs, which a user of the
ZIP has no use for, and nothing that holds only on Linux; show README.md's
sample run, which a test holds to a real one, indented by four spaces; and
list the messages, which the whole-run checks hold to what the Windows
program prints (see listed_messages).
"""

import argparse
import re
import sys

from check_outcome import finish
from check_sample_output import readme_sample

BUILDING = re.compile(r"\b(cmake|ctest|cpack|apt-get|git clone|sha256sum|tar -x)\b")
MARKDOWN = [
    ("a backtick", re.compile(r"`")),
    ("a fence", re.compile(r"^\s*~~~", re.MULTILINE)),
    ("a table's or a block's bar", re.compile(r"\|")),
    ("an ATX heading", re.compile(r"^#{1,6} ", re.MULTILINE)),
    ("emphasis", re.compile(r"\*\*|__|(?<![\w*])\*[^\s*][^*\n]*\*(?![\w*])|(?<!\w)_[^\s_][^_\n]*_(?!\w)")),
    ("a link", re.compile(r"\]\(|^\[[^\]]+\]:", re.MULTILINE)),
    ("an HTML comment", re.compile(r"<!--")),
    ("a quote", re.compile(r"^>", re.MULTILINE)),
]
# Words of Linux alone. The one device a Windows reason names is the disk.
LINUX = re.compile(r"\b(Linux|ulimit|FIFOs?|sockets?|devices?|/dev/\w+|/proc|root|SIGPIPE|sudo|shell|chmod|"
                   r"umask)\b")
WINDOWS_REASONS_NAMING_A_DEVICE = ('"No space left on device"',)
LONGEST_LINE = 79
# The list of messages: under the heading "When something fails", each
# message on a line of its own at the left, what it means indented under it.
MESSAGES_HEADING = "When something fails"
PLACEHOLDERS = {"<n>": r"([1-9][0-9]*)", "<value>": r"(-?[0-9]+)"}
REASON = "<reason>"


def listed_messages(text):
    """The messages the README lists, as (message, what it means) pairs,
    the meaning's lines joined by single spaces."""
    _, heading, section = text.partition("\n" + MESSAGES_HEADING + "\n")
    return [(message.strip(), " ".join(meaning.split()))
            for message, meaning in re.findall(r"^(\S[^\n]*)\n((?: {4}\S[^\n]*\n)+)", section if heading else "",
                                               re.MULTILINE)]


def is_listed(message, entries):
    """Whether `message` (what follows "numbers_frequency: ") is one the
    README lists: <n> and <value> stand for numbers, and <reason> for a
    reason that the entry's meaning gives in double quotes."""
    for listed, meaning in entries:
        pattern = re.escape(listed)
        for placeholder, number in PLACEHOLDERS.items():
            pattern = pattern.replace(re.escape(placeholder), number)
        pattern = pattern.replace(re.escape(REASON), r"(?P<reason>.+)")
        found = re.fullmatch(pattern, message)
        if found and ("reason" not in found.groupdict() or '"%s"' % found.group("reason") in meaning):
            return True
    return False


def problems(data, sample):
    found = []
    if any(byte > 0x7F for byte in data):
        found.append("it holds more than plain ASCII")
    if re.search(rb"(?<!\r)\n", data) or re.search(rb"\r(?!\n)", data):
        found.append("not every line ends in CR LF")
    text = data.decode("ascii", "replace").replace("\r\n", "\n")
    lines = text.splitlines()
    if "numbers_frequency.exe" not in text:
        found.append("it never names numbers_frequency.exe")
    found += ["it links to %s, which the ZIP does not hold" % link
              for link in re.findall(r"[\w./-]+\.md\b", text)]
    found += ["it has a command for building, testing or packing: %r" % line.strip()
              for line in lines if BUILDING.search(line)]
    found += ["line %d is %d characters long, more than %d" % (number, len(line), LONGEST_LINE)
              for number, line in enumerate(lines, 1) if len(line) > LONGEST_LINE]
    found += ["it holds Markdown, %s: %r" % (what, mark.search(text).group(0))
              for what, mark in MARKDOWN if mark.search(text)]
    words = " ".join(text.split())
    for reason in WINDOWS_REASONS_NAMING_A_DEVICE:
        words = words.replace(reason, "")
    found += ["it speaks of Linux alone: %r" % word for word in sorted(set(LINUX.findall(words)))]
    indented = ["    " + line for line in sample]
    if "\n".join(indented) not in text:
        found.append("it does not show README.md's sample run, indented by four spaces")
    if not listed_messages(text):
        found.append("it lists no message under %r" % MESSAGES_HEADING)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme-md", required=True)
    parser.add_argument("readme")
    args = parser.parse_args()
    with open(args.readme, "rb") as file:
        data = file.read()
    return finish(args.readme, problems(data, readme_sample(args.readme_md)), "a README for Windows users")


if __name__ == "__main__":
    sys.exit(main())
