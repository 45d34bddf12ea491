"""Fails unless the linked program's main calls the stack protector's handler.

Usage: check_stack_protector.py --objdump OBJDUMP --map MAP PROGRAM

main keeps the frequency table in a local array, which the strong stack
protector always guards, and a guarded function reports a smashed stack by
calling __stack_chk_fail (or __stack_chk_fail_local, with the platform's
leading underscores). The flag is the same for all of our code, so one
guarded function shows that the build has it. MAP is the map the linker
wrote for PROGRAM: it says where main and the handler (or its PLT entry)
landed, so the check reads the program's own instructions whether or not it
is stripped, and whatever link-time optimisation made of the objects. A call
may also go through a slot that the loader fills with the handler's address:
the GOT, without a PLT (-fno-plt), which the program's dynamic relocations
name, or a Windows import, which the map names.
"""

import argparse
import re
import subprocess
import sys

from check_outcome import finish

SYMBOL = re.compile(r"^\s+0x([0-9a-f]+)\s+([A-Za-z_.$@][\w.$@]*)\s*$", re.MULTILINE)
# An input section of code: its name (on a line of its own when long),
# address and size. Symbols of the linker's own may stand inside a function,
# so main is read to the end of the section that holds it, not to the next
# symbol.
SECTION = re.compile(r"^ \.text\S*\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s", re.MULTILINE)
HANDLER = re.compile(r"^_*_stack_chk_fail(_local)?(@.*)?$")
HANDLER_IMPORT = re.compile(r"^_*imp_+stack_chk_fail$")
CALL = re.compile(r"\scall[lq]?\s+(?:0x)?([0-9a-f]+)\b")
# An indirect call through a slot in memory: relative to the instruction, as
# objdump works out in its comment, or at an absolute address.
SLOT_CALL = re.compile(r"\scall[lq]?\s+\*(?:0x[0-9a-f]+\(%rip\)\s+#\s*(?:0x)?([0-9a-f]+)|(?:0x)?([0-9a-f]+)\s*$)",
                       re.MULTILINE)
RELOCATION = re.compile(r"^([0-9a-f]+)\s+R_\w+\s+(\S+?)(?:\+0x0)?$", re.MULTILINE)


def handler_slots(objdump, program, symbols):
    """Where in memory the loader puts the handler's address."""
    relocations = subprocess.run([objdump, "--dynamic-reloc", program], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, universal_newlines=True).stdout
    slots = {int(offset, 16) for offset, name in RELOCATION.findall(relocations) if HANDLER.match(name)}
    return slots | {address for address, name in symbols if HANDLER_IMPORT.match(name) and address}


def problems(objdump, map_file, program):
    with open(map_file, encoding="utf-8", errors="replace") as file:
        linked = file.read()
    symbols = [(int(address, 16), name) for address, name in SYMBOL.findall(linked)]
    sections = [(int(start, 16), int(start, 16) + int(size, 16)) for start, size in SECTION.findall(linked)]
    mains = sorted({address for address, name in symbols if name in ("main", "_main") and address})
    handlers = {address for address, name in symbols if HANDLER.match(name) and address}
    slots = handler_slots(objdump, program, symbols)
    if len(mains) != 1:
        return ["the map %s places main at %d addresses, not one" % (map_file, len(mains))], None
    if not handlers and not slots:
        return ["nothing in the program is named __stack_chk_fail, so nothing calls it"], None
    main = mains[0]
    ends = [end for start, end in sections if start <= main < end]
    if len(ends) != 1:
        return ["the map %s places main in %d sections, not one" % (map_file, len(ends))], None
    code = subprocess.run([objdump, "--disassemble", "--start-address=0x%x" % main, "--stop-address=0x%x" % ends[0],
                           program], check=True, stdout=subprocess.PIPE, universal_newlines=True).stdout
    calls = {int(target, 16) for target in CALL.findall(code)}
    slot_calls = {int(relative or absolute, 16) for relative, absolute in SLOT_CALL.findall(code)}
    if not calls and not slot_calls:
        return ["found no call in main at 0x%x" % main], None
    if not calls & handlers and not slot_calls & slots:
        return ["main at 0x%x never calls __stack_chk_fail" % main], None
    return [], main


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("program")
    args = parser.parse_args()
    found, address = problems(args.objdump, args.map, args.program)
    return finish(args.program, found, "main, at 0x%x, is guarded by the stack protector" % (address or 0))


if __name__ == "__main__":
    sys.exit(main())
