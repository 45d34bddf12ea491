"""Fails unless the number file's object calls the stack protector's handler.

Usage: check_stack_protector.py --nm NM OBJECT...

Of the OBJECTs, the one built from number_file.cpp is checked: its writer
keeps its numbers in a local array, which the strong stack protector always
guards, and a guarded function reports a smashed stack through
__stack_chk_fail (with the platform's leading underscores). The flag is the
same for every object, so one guarded function shows that the build has it.
"""

import argparse
import os
import re
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nm", required=True)
    parser.add_argument("objects", nargs="+")
    args = parser.parse_args()
    chosen = [path for path in args.objects if os.path.basename(path).startswith("number_file.")]
    if len(chosen) != 1:
        print("no single object of number_file.cpp among %s" % args.objects, file=sys.stderr)
        return 1
    object_file = chosen[0]
    symbols = subprocess.run([args.nm, "--undefined-only", object_file], check=True,
                             stdout=subprocess.PIPE, universal_newlines=True).stdout
    if not re.search(r"^\s*U _*__stack_chk_fail\s*$", symbols, re.MULTILINE):
        print("%s: no stack protector (never calls __stack_chk_fail)" % object_file, file=sys.stderr)
        return 1
    print("%s: guarded by the stack protector" % object_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
