"""Makes the Wine prefix that WINEPREFIX names, and waits until Wine's
server for it has ended: the checks that need the prefix start with it
made, and with nothing of Wine's still running in it.

Usage: wine_prefix.py [--limit SECONDS] WINESERVER WINE [ARGS...]

WINE [ARGS...] is the command that starts a Windows program.

Both steps together may take SECONDS (180 by default). Where they take
longer, as when a program still runs in the prefix, it exits 1, naming what
still runs there.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time


def prefix_processes(prefix):
    """What runs in `prefix`, a line each, read from /proc where there is
    one: each Wine process carries the prefix in its environment."""
    if not os.path.isdir("/proc/self"):
        return ["(no /proc to tell them by)"]
    mark = b"WINEPREFIX=" + os.fsencode(prefix)
    found = []
    for name in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % name, "rb") as file:
                if mark not in file.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % name, "rb") as file:
                command = file.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
        except OSError:
            continue  # gone meanwhile, or not ours to read
        if int(name) != os.getpid() and command:
            found.append("%s %s" % (name, command))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--limit", type=float, default=180)
    parser.add_argument("wineserver")
    parser.add_argument("wine", nargs="+")
    args = parser.parse_args()
    prefix = os.environ["WINEPREFIX"]
    deadline = time.monotonic() + args.limit
    steps = (("wineboot had not made it", args.wine + ["wineboot", "--init"]),
             ("its server had not ended", [args.wineserver, "-w"]))
    for unmet, command in steps:
        # What Wine prints goes through a file: the services that wineboot
        # starts inherit its output, and while a program keeps them going,
        # a pipe to ctest held by them would keep ctest waiting too.
        with tempfile.TemporaryFile() as printed:
            try:
                status = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=printed, stderr=subprocess.STDOUT,
                                        timeout=max(0, deadline - time.monotonic())).returncode
            except subprocess.TimeoutExpired:
                status = None
            printed.seek(0)
            sys.stderr.buffer.write(printed.read())
            sys.stderr.flush()
        if status is None:
            # Wine finds the prefix's server through TMPDIR too.
            print("the Wine prefix %s: %s after %d s. What runs in it:\n  %s\n"
                  "`%sWINEPREFIX=%s %s -k` ends it all."
                  % (prefix, unmet, args.limit, "\n  ".join(prefix_processes(prefix)) or "(nothing left)",
                     "TMPDIR=%s " % os.environ["TMPDIR"] if "TMPDIR" in os.environ else "", prefix,
                     args.wineserver), file=sys.stderr)
            return 1
        if status != 0:
            print("the Wine prefix %s: %s exited with %d" % (prefix, " ".join(command), status), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
