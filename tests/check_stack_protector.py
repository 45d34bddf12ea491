"""Fails unless the program's main calls the stack protector's handler.

Usage: check_stack_protector.py --objdump OBJDUMP --object MAIN_OBJECT PROGRAM

main keeps the frequency table in a local array, which the strong stack
protector always guards, and a guarded function reports a smashed stack by
calling __stack_chk_fail (or __stack_chk_fail_local, with the platform's
leading underscores). The flag is the same for all of our code, so one
guarded function shows that the build has it.

The code of main is read where the compiler left it: in MAIN_OBJECT, whose
relocations name what main calls, whatever linker then links it. Where
link-time optimisation left no code there, main is read in PROGRAM through
its symbol table, where objdump names each call's target. With neither, the
check is skipped, saying so.
"""

import argparse
import re
import subprocess
import sys

from check_outcome import finish

SKIPPED_STATUS = 77
FUNCTION = re.compile(r"^[0-9a-f]+ <(_?main(?:\.cold[.\d]*)?)>:$")
HANDLER = r"_*_stack_chk_fail(?:_local)?\b"
RELOCATION_TO_HANDLER = re.compile(r"^\s+[0-9a-f]+:\s+\w+\s+" + HANDLER)
CALL_OF_HANDLER = re.compile(r"\b(?:call[lq]?|blx?|jalr?|brasl)\s.*<" + HANDLER)


def code_of_main(objdump, path):
    """The disassembly of main in `path`, the cold part included, with its
    relocations; empty where there is none."""
    listing = subprocess.run([objdump, "--disassemble", "--reloc", path], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, universal_newlines=True).stdout
    lines, inside = [], False
    for line in listing.splitlines():
        # A local label (riscv64's objdump shows them, as <.L33>:) is a
        # place inside a function, not the start of another.
        if re.match(r"^[0-9a-f]+ <.*>:$", line) and not re.match(r"^[0-9a-f]+ <\.L", line):
            inside = bool(FUNCTION.match(line))
        elif inside:
            lines.append(line)
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--object", required=True)
    parser.add_argument("program")
    args = parser.parse_args()
    code = code_of_main(args.objdump, args.object)
    where, calls = args.object, RELOCATION_TO_HANDLER
    if not code:
        code = code_of_main(args.objdump, args.program)
        where, calls = args.program, CALL_OF_HANDLER
    if not code:
        print("stack_protector skipped: needs the code of main, which neither %s (link-time optimisation "
              "kept none there) nor a symbol table of %s holds" % (args.object, args.program))
        return SKIPPED_STATUS
    found = [] if any(calls.search(line) for line in code) else [
        "main, as %s holds it, never calls __stack_chk_fail" % where]
    return finish(args.program, found, "main, as %s holds it, is guarded by the stack protector" % where)


if __name__ == "__main__":
    sys.exit(main())
