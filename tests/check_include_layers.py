"""Fails if a unit of the program reaches itself again through its includes.

Usage: check_include_layers.py SOURCE_FOLDER

A unit is a header and its source file of the same name; it depends on every
unit whose header either of them includes with quotes. The units must form
layers, each including only units below it.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit_includes(folder):
    units = {}
    for name in sorted(os.listdir(folder)):
        unit, extension = os.path.splitext(name)
        if extension not in (".hpp", ".cpp"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as file:
            included = {os.path.splitext(header)[0] for header in INCLUDE.findall(file.read())}
        units.setdefault(unit, set()).update(included - {unit})
    return units


def find_cycle(units):
    """A list of units that leads back to its first one, or None."""
    done = set()

    def visit(unit, path):
        if unit in path:
            return path[path.index(unit):] + [unit]
        if unit in done:
            return None
        for included in sorted(units.get(unit, ())):
            cycle = visit(included, path + [unit])
            if cycle:
                return cycle
        done.add(unit)
        return None

    for unit in units:
        cycle = visit(unit, [])
        if cycle:
            return cycle
    return None


def main():
    units = unit_includes(sys.argv[1])
    if not units:
        print("no units found in %s" % sys.argv[1], file=sys.stderr)
        return 1
    cycle = find_cycle(units)
    if cycle:
        print("includes lead back: %s" % " -> ".join(cycle), file=sys.stderr)
        return 1
    for unit in sorted(units):
        print("%s includes %s" % (unit, ", ".join(sorted(units[unit])) or "no unit of ours"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
