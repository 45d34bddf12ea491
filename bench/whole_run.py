#!/usr/bin/env python3
"""Times whole runs of numbers_frequency against the floor in floor.c.

Builds the release preset's program and floor.c twice, linked to the shared
C library (the dynamic floor) and as a static PIE with the program's own
link options (the static floor). Times the three with hyperfine in rotating
rounds inside one scratch folder and prints the median time of each; then
counts the instructions of one run of each with callgrind (the process
alone, not the command interpreter it starts for the pause), and the
program's ratios to both floors. Each command is started with PATH alone
as its environment, since each variable in it adds instructions to
start-up. The timed runs also see the variable hyperfine adds to each run,
whose length it varies so that the stack starts at other places; the
counted runs see those that Debian's valgrind script and valgrind add
(LD_LIBRARY_PATH, GLIBCXX_FORCE_NEW, GLIBCPP_FORCE_NEW, PWD and
LD_PRELOAD), the same for the three, though only the dynamic floor loads
the library LD_PRELOAD names. Wall times vary from run to run; the floors'
counts repeat, and the program's moves by about 0.1 % with the numbers the
clock draws. Needs cmake, a C and C++ compiler, hyperfine and valgrind.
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
BUILD = os.path.join(ROOT, "build", "release")
ENVIRONMENT = {"PATH": "/usr/bin:/bin"}


def ask_for_code_model():
    """Asks CMake, before it configures, to describe the build's targets,
    whatever the generator (CMake's file API)."""
    query = os.path.join(BUILD, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    open(os.path.join(query, "codemodel-v2"), "w").close()


def program_link_options():
    """The linker options the release program was linked with."""
    reply = os.path.join(BUILD, ".cmake", "api", "v1", "reply")
    index = sorted(name for name in os.listdir(reply) if name.startswith("index-"))[-1]
    with open(os.path.join(reply, index)) as file:
        codemodel = json.load(file)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, codemodel)) as file:
        targets = json.load(file)["configurations"][0]["targets"]
    target = next(target for target in targets if target["name"] == "numbers_frequency")
    with open(os.path.join(reply, target["jsonFile"])) as file:
        fragments = json.load(file)["link"]["commandFragments"]
    words = [word for fragment in fragments if fragment["role"] == "flags" for word in fragment["fragment"].split()]
    return [word for word in words
            if word.startswith("-Wl,") or word in ("-static-pie", "-pie", "-s")]


def count_instructions(command, work, scratch):
    """Instructions one run of `command` executes, counted by callgrind."""
    counts = os.path.join(scratch, "callgrind.out")
    run = subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=no",
                          "--callgrind-out-file=" + counts, command],
                         cwd=work, env=ENVIRONMENT, check=True, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, universal_newlines=True)
    collected = re.search(r"Collected : (\d+)", run.stderr)
    if not collected:
        raise RuntimeError("callgrind gave no count for %s:\n%s" % (command, run.stderr))
    return int(collected.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=10, help="alternating rounds (default 10)")
    parser.add_argument("--runs", type=int, default=100, help="runs of each command a round (default 100)")
    args = parser.parse_args()

    ask_for_code_model()
    for step in (["--preset", "release"], ["--build", "--preset", "release", "--target", "numbers_frequency"]):
        subprocess.run(["cmake"] + step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    program = os.path.join(BUILD, "numbers_frequency")

    with tempfile.TemporaryDirectory(prefix="numbers_frequency_bench_") as scratch:
        floors = {"dynamic": os.path.join(scratch, "floor"), "static PIE": os.path.join(scratch, "floor-static")}
        static = ["-ffunction-sections", "-fdata-sections"] + program_link_options()
        for kind, flags in (("dynamic", []), ("static PIE", static)):
            subprocess.run([os.environ.get("CC", "cc"), "-O2"] + flags + ["-o", floors[kind],
                                                                          os.path.join(HERE, "floor.c")],
                           check=True)
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        everything = [program] + list(floors.values())
        times = {command: [] for command in everything}
        for round_number in range(args.rounds):
            # Rotating the order each round spreads any drift of the
            # machine over the commands alike.
            shift = round_number % len(everything)
            commands = everything[shift:] + everything[:shift]
            report = os.path.join(scratch, "round.json")
            subprocess.run(["hyperfine", "--shell=none", "--style=none", "--warmup", "10",
                            "--runs", str(args.runs), "--export-json", report] + commands,
                           cwd=work, env=ENVIRONMENT, check=True, stdout=subprocess.DEVNULL)
            with open(report) as file:
                for result in json.load(file)["results"]:
                    times[result["command"]].extend(result["times"])

        instructions = {command: count_instructions(command, work, scratch) for command in everything}

        names = [("numbers_frequency", program)] + [("%s floor" % kind, path) for kind, path in floors.items()]
        for name, command in names:
            print("%-18s median %.3f ms over %d runs, %d instructions"
                  % (name + ":", statistics.median(times[command]) * 1e3, len(times[command]),
                     instructions[command]))
        for kind, floor in floors.items():
            print("against the %s floor: wall time %.2f, instructions %.2f"
                  % (kind, statistics.median(times[program]) / statistics.median(times[floor]),
                     instructions[program] / instructions[floor]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
