"""Fails unless a built Linux program carries the hardening it was built for.

Usage: check_elf_hardening.py --readelf READELF [--static] PROGRAM

Reads the program's ELF headers with readelf and checks that it is a
position-independent executable, that all its relocations are done before it
starts (BIND_NOW) and then made read-only (RELRO), and that its stack is not
executable. With --static it must also need no shared library at all.
"""

import argparse
import re
import subprocess
import sys

from check_outcome import finish


def headers(readelf, program, option):
    return subprocess.run([readelf, "--wide", option, program], check=True,
                          stdout=subprocess.PIPE, universal_newlines=True).stdout


def problems(readelf, program, static):
    file_header = headers(readelf, program, "--file-header")
    segments = headers(readelf, program, "--program-headers")
    dynamic = headers(readelf, program, "--dynamic")
    flags = " ".join(re.findall(r"\((?:FLAGS|FLAGS_1)\)\s+(?:Flags:)?\s*([^\n]*)", dynamic)).split()
    found = []
    if not re.search(r"Type:\s+DYN\b", file_header) or "PIE" not in flags:
        found.append("not a position-independent executable")
    if "BIND_NOW" not in flags and "NOW" not in flags:
        found.append("relocations are not all done at start-up (no BIND_NOW)")
    if not re.search(r"^\s*GNU_RELRO\s", segments, re.MULTILINE):
        found.append("no RELRO segment")
    stack = re.search(r"^\s*GNU_STACK\s.*\s(R?W?E?)\s+0x[0-9a-f]+$", segments, re.MULTILINE)
    if not stack:
        found.append("no GNU_STACK segment, so the stack may be executable")
    elif "E" in stack.group(1):
        found.append("executable stack")
    if static:
        if re.search(r"^\s*INTERP\s", segments, re.MULTILINE):
            found.append("asks for a dynamic loader")
        for library in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic):
            found.append("needs the shared library " + library)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--static", action="store_true")
    parser.add_argument("program")
    args = parser.parse_args()
    found = problems(args.readelf, args.program, args.static)
    return finish(args.program, found, "PIE, BIND_NOW, RELRO, no executable stack"
                  + (", no shared library" if args.static else ""))


if __name__ == "__main__":
    sys.exit(main())
