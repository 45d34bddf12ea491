"""How the check_*.py scripts end: every problem on standard error, or a
one-line summary of what was found sound, and the exit status for CTest."""

import sys


def finish(subject, problems, summary):
    for problem in problems:
        print("%s: %s" % (subject, problem), file=sys.stderr)
    if not problems:
        print("%s: %s" % (subject, summary))
    return 1 if problems else 0
