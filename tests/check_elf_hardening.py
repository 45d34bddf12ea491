"""Fails unless a built Linux program carries the hardening it was built for.

Usage: check_elf_hardening.py --readelf READELF [--static | --static-cxx-runtime | --shared-c-library]
                              [--packed-relocations] [--stripped | --symbols [--debug-info=required|unchecked]]
                              [--builder-chose pie|relro|bind-now|stack ...] [--max-bytes N] PROGRAM

Reads the program's ELF headers with readelf and checks that it is a
position-independent executable, that all its relocations are done before
it starts (BIND_NOW) and then made read-only (RELRO), and that its stack is
not executable, but for what --builder-chose names, which the builder's own
flags turned off. With --static it must also need no shared library at all;
with --static-cxx-runtime, the shared C library and no C++ or GCC runtime;
and with --shared-c-library, the system's shared C library; with
--packed-relocations its relative relocations must be packed (DT_RELR); with
--stripped it must hold no symbol table or debugging information, with
--symbols it must keep its symbol table, and with --debug-info=required it
must hold debugging information; with --max-bytes it must be no larger than
N bytes.
"""

import argparse
import os
import re
import subprocess
import sys

from check_outcome import finish

# What the builder's own flags may turn off, and what the summary calls it.
BUILDERS_CHOICES = {"pie": "PIE", "bind-now": "BIND_NOW", "relro": "RELRO", "stack": "no executable stack"}


def headers(readelf, program, option):
    return subprocess.run([readelf, "--wide", option, program], check=True,
                          stdout=subprocess.PIPE, universal_newlines=True).stdout


def problems(readelf, program, args):
    file_header = headers(readelf, program, "--file-header")
    segments = headers(readelf, program, "--program-headers")
    dynamic = headers(readelf, program, "--dynamic")
    sections = headers(readelf, program, "--section-headers")
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    flags = " ".join(re.findall(r"\((?:FLAGS|FLAGS_1)\)\s+(?:Flags:)?\s*([^\n]*)", dynamic)).split()
    found = []
    pie = re.search(r"Type:\s+DYN\b", file_header) and "PIE" in flags
    if "pie" not in args.builder_chose and not pie:
        found.append("not a position-independent executable")
    if "bind-now" not in args.builder_chose and "BIND_NOW" not in flags and "NOW" not in flags:
        found.append("relocations are not all done at start-up (no BIND_NOW)")
    if "relro" not in args.builder_chose and not re.search(r"^\s*GNU_RELRO\s", segments, re.MULTILINE):
        found.append("no RELRO segment")
    stack = re.search(r"^\s*GNU_STACK\s.*\s(R?W?E?)\s+(?:0x[0-9a-f]+|0)$", segments, re.MULTILINE)
    if "stack" not in args.builder_chose:
        if not stack:
            found.append("no GNU_STACK segment, so the stack may be executable")
        elif "E" in stack.group(1):
            found.append("executable stack")
    if args.static:
        if re.search(r"^\s*INTERP\s", segments, re.MULTILINE):
            found.append("asks for a dynamic loader")
        for library in needed:
            found.append("needs the shared library " + library)
    if args.static_cxx_runtime:
        for library in needed:
            if re.match(r"lib(stdc\+\+|c\+\+|c\+\+abi|gcc_s)\.so", library):
                found.append("needs the shared library " + library + ", which the build links in")
    shared_c_library = any(re.match(r"libc\.so\.", library) for library in needed)
    if (args.shared_c_library or args.static_cxx_runtime) and not shared_c_library:
        found.append("does not link the shared C library (needs %s)" % (", ".join(needed) or "nothing"))
    if args.packed_relocations and not re.search(r"\(RELR\)", dynamic):
        found.append("relative relocations not packed (no DT_RELR)")
    if args.stripped:
        for section in re.findall(r"\]\s+(\.symtab|\.debug_\w+)\s", sections):
            found.append("not stripped: has " + section)
    if args.symbols and not re.search(r"\]\s+\.symtab\s", sections):
        found.append("no symbol table (no .symtab) for a packager to split off")
    if args.debug_info == "required" and not re.search(r"\]\s+\.debug_info\s", sections):
        found.append("no debugging information (no .debug_info)")
    size = os.path.getsize(program)
    if args.max_bytes is not None and size > args.max_bytes:
        found.append("%d bytes, more than %d" % (size, args.max_bytes))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readelf", required=True)
    linked = parser.add_mutually_exclusive_group()
    linked.add_argument("--static", action="store_true")
    linked.add_argument("--static-cxx-runtime", action="store_true")
    linked.add_argument("--shared-c-library", action="store_true")
    parser.add_argument("--packed-relocations", action="store_true")
    kept = parser.add_mutually_exclusive_group()
    kept.add_argument("--stripped", action="store_true")
    kept.add_argument("--symbols", action="store_true")
    parser.add_argument("--debug-info", choices=["required", "unchecked"], default="unchecked")
    parser.add_argument("--builder-chose", action="append", choices=BUILDERS_CHOICES, default=[])
    parser.add_argument("--max-bytes", type=int)
    parser.add_argument("program")
    args = parser.parse_args()
    found = problems(args.readelf, args.program, args)
    left = [name for choice, name in BUILDERS_CHOICES.items() if choice in args.builder_chose]
    sound = [name for name in BUILDERS_CHOICES.values() if name not in left]
    sound += ((["no shared library"] if args.static else [])
              + (["the shared C library"] if args.shared_c_library or args.static_cxx_runtime else [])
              + (["no C++ or GCC runtime shared"] if args.static_cxx_runtime else [])
              + (["DT_RELR"] if args.packed_relocations else [])
              + (["stripped"] if args.stripped else [])
              + (["a symbol table"] if args.symbols else [])
              + (["debugging information"] if args.debug_info == "required" else [])
              + ["%d bytes" % os.path.getsize(args.program)])
    return finish(args.program, found,
                  ", ".join(sound) + ("; left to the builder: " + ", ".join(left) if left else ""))


if __name__ == "__main__":
    sys.exit(main())
