#!/usr/bin/env python3
"""Times whole runs of numbers_frequency against the floor in floor.c.

Builds the release preset and floor.c, then times both with hyperfine in
alternating rounds inside one scratch folder, and prints the median time of
each and their ratio. Then it counts the instructions of one run of each
with callgrind: the process alone, not the command interpreter it starts for
the pause. Wall times vary from run to run; the counts repeat. Needs cmake,
a C and C++ compiler, hyperfine and valgrind.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def count_instructions(command, work, scratch):
    """Instructions one run of `command` executes, counted by callgrind."""
    counts = os.path.join(scratch, "callgrind.out")
    run = subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=no",
                          "--callgrind-out-file=" + counts, command],
                         cwd=work, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         universal_newlines=True)
    collected = re.search(r"Collected : (\d+)", run.stderr)
    if not collected:
        raise RuntimeError("callgrind gave no count for %s:\n%s" % (command, run.stderr))
    return int(collected.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=10, help="alternating rounds (default 10)")
    parser.add_argument("--runs", type=int, default=100, help="runs of each command a round (default 100)")
    args = parser.parse_args()

    subprocess.run(["cmake", "--workflow", "--preset", "release"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    program = os.path.join(ROOT, "build", "release", "numbers_frequency")

    with tempfile.TemporaryDirectory(prefix="numbers_frequency_bench_") as scratch:
        floor = os.path.join(scratch, "floor")
        subprocess.run([os.environ.get("CC", "cc"), "-O2", "-o", floor, os.path.join(HERE, "floor.c")],
                       check=True)
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        times = {program: [], floor: []}
        for round_number in range(args.rounds):
            # Swapping the order each round spreads any drift of the
            # machine over both commands alike.
            commands = [floor, program] if round_number % 2 == 0 else [program, floor]
            report = os.path.join(scratch, "round.json")
            subprocess.run(["hyperfine", "--shell=none", "--style=none", "--warmup", "10",
                            "--runs", str(args.runs), "--export-json", report] + commands,
                           cwd=work, check=True, stdout=subprocess.DEVNULL)
            with open(report) as file:
                for result in json.load(file)["results"]:
                    times[result["command"]].extend(result["times"])

        instructions = {command: count_instructions(command, work, scratch) for command in (program, floor)}

    program_median = statistics.median(times[program])
    floor_median = statistics.median(times[floor])
    print("numbers_frequency: median %.3f ms over %d runs" % (program_median * 1e3, len(times[program])))
    print("floor (floor.c):   median %.3f ms over %d runs" % (floor_median * 1e3, len(times[floor])))
    print("ratio: %.2f" % (program_median / floor_median))
    print("numbers_frequency: %d instructions" % instructions[program])
    print("floor (floor.c):   %d instructions" % instructions[floor])
    print("ratio: %.2f" % (instructions[program] / instructions[floor]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
