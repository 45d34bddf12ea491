"""Black-box checks of whole runs of the numbers_frequency executable.

Usage: whole_run_test.py [--check NAME] --line-end lf|crlf --pause fake|windows
                         [--runs N] [--pairs N] [--strace STRACE] [--messages-listed-in README_TXT]
                         [--read-errors-end-the-file] [--sanitized]
                         --seeded-draw HELPER
                         -- PROGRAM [ARGS...]
       whole_run_test.py --list

PROGRAM [ARGS...] is the command that starts the program, for instance the
native executable, or `wine numbers_frequency.exe` for the Windows build.
--seeded-draw names the helper that prints what the writer draws for the
seeds it reads; it is started as the program is, with its own name in place
of the program's last word.
--line-end is the line end the program writes in text mode.
--pause fake puts a `pause` command of our own first on PATH (for systems
whose command interpreter has none) and checks its output; --pause windows
expects the prompt of the Windows command interpreter's own `pause`, and
says that the program is the Windows build, run under Wine.
--runs says how many runs the check of plain runs makes: 20, or 5 under
Wine, by default.
--strace names the strace that stops a first run at its fifth write, until
the check lets it go on, so that a second run in the same folder overlaps
it (--pairs says in how many folders at once, each with its two runs: 8, or
2 under Wine, by default); that fails a run's system calls; and that shows
its writes. Without --strace the checks that need it are skipped.
--read-errors-end-the-file says that the C++ library's file stream takes a
read that failed or was interrupted for the end of the file.
--sanitized says that the program was built with the sanitizers, whose
runtime needs /proc and descriptors of its own.
--messages-listed-in names a README.txt whose list of messages must hold
every message that a run prints on standard error.
--check runs the one check test_NAME; without it, every check runs.
--list prints the name of every check, one a line, and nothing else.
The status is 0 when the checks passed, 77 when every one was skipped, and 1
when one failed. Where Python lacks what the checks need of the system
(sessions, process groups, a wait that does not reap, a selector over
pipes), it says what, and exits 77 without running any. Interrupted by
SIGINT, SIGTERM or SIGHUP, it ends every run it started, removes its
scratch folders, says how many of each it ended and removed, and dies of
the signal.
"""

import argparse
import collections
import contextlib
import functools
import math
import os
import re
import select
import selectors
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from check_windows_readme import is_listed, listed_messages

ARGS = None
# Whether the program is the Windows build, run under Wine.
UNDER_WINE = False
# The messages the README given with --messages-listed-in lists, read once.
LISTED_MESSAGES = None
# What a run whose every check was skipped exits with, as Automake's tests do.
SKIPPED_STATUS = 77
FAKE_PAUSE_OUTPUT = b"[pause]\n"
# Windows prints "Press any key to continue . . . ", Wine's cmd "...".
WINDOWS_PAUSE_PROMPT = re.compile(rb"Press any key to continue ?(\. ?){3}(\r\n)?")
HEADER = "NumberFreq."
PROGRAM_PREFIX = "numbers_frequency: "
# What Debian's wine prints, and nothing else, when the 64-bit program it
# hands on dies while Wine starts it: the program never ran, so that run is
# started again, a few times at most.
WINE_COULD_NOT_START = re.compile(rb"Application could not be started, or no application associated with the "
                                  rb"specified file\.\s*ShellExecuteEx failed: [^\r\n]*\s*")
WINE_STARTS = 3
# What Wine's loader logs, of its own accord, for a thread of Wine's that is
# starting or ending while it sets up a module's thread-local storage. It
# skips that thread, and the program runs on unaffected.
WINE_THREAD_NOISE = re.compile(rb"^[0-9a-fA-F]{4}:err:module:alloc_tls_slot NtQueryInformationThread failed\.\n",
                               re.MULTILINE)
# A first run stops after its fifth write to numbers.txt, until the test
# lets it go on.
STOPPED_AT_THE_FIFTH_WRITE = ("-e", "trace=write,pwrite64",
                              "-e", "inject=write,pwrite64:signal=SIGSTOP:when=5")
STOPPED = re.compile(r"^(\d+)\s+--- stopped by SIGSTOP ---$", re.MULTILINE)
# How long a run's standard output and error may stay open once its first
# process has ended. Natively, the pause and all else a run starts have
# ended by then, and only a process that the run left behind can hold them.
LEFT_BEHIND_GRACE = 10
# How far past a whole second a run is started, so that the clock the
# program seeds from has surely reached it.
PAST_THE_SECOND = 0.02
# What ends the harness before its checks are done: a key in the terminal
# (Ctrl+C), a kill, a terminal that closed; those of them the system has.
ENDING_SIGNALS = tuple(getattr(signal, name) for name in ("SIGINT", "SIGTERM", "SIGHUP") if hasattr(signal, name))
# What such an end must end and remove, as the checks' cleanups would have:
# the runs started and not yet reaped, and the scratch folders not yet
# removed.
UNFINISHED = set()
SCRATCH_FOLDERS = set()
# Whether an ending signal must wait, and the one that waits: while a run
# is started and listed, or ended and reaped, the end would find a run
# that is going but not listed, or one reaped whose number another process
# may have taken.
SIGNALS_HELD = {"holding": False, "held": None}


def what_the_system_lacks():
    """What the checks need of the system that this Python lacks: each run
    is a session of its own, whose group is ended, whose first process is
    waited for without being reaped, and whose output is read through a
    selector. The functions are looked for by name; the selector is tried
    on a pipe as the checks use it, registered and then selected, since
    Windows' select takes sockets alone and its selector's register asks
    the system nothing."""
    lacking = ["os." + name for name in ("setsid", "killpg", "waitid") if not hasattr(os, name)]
    reader, writer = os.pipe()
    try:
        with selectors.DefaultSelector() as selector:
            selector.register(reader, selectors.EVENT_READ)
            selector.select(timeout=0)
    except OSError:
        lacking.append("a selector that takes pipes")
    finally:
        os.close(reader)
        os.close(writer)
    return lacking


def without_wine_noise(stderr):
    """What a run wrote to standard error, less the lines that Wine writes
    there of its own accord and that say nothing of the program; every
    other line stays, Wine's other errors among them."""
    return WINE_THREAD_NOISE.sub(b"", stderr)


def expected_table(numbers, line_end):
    lines = [HEADER] + [
        "%5d%5d" % (number, 1 if number in numbers else 0) for number in range(1, 51)
    ]
    return "".join(line + line_end for line in lines).encode("ascii")


def sleep_into_next_second(after):
    """Sleeps until just past the next whole second of calendar time after
    `after`."""
    time.sleep(max(0.0, math.floor(after) + 1 + PAST_THE_SECOND - time.time()))


@contextlib.contextmanager
def signals_held():
    """Holds back an ending signal for the time of the `with` block, then
    acts on one that came meanwhile."""
    SIGNALS_HELD["holding"] = True
    try:
        yield
    finally:
        SIGNALS_HELD["holding"] = False
        # Cleared before it is acted on: the end reaps each run through this
        # hold again, which must not start the end anew.
        held, SIGNALS_HELD["held"] = SIGNALS_HELD["held"], None
        if held is not None:
            end_interrupted(held, None)


def end_interrupted(signum, frame):
    """Ends an interrupted harness as the checks' cleanups would have: every
    run still going, with every process of its group (a stopped run and
    the strace that holds it too), then every scratch folder. Then the
    harness dies of the signal, so that whoever started it, a shell or
    ctest, knows that it was interrupted. Wine's server and services, in
    sessions of their own, end as they do after any run."""
    if SIGNALS_HELD["holding"]:
        SIGNALS_HELD["held"] = signum
        return
    for each in ENDING_SIGNALS:
        signal.signal(each, signal.SIG_IGN)
    # No wait was under way when the signal came: reap() holds it back.
    programs, scratch_folders = list(UNFINISHED), list(SCRATCH_FOLDERS)
    # A run whose first process ended by itself is only reaped, its group
    # ended all the same.
    running = sum(not has_ended(program) for program in programs)
    for program in programs:
        reap(program)
    for scratch in scratch_folders:
        remove_scratch(scratch)
    try:
        print("interrupted by %s: ended %s, reaped %s that had ended already, removed %s"
              % (signal.Signals(signum).name, counted(running, "run"), counted(len(programs) - running, "run"),
                 counted(len(scratch_folders), "scratch folder")), file=sys.stderr, flush=True)
    except OSError:
        pass  # whoever read standard error has gone
    signal.signal(signum, signal.SIG_DFL)
    os.kill(os.getpid(), signum)


def counted(count, thing):
    """`count` things, in words: "1 run", "2 runs"."""
    return "%d %s%s" % (count, thing, "" if count == 1 else "s")


def end_on_ending_signals():
    """Has each ending signal end the harness through end_interrupted,
    but for one that it was started to ignore, as nohup does SIGHUP."""
    for each in ENDING_SIGNALS:
        if signal.getsignal(each) != signal.SIG_IGN:
            signal.signal(each, end_interrupted)


def remove_scratch(scratch):
    """Removes a scratch folder: a few times, should a process that was
    being killed still add to it."""
    for attempt in range(50):
        try:
            shutil.rmtree(scratch)
            break
        except FileNotFoundError:
            break
        except OSError:
            if attempt == 49:
                raise
            time.sleep(0.1)
    SCRATCH_FOLDERS.discard(scratch)


def reap(program):
    """Ends every process of a run's group, then reaps its first process:
    until it is reaped, no other process can take the group's number."""
    with signals_held():
        end_group(program)
        program.wait()
        UNFINISHED.discard(program)


def has_ended(program):
    """Whether a started run's first process has ended, leaving it to be
    waited for: until it is, no other process can take its number, nor
    that of the group it leads."""
    return os.waitid(os.P_PID, program.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None


def end_group(program):
    """Kills what is left of a run: every process of the group it was
    started in."""
    try:
        os.killpg(program.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def stopped_in(log):
    """The process that a log of strace's says has stopped, or None."""
    stopped = STOPPED.search(read_bytes(log).decode("utf-8", "replace"))
    return int(stopped.group(1)) if stopped else None


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def file_time(folder):
    return os.stat(os.path.join(folder, "numbers.txt")).st_mtime


def pause_reads(log):
    return re.findall(r"^read (.*)$", read_bytes(log).decode("ascii"), re.MULTILINE)


def linux_only(why):
    """Skips a check of the Windows program, saying why it cannot be made
    there."""
    def decorate(check):
        @functools.wraps(check)
        def checked(self):
            if UNDER_WINE:
                self.skipTest("Linux only: " + why)
            check(self)
        return checked
    return decorate


class Run:
    """One run of the program in a fresh working folder."""

    def __init__(self, folder, status, stdout, stderr, pause_log):
        self.folder = folder
        self.status, self.stdout, self.stderr = status, stdout, stderr
        self._pause_log = pause_log

    @property
    def numbers_file(self):
        return read_bytes(os.path.join(self.folder, "numbers.txt"))

    def pause_ran(self):
        return read_bytes(self._pause_log).count(b"ran\n")

    def pause_reads(self):
        """What each read of the stand-in pause got: "a key", "the end of
        input", "an error", or "a closed standard input"."""
        return pause_reads(self._pause_log)


class WholeRun(unittest.TestCase):
    def setUp(self):
        self.line_end = "\r\n" if ARGS.line_end == "crlf" else "\n"
        with signals_held():
            self.scratch = tempfile.mkdtemp(prefix="numbers_frequency_run_")
            SCRATCH_FOLDERS.add(self.scratch)
        self.addCleanup(remove_scratch, self.scratch)
        self.folder = os.path.join(self.scratch, "work")
        os.mkdir(self.folder)
        self.tools = os.path.join(self.scratch, "tools")
        os.mkdir(self.tools)
        self.pause_log = os.path.join(self.scratch, "pause.log")
        self.forget_pauses()
        if ARGS.pause == "fake":
            fake = os.path.join(self.tools, "pause")
            with open(fake, "w") as script:
                # Like the real one it waits for a key, here one byte of
                # standard input, and its log says what the read got: dd
                # exits 0 for a byte and for the end of input alike, and
                # only the byte comes out. A closed standard input is told
                # before the read: the read's own pipe would take its
                # number, and dd would wait on itself for good. Its
                # complaint about a full standard output is not the
                # program's.
                # A file-size limit put on the program is lifted, so that
                # the log still shows the pause, and a limit of descriptors
                # raised for the redirections. It is bash's: dash cannot
                # even open its script where such a limit leaves it no
                # descriptor from 10 on.
                script.write("#!/usr/bin/env bash\nulimit -n 64\nulimit -f unlimited 2>/dev/null\necho ran >> '%s'\n"
                             "printf '[pause]\\n' 2>/dev/null\n"
                             "if ! { true 3<&0; } 2>/dev/null; then\n"
                             "    echo 'read a closed standard input' >> '%s'; exit\nfi\n"
                             "got=$(dd bs=1 count=1 2>/dev/null; echo \"/$?\")\n"
                             "case $got in /0) echo 'read the end of input';; */0) echo 'read a key';; "
                             "*) echo 'read an error';; esac >> '%s'\n" % ((self.pause_log,) * 3))
            os.chmod(fake, os.stat(fake).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)

    def assert_printed(self, stdout, table):
        """Checks that standard output is `table`, then what pause printed."""
        self.assertEqual(stdout[: len(table)], table)
        after = stdout[len(table):]
        if ARGS.pause == "fake":
            self.assertEqual(after, FAKE_PAUSE_OUTPUT)
        else:
            self.assertIsNotNone(WINDOWS_PAUSE_PROMPT.fullmatch(after), after)

    def environment(self, path=None):
        """The environment a run gets: this one, with PATH set to `path`,
        or else with the stand-in pause first on it."""
        env = dict(os.environ)
        if path is not None:
            env["PATH"] = path
        elif ARGS.pause == "fake":
            env["PATH"] = self.tools + os.pathsep + env.get("PATH", "")
        return env

    def forget_pauses(self):
        """Starts the pause log afresh, for the next run's pause alone."""
        open(self.pause_log, "wb").close()

    def start(self, command=None, folder=None, env=None, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
              stderr=subprocess.PIPE, before=None):
        """Starts the program, or `command`, in `folder` (the test's own by
        default); `before` is called in the new process first. The run is a
        session of its own, whose every process the test ends, should it
        end first: the pause and whatever else the run started, but not
        Wine's server and its services, which make sessions of their own.
        So does the harness, should it be interrupted."""
        with signals_held():
            program = subprocess.Popen(command or ARGS.program, cwd=folder or self.folder,
                                       env=env or self.environment(), stdin=stdin, stdout=stdout, stderr=stderr,
                                       preexec_fn=before, start_new_session=True)
            UNFINISHED.add(program)
        self.addCleanup(self.end_unfinished, program)
        return program

    @staticmethod
    def end_unfinished(program):
        """Ends a run that the test did not wait for, and every process of
        its group."""
        if program.returncode is None:
            reap(program)

    def finish(self, program, timeout=120, input=None):
        """Waits for a started run, given `input` if its standard input is a
        pipe: its status, standard output and standard error. Whatever of
        the run outlives its first process is ended before that process is
        reaped."""
        deadline = time.monotonic() + timeout
        printed = {stream: bytearray() for stream in (program.stdout, program.stderr) if stream}
        unsent = memoryview(input or b"")
        with selectors.DefaultSelector() as selector:
            for stream in printed:
                selector.register(stream, selectors.EVENT_READ)
            if program.stdin and unsent:
                selector.register(program.stdin, selectors.EVENT_WRITE)
            elif program.stdin:
                program.stdin.close()
            ended_at = None
            while selector.get_map() or ended_at is None:
                for key, _ in selector.select(0.1):
                    if key.fileobj is program.stdin:
                        try:
                            unsent = unsent[os.write(key.fd, unsent[:select.PIPE_BUF]):]
                        except BrokenPipeError:
                            unsent = unsent[:0]
                        done = not unsent
                    else:
                        data = os.read(key.fd, 65536)
                        printed[key.fileobj] += data
                        done = not data
                    if done:
                        selector.unregister(key.fileobj)
                        key.fileobj.close()
                now = time.monotonic()
                if ended_at is None and has_ended(program):
                    ended_at = now
                    if program.stdin and not program.stdin.closed:  # what it did not read, nothing will
                        selector.unregister(program.stdin)
                        program.stdin.close()
                # Under Wine, the server that a run started holds that run's
                # standard error for as long as other runs keep it going.
                if ended_at is not None and not UNDER_WINE and now - ended_at > LEFT_BEHIND_GRACE:
                    self.fail("the run's first process ended, but %d s on its standard output or error is still "
                              "held open, by a process that the run left behind" % LEFT_BEHIND_GRACE)
                if now > deadline:
                    self.fail("the run had not ended after %d s%s" % (
                        timeout, ": its first process had, but its standard output or error was still held open"
                        if ended_at is not None else ""))
        reap(program)
        return (program.returncode, bytes(printed[program.stdout]) if program.stdout else None,
                self.errors_of(bytes(printed[program.stderr]) if program.stderr else None))

    def errors_of(self, stderr):
        """What a run wrote to standard error, as every check holds it: under
        Wine, less what Wine writes there of its own accord. Where a README's
        list of messages is given, each message must stand in it."""
        if UNDER_WINE and isinstance(stderr, bytes):
            stderr = without_wine_noise(stderr)
        self.assert_listed(stderr)
        return stderr

    def run_program(self, command=None, folder=None, env=None, input=None, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, timeout=120, file_size_limit=None, before=None):
        """Runs the program, or `command`, to its end, in `folder` (the
        test's own by default), with `input` as its standard input if
        given; `before` is called in the new process first. A run that Wine
        could not start is started again."""
        self.forget_pauses()
        limit = before
        if file_size_limit is not None:
            import resource  # POSIX only, as the limit is

            def limit_file_size():
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit,
                                                           resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
                if before:
                    before()
            limit = limit_file_size
        stdin = subprocess.DEVNULL if input is None else subprocess.PIPE
        for _ in range(WINE_STARTS):
            program = self.start(command, folder=folder, env=env, stdin=stdin, stdout=stdout, stderr=stderr,
                                 before=limit)
            ended = self.finish(program, timeout=timeout, input=input)
            if not self.never_started(*ended):
                break
        return Run(folder or self.folder, *ended, self.pause_log)

    @staticmethod
    def never_started(status, stdout, stderr):
        """True of a run that Wine could not start: its launcher said so, and
        the program printed nothing, not even a word to standard error."""
        return (UNDER_WINE and status == 1 and isinstance(stdout, bytes)
                and WINE_COULD_NOT_START.fullmatch(stdout) is not None and not stderr)

    def traced(self, path, *options, log=os.devnull):
        """The command that runs the program under strace, watching the
        system calls on `path` alone (a file that exists when strace
        starts), and the environment to run it in."""
        if not ARGS.strace:
            self.skipTest("needs strace")
        env = self.environment()
        # LeakSanitizer cannot work under ptrace; the other checks stay on.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        command = [ARGS.strace, "-f", "--quiet=attach,exit,personality,path-resolution", "-s", "256", "-o", log,
                   "-P", path] + list(options)
        return command + list(ARGS.program), env

    def start_traced(self, folder, *strace_options, log=os.devnull):
        """Starts a run in `folder` under strace with `strace_options`,
        watching the folder's numbers.txt."""
        command, env = self.traced(os.path.join(folder, "numbers.txt"), *strace_options, log=log)
        return self.start(command, folder=folder, env=env)

    def run_traced(self, path, *options, log=os.devnull, stdout=subprocess.PIPE, stderr=subprocess.PIPE):
        command, env = self.traced(path, *options, log=log)
        return self.run_program(command=command, env=env, stdout=stdout, stderr=stderr)

    def writes_of_program(self, log):
        """What the program itself (the first process that wrote) wrote, one
        item a write, from a log of strace's -xx; under Wine, less the writes
        of what Wine writes of its own accord."""
        writes = []
        with open(log) as file:
            for line in file:
                written = re.match(r'(\d+)\s+p?write(?:64)?\(\d+, "((?:\\x[0-9a-f]{2})*)"', line)
                if written:
                    data = bytes.fromhex(written.group(2).replace("\\x", ""))
                    if not UNDER_WINE or without_wine_noise(data):
                        writes.append((written.group(1), data))
        self.assertTrue(writes, "strace saw no write")
        return [data for pid, data in writes if pid == writes[0][0]]

    def assert_failed_with(self, run, message):
        """A failed run: status 1, the one message (a regular expression for
        what follows the program's name), no table, and the pause."""
        self.assertEqual(run.status, 1, run.stderr)
        self.assertRegex(run.stderr.decode("ascii"),
                         r"\Anumbers_frequency: " + message + re.escape(self.line_end) + r"\Z")
        self.assert_printed(run.stdout, b"")
        if ARGS.pause == "fake":
            self.assertEqual(run.pause_ran(), 1)

    def run_held(self, strace_options, change, timeout=120):
        """Runs the program under strace with `strace_options`, which stop it
        somewhere; once strace's log says it has stopped, calls `change()`
        and lets it go on. Returns the run and the whole log."""
        path = os.path.join(self.folder, "numbers.txt")
        log = os.path.join(self.scratch, "strace.log")
        if not os.path.exists(path):
            open(path, "wb").close()  # strace follows a path only if it exists when strace starts

        def start():
            open(log, "wb").close()  # strace writes it only once it has started
            self.forget_pauses()
            return self.start_traced(self.folder, *strace_options, log=log)
        program = self.start_until(start, lambda: stopped_in(log), "stopped")
        change()
        os.kill(stopped_in(log), signal.SIGCONT)
        return Run(self.folder, *self.finish(program, timeout=timeout), self.pause_log), read_bytes(log)

    def wait_for(self, program, there, what, timeout=120):
        """Waits until there() is true: True then, or False if the run's
        first process ended before. Without there(), waits for that end."""
        deadline = time.monotonic() + timeout
        while not (there and there()):
            if has_ended(program):
                return False
            if time.monotonic() > deadline:
                self.fail("waited %d s for a run to have %s" % (timeout, what))
            time.sleep(0.01)
        return True

    def start_until(self, start, there, what, printed=None, timeout=120):
        """Starts a run with start(), and returns it once there() is true.
        A run that Wine could not start is started again, as run_program
        does; one that ends before it has `what` fails the check.
        `printed` reads what a run printed whose standard output is no
        pipe."""
        for _ in range(WINE_STARTS):
            program = start()
            if self.wait_for(program, there, what, timeout=timeout):
                return program
            status, stdout, stderr = self.finish(program)
            if printed:
                stdout = printed()
            if not self.never_started(status, stdout, stderr):
                self.fail("the run ended, with status %d, before it had %s: standard output %r, standard error %r"
                          % (status, what, stdout, stderr))
        self.fail("Wine could not start the program, %d times" % WINE_STARTS)

    def assert_listed(self, stderr):
        """Where a README's list of messages is given, each message in
        `stderr` must stand in it, so that a user can look it up."""
        if LISTED_MESSAGES is None or not isinstance(stderr, bytes):
            return
        for line in stderr.decode("ascii", "replace").splitlines():
            if line.startswith(PROGRAM_PREFIX):
                self.assertTrue(is_listed(line[len(PROGRAM_PREFIX):], LISTED_MESSAGES),
                                "%s does not list the message %r"
                                % (ARGS.messages_listed_in, line))

    def assert_sound_end(self, status, stdout, stderr):
        """A run either printed a true table of ten distinct numbers and
        succeeded, or explained its failure in one line and printed none."""
        if status == 0:
            self.assertEqual(stderr, b"")
            row_of = {number: ("%5d%5d%s" % (number, 1, self.line_end)).encode("ascii")
                      for number in range(1, 51)}
            numbers = [number for number in range(1, 51) if row_of[number] in stdout]
            self.assertEqual(len(numbers), 10, stdout)
            self.assert_printed(stdout, expected_table(numbers, self.line_end))
        else:
            self.assertEqual(status, 1, stderr)
            self.assertRegex(stderr.decode("ascii"),
                             r"\Anumbers_frequency: [^\r\n]+" + re.escape(self.line_end) + r"\Z")
            self.assert_printed(stdout, b"")

    def pause_prompt_in(self, printed):
        """True once `printed` ends in what the pause prints before it
        waits."""
        if ARGS.pause == "fake":
            return printed.endswith(FAKE_PAUSE_OUTPUT)
        return WINDOWS_PAUSE_PROMPT.search(printed) is not None

    def numbers_in_part(self, content):
        """The numbers of the whole lines of a numbers.txt that was cut short,
        failing the test on anything else in it."""
        line_end = self.line_end.encode("ascii")
        self.assertTrue(content.endswith(line_end), content)
        lines = content[: -len(line_end)].split(line_end)
        for line in lines:
            self.assertRegex(line, rb"^[1-9][0-9]?$", content)
        return [int(line) for line in lines]

    def numbers_in(self, content):
        """The numbers of a well-formed numbers.txt, failing the test
        otherwise."""
        numbers = self.numbers_in_part(content)
        self.assertEqual(len(numbers), 10, content)
        self.assertEqual(len(set(numbers)), 10, content)
        self.assertTrue(all(1 <= number <= 50 for number in numbers), content)
        return numbers

    def assert_complete_run(self, run):
        # How far a failed run got shows in the end of what it printed.
        self.assertEqual(run.status, 0, "standard error %r, standard output ending %r"
                         % (run.stderr, run.stdout[-200:]))
        numbers = self.numbers_in(run.numbers_file)
        self.assert_printed(run.stdout, expected_table(numbers, self.line_end))
        return numbers

    def test_runs_print_the_table_of_their_file_then_pause(self):
        for _ in range(ARGS.runs):
            run = self.run_program()
            self.assert_complete_run(run)
            self.assertEqual(run.stderr, b"")
            if ARGS.pause == "fake":
                self.assertEqual(run.pause_ran(), 1)

    def test_an_earlier_file_is_replaced_whole(self):
        line_end = self.line_end.encode("ascii")
        earlier_files = [b"", b"7", b"99" + line_end, (b"13" + line_end) * 50000]
        for earlier in earlier_files:
            with open(os.path.join(self.folder, "numbers.txt"), "wb") as file:
                file.write(earlier)
            self.assert_complete_run(self.run_program())

    def test_a_folder_named_with_spaces_and_non_ascii_letters_holds_the_file(self):
        self.folder = os.path.join(self.scratch, "Zahlen \u00dcbung")
        os.mkdir(self.folder)
        run = self.run_program()
        self.assert_complete_run(run)
        self.assertEqual(os.listdir(self.folder), ["numbers.txt"])

    def test_the_pause_waits_for_a_key_and_one_key_ends_the_run(self):
        printed_to = os.path.join(self.scratch, "stdout")

        def start():
            with open(printed_to, "wb") as stdout:
                return self.start(stdin=subprocess.PIPE, stdout=stdout)
        program = self.start_until(start, lambda: self.pause_prompt_in(read_bytes(printed_to)),
                                   "printed the pause's prompt", printed=lambda: read_bytes(printed_to), timeout=60)
        time.sleep(1)
        self.assertFalse(has_ended(program), "the pause did not wait for a key")

        program.stdin.write(b"x")
        program.stdin.flush()
        # The key alone ends the run: its standard input stays open until then.
        self.wait_for(program, None, "ended after one key", timeout=30)
        status, _, stderr = self.finish(program)
        self.assertEqual((status, stderr), (0, b""))
        numbers = self.numbers_in(read_bytes(os.path.join(self.folder, "numbers.txt")))
        self.assert_printed(read_bytes(printed_to), expected_table(numbers, self.line_end))
        if ARGS.pause == "fake":
            self.assertEqual(pause_reads(self.pause_log), ["a key"])

    def test_two_runs_writing_one_file_at_once_never_print_a_wrong_table(self):
        # In each of several folders side by side, a first run is stopped
        # after its fifth write. A second run, started in the next second of
        # the clock so that it draws other numbers, writes the same file anew
        # and reads it back; then the first goes on writing over what the
        # second wrote, and reads back lines of both.
        if not ARGS.strace:
            self.skipTest("needs strace")
        folders = [os.path.join(self.scratch, "pair%d" % pair) for pair in range(ARGS.pairs)]
        for folder in folders:
            os.mkdir(folder)
        logs = [os.path.join(self.scratch, "first%d.log" % pair) for pair in range(ARGS.pairs)]
        rounds, missed = 0, []
        while rounds < 3:
            # A first run that ends before it is stopped, as one under a
            # busy Wine has been seen to, leaves nothing to overlap, so that
            # round is tried again.
            self.assertLess(len(missed), 5, "first runs kept ending before they stopped: %r" % missed)
            firsts = []
            for folder, log in zip(folders, logs):
                open(os.path.join(folder, "numbers.txt"), "wb").close()
                open(log, "wb").close()
                firsts.append(self.start_traced(folder, *STOPPED_AT_THE_FIFTH_WRITE, log=log))
            stopped = [self.stopped_process(first, log) for first, log in zip(firsts, logs)]
            if None in stopped:
                for process in stopped:
                    if process is not None:
                        os.kill(process, signal.SIGCONT)
                missed.append([self.finish(first) for first in firsts])
                continue
            for folder in folders:
                written = read_bytes(os.path.join(folder, "numbers.txt"))
                self.assertLess(written.count(self.line_end.encode("ascii")), 10,
                                "a first run had written its whole file before it stopped")
            sleep_into_next_second(max(file_time(folder) for folder in folders))
            for folder in folders:
                latecomer = self.run_program(folder=folder)
                self.assert_sound_end(latecomer.status, latecomer.stdout, latecomer.stderr)
            # All go on before any is waited for: under Wine, one strace also
            # follows the wineserver that every run of the round shares.
            for process in stopped:
                os.kill(process, signal.SIGCONT)
            for first in firsts:
                self.assert_sound_end(*self.finish(first))
            rounds += 1

    def stopped_process(self, program, log):
        """The process that strace's log says has stopped, once it has; None
        if the run ended first. Should the test fail while it is stopped,
        the end of its run's group ends it too: under Wine it would hold up
        every later run."""
        if self.wait_for(program, lambda: stopped_in(log), "stopped"):
            return stopped_in(log)
        return None

    def run_and_its_seconds(self):
        """A run's numbers, and the seconds of calendar time it ran in, one of
        which it took its seed from."""
        started = math.floor(time.time())
        numbers = self.assert_complete_run(self.run_program())
        return numbers, range(started, math.floor(time.time()) + 1)

    def seeded_draws(self, seconds):
        """The numbers the writer draws when seeded in each of `seconds`,
        drawn the way the program is run (under its emulator, if any)."""
        folder = tempfile.mkdtemp(prefix="draws", dir=self.scratch)
        lines = "".join("%d\n" % second for second in seconds)
        drawn = self.run_program(command=list(ARGS.program[:-1]) + [ARGS.seeded_draw], folder=folder,
                                 input=lines.encode("ascii"))
        self.assertEqual(drawn.status, 0, drawn.stderr)
        return [[int(number) for number in line.split()] for line in drawn.stdout.splitlines()]

    def test_the_clock_seeds_each_run(self):
        # However long a busy machine takes to start it, a run draws what
        # the generator gives for a second it ran in, and so the same as any
        # run seeded in that second; a later second draws anew. Each run
        # starts just past a whole second: the clock the program reads may
        # lag the precise one by a tick of the kernel's.
        sleep_into_next_second(time.time())
        earlier, earlier_seconds = self.run_and_its_seconds()
        sleep_into_next_second(time.time())
        later, later_seconds = self.run_and_its_seconds()
        self.assertNotEqual(earlier, later, "runs in different seconds drew the same numbers")
        for numbers, seconds in ((earlier, earlier_seconds), (later, later_seconds)):
            draws = self.seeded_draws(seconds)
            self.assertEqual(len(draws), len(seconds))
            self.assertIn(numbers, draws, "a run drew what no second it ran in seeds")

    @linux_only("the Windows command interpreter has pause built in")
    def test_a_missing_pause_command_is_ignored(self):
        folders = ["/usr/bin", "/bin"]
        found = [os.path.join(folder, "pause") for folder in folders if os.path.exists(os.path.join(folder, "pause"))]
        if found:
            self.skipTest("needs a PATH without pause, but %s is there" % found[0])
        run = self.run_program(env=self.environment(path=os.pathsep.join(folders)))
        self.assertEqual(run.status, 0, run.stderr)
        numbers = self.numbers_in(run.numbers_file)
        self.assertEqual(run.stdout, expected_table(numbers, self.line_end))

    def test_a_numbers_txt_that_is_no_regular_file_is_left_as_it_was(self):
        # A folder in the file's place would stop the write even for root; a
        # FIFO would hold the writer forever, or with a reader take the
        # numbers away; a socket or a device stores nothing either. Windows
        # folders hold only the first of these.
        path = os.path.join(self.folder, "numbers.txt")

        def folder():
            os.mkdir(path)

        def fifo():
            os.mkfifo(path)

        def fifo_with_a_waiting_reader():
            # The reader waits in its open for a writer, which the run must
            # not be. Should it come late to its open, the check could only
            # pass where it should not, never fail where it should not.
            os.mkfifo(path)
            opened = []
            reader = threading.Thread(target=lambda: opened.append(os.open(path, os.O_RDONLY)), daemon=True)
            reader.start()
            time.sleep(0.3)

            def still_waits():
                self.assertTrue(reader.is_alive(), "the run opened the FIFO that a reader waited on")
                os.close(os.open(path, os.O_WRONLY))
                reader.join(30)
                os.close(opened[0])
            return still_waits

        def link_to_a_fifo():
            os.mkfifo(os.path.join(self.folder, "elsewhere"))
            os.symlink("elsewhere", path)

        def link_to_a_device():
            os.symlink(os.devnull, path)

        def socket_file():
            listener = socket.socket(socket.AF_UNIX)
            self.addCleanup(listener.close)
            listener.bind(path)

        makers = [folder]
        if not UNDER_WINE:
            makers += [fifo, fifo_with_a_waiting_reader, link_to_a_fifo, link_to_a_device, socket_file]
        for make in makers:
            with self.subTest(make.__name__):
                for name in os.listdir(self.folder):
                    left = os.path.join(self.folder, name)
                    (os.rmdir if os.path.isdir(left) and not os.path.islink(left) else os.remove)(left)
                check_after = make()
                before = os.lstat(path)
                run = self.run_program(timeout=30)
                self.assert_failed_with(run, re.escape("cannot write numbers.txt: not a regular file"))
                after = os.lstat(path)
                self.assertEqual((after.st_mode, after.st_ino), (before.st_mode, before.st_ino))
                if check_after:
                    check_after()

    @linux_only("Windows programs do not see Linux's symbolic links as such")
    def test_a_link_to_a_regular_file_is_followed(self):
        os.symlink("elsewhere.txt", os.path.join(self.folder, "numbers.txt"))
        for _ in range(2):  # once to create the file it names, once to replace it
            run = self.run_program()
            self.assert_complete_run(run)
            self.assertTrue(os.path.islink(os.path.join(self.folder, "numbers.txt")))
            self.assertEqual(read_bytes(os.path.join(self.folder, "elsewhere.txt")), run.numbers_file)

    def test_a_failure_message_reaches_standard_error_in_one_write(self):
        # Runs that share standard error then never tear each other's lines.
        os.mkdir(os.path.join(self.folder, "numbers.txt"))
        printed_to = os.path.join(self.scratch, "stderr")
        log = os.path.join(self.scratch, "strace.log")
        with open(printed_to, "wb") as stderr:
            run = self.run_traced(printed_to, "-xx", "-e", "trace=write,pwrite64", log=log, stderr=stderr)
        message = ("numbers_frequency: cannot write numbers.txt: not a regular file" + self.line_end).encode("ascii")
        self.assertEqual(run.status, 1)
        self.assertEqual(self.errors_of(read_bytes(printed_to)), message)
        self.assertEqual(self.writes_of_program(log), [message])

    @linux_only("Windows has no file-size limit")
    def test_a_file_size_limit_fails_the_run_like_a_full_disk(self):
        # The limit is no signal that ends the run unexplained: the write
        # that passes it fails, and is reported.
        run = self.run_program(file_size_limit=0)
        self.assert_failed_with(run, re.escape("cannot write numbers.txt: File too large"))
        self.assertEqual(run.numbers_file, b"")

    def test_a_failing_system_call_on_the_file_fails_the_run_with_its_reason(self):
        # The file's last bytes may reach the disk only as it is closed, so a
        # close that fails has lost them; after failed writes the message
        # gives the write's reason, not the close's. A read that fails after
        # a good open is no short file, except to a library that takes it for
        # the end of the file, where it still fails the run; msvcrt gives
        # EINVAL for a failed read it has no errno of its own for. Wine's
        # CloseHandle ignores what closing the file returns, and its server
        # looks at the file.
        if not ARGS.strace:
            self.skipTest("needs strace")
        # A look at the name that fails gives its own reason, not one of no
        # regular file, and nothing is opened: what was there stays. So does
        # the file whose open for writing is refused once the look found it.
        # A look and an open are matched by the name they are given.
        Case = collections.namedtuple("Case", "name strace_options message windows_message left_as_it_was")
        cases = [
            Case("a failing close", ("-e", "trace=close", "-e", "inject=close:error=EIO"),
                 "cannot write numbers.txt: Input/output error", windows_message=None, left_as_it_was=False),
            Case("a failing look at the name",
                 ("-P", "numbers.txt", "-e", "trace=%%stat", "-e", "inject=%%stat:error=EIO"),
                 "cannot write numbers.txt: Input/output error", windows_message=None, left_as_it_was=True),
            Case("a refused open for writing, after a look that succeeded",
                 ("-P", "numbers.txt", "-e", "trace=open,openat", "-e", "inject=open,openat:error=EACCES:when=1"),
                 "cannot write numbers.txt: Permission denied", windows_message=None, left_as_it_was=True),
            Case("failing writes, then a failing close",
                 ("-e", "trace=write,close", "-e", "inject=write:error=ENOSPC", "-e", "inject=close:error=EIO"),
                 "cannot write numbers.txt: No space left on device", windows_message=None, left_as_it_was=False),
            Case("a failing first read", ("-e", "trace=read", "-e", "inject=read:error=EIO:when=1"),
                 "numbers.txt: number 1 of 10 is missing or not a whole number" if ARGS.read_errors_end_the_file
                 else "cannot read numbers.txt: Input/output error",
                 windows_message="cannot read numbers.txt: Invalid argument", left_as_it_was=False),
        ]
        path = os.path.join(self.folder, "numbers.txt")
        earlier = b"earlier" + self.line_end.encode("ascii")
        for case in cases:
            with self.subTest(case.name):
                message = case.message
                if UNDER_WINE:
                    if case.windows_message is None:
                        continue
                    message = case.windows_message
                with open(path, "wb") as file:
                    file.write(earlier)
                run = self.run_traced(path, *case.strace_options)
                self.assert_failed_with(run, re.escape(message))
                if case.left_as_it_was:
                    self.assertEqual(run.numbers_file, earlier)

    @linux_only("the Windows C runtime writes each line out as it ends, flushed or not, so only the unit "
                "test can see the flushes there")
    def test_each_line_reaches_standard_output_as_it_ends(self):
        # One write of the program's own for each line, header alone first,
        # also when standard output is a file.
        printed_to = os.path.join(self.scratch, "stdout")
        log = os.path.join(self.scratch, "strace.log")
        with open(printed_to, "wb") as stdout:
            run = self.run_traced(printed_to, "-xx", "-e", "trace=write,pwrite64", log=log, stdout=stdout)
        self.assertEqual(run.status, 0, run.stderr)
        table = expected_table(self.numbers_in(run.numbers_file), self.line_end)
        self.assert_printed(read_bytes(printed_to), table)
        lines = [line + self.line_end.encode("ascii") for line in table.split(self.line_end.encode("ascii"))[:-1]]
        self.assertEqual(self.writes_of_program(log), lines)

    def test_an_interrupted_read_is_read_again(self):
        # The file is cut to nine numbers, alone or followed by text, while
        # the counter is stopped: at its first read, which is then
        # interrupted, or at its open, after which the read that finds the
        # end is interrupted. Either read is made again, and the message is
        # about the tenth number, not the interruption. libc++ takes an
        # interrupted first read for the end of the file and does not make
        # it again, so it finds no number at all.
        if not ARGS.strace:
            self.skipTest("needs strace")
        path = os.path.join(self.folder, "numbers.txt")
        nine = "".join("%d%s" % (number, self.line_end) for number in range(1, 10))

        # `interrupted` counts the reads of numbers.txt up to the
        # interrupted one; the first open of the file is the writer's.
        Hold = collections.namedtuple("Hold", "name strace_options interrupted retried tenths")
        holds = [Hold("the first read",
                      ("-e", "trace=read", "-e", "inject=read:error=EINTR:signal=SIGSTOP:when=1"),
                      interrupted=1, retried=not ARGS.read_errors_end_the_file, tenths=["", "ten" + self.line_end])]
        if not UNDER_WINE:  # Wine's server opens the file
            holds.append(Hold("the read at the end",
                              ("-P", "numbers.txt", "-e", "trace=open,openat,read",
                               "-e", "inject=open,openat:signal=SIGSTOP:when=2",
                               "-e", "inject=read:error=EINTR:when=2"),
                              interrupted=2, retried=True, tenths=[""]))
        for hold in holds:
            for tenth in hold.tenths:
                with self.subTest(hold.name, tenth=tenth):
                    content = (nine + tenth).encode("ascii")

                    def cut():
                        self.numbers_in(read_bytes(path))  # the writer is done
                        with open(path, "r+b") as file:
                            file.write(content)
                            file.truncate()

                    run, log = self.run_held(hold.strace_options, cut)
                    reads = re.findall(rb"^\d+ +read\(.*$", log, re.MULTILINE)
                    if hold.retried:
                        self.assertGreater(len(reads), hold.interrupted, log)
                    else:
                        self.assertEqual(len(reads), hold.interrupted,
                                         "the interrupted read was made again: %r" % log)
                    self.assertRegex(reads[hold.interrupted - 1], rb"= -1 EINTR .*\(INJECTED\)",
                                     "the read was not interrupted")
                    if hold.retried:
                        self.assertIn(b'"' + content.replace(b"\r", b"\\r").replace(b"\n", b"\\n") + b'"',
                                      b"".join(reads), "no read saw the cut file")
                    self.assert_failed_with(run, re.escape("numbers.txt: number %d of 10 is missing or not a whole "
                                                           "number" % (10 if hold.retried else 1)))

    def test_a_standard_output_that_cannot_be_written_fails_the_run_after_pausing(self):
        # A full device, and a file past a file-size limit, which keeps what
        # fitted. The Windows pause prints its prompt to the same standard
        # output, so there is nothing to see of it there.
        printed_to = os.path.join(self.scratch, "stdout")
        cases = [("/dev/full", None, "No space left on device"), (printed_to, 300, "File too large")]
        for output, limit, reason in cases:
            with self.subTest(output=output, limit=limit):
                if not os.path.exists(output) and limit is None:
                    self.skipTest("Linux only: needs /dev/full, a device that is always full")
                if limit is not None and UNDER_WINE:
                    continue  # Windows has no file-size limit
                with open(output, "wb") as stdout:
                    run = self.run_program(stdout=stdout, file_size_limit=limit)
                self.assertEqual(run.status, 1, run.stderr)
                self.assertEqual(run.stderr, ("numbers_frequency: cannot write standard output: " + reason
                                              + self.line_end).encode("ascii"))
                table = expected_table(self.numbers_in(run.numbers_file), self.line_end)
                if limit is not None:
                    self.assertGreater(len(table), limit)
                    self.assert_printed(read_bytes(output), table[:limit])
                if ARGS.pause == "fake":
                    self.assertEqual(run.pause_ran(), 1)

    @linux_only("standard handles are no numbered descriptors that a file can take; what Wine opens the file "
                "as is Wine's own")
    def test_closed_standard_descriptors_never_become_the_file(self):
        # Each standard descriptor closed at the start is put on the null
        # device, the wrong way round, so that numbers.txt never takes its
        # number: every open of the file, as strace sees it, gives a
        # descriptor from 3 on, and what is meant for a closed descriptor
        # fails, and is said where that can be seen. The pause's read of a
        # closed standard input fails rather than finding an end of input.
        # With standard output and error closed, a write of numbers.txt is
        # failed, so that a message would go into the file.
        no_table = "numbers_frequency: cannot write standard output: Bad file descriptor" + self.line_end
        Case = collections.namedtuple("Case", "closing failed_write status message")
        cases = [
            Case("<&-", failed_write=None, status=0, message=""),
            Case("<&- >&-", failed_write=None, status=1, message=no_table),
            Case("<&- 2>&-", failed_write=None, status=0, message=""),
            Case(">&-", failed_write=None, status=1, message=no_table),
            Case(">&- 2>&-", failed_write=3, status=1, message=""),
        ]
        if not ARGS.strace:
            with self.subTest("the descriptors numbers.txt takes"):
                self.skipTest("needs strace")
        path = os.path.join(self.folder, "numbers.txt")
        log = os.path.join(self.scratch, "strace.log")
        for case in cases:
            with self.subTest(case.closing):
                command, env = ["sh", "-c", 'exec "$@" ' + case.closing, "sh"] + list(ARGS.program), None
                if ARGS.strace:
                    open(path, "wb").close()
                    # The file is opened by the name the program gives it.
                    # strace takes the last of several -e trace= alone.
                    options = ("-e", "trace=open,openat")
                    if case.failed_write:
                        options = ("-e", "trace=open,openat,write",
                                   "-e", "inject=write:error=ENOSPC:when=%d" % case.failed_write)
                    traced, env = self.traced(path, "-P", "numbers.txt", *options, log=log)
                    command = traced[: len(traced) - len(ARGS.program)] + command
                elif case.failed_write:
                    self.skipTest("needs strace, to fail a write")
                run = self.run_program(command=command, env=env)
                if ARGS.strace:
                    opened = [int(descriptor) for descriptor in re.findall(
                        r'^\d+ +open(?:at)?\((?:AT_FDCWD, )?"numbers\.txt", .*\) = (\d+)$',
                        read_bytes(log).decode("utf-8", "replace"), re.MULTILINE)]
                    self.assertTrue(opened, "strace saw no open of numbers.txt")
                    for descriptor in opened:
                        self.assertGreaterEqual(descriptor, 3, "numbers.txt was opened as descriptor %d, which "
                                                "was closed when the run started" % descriptor)
                self.assertEqual((run.status, run.stderr.decode("ascii")), (case.status, case.message))
                self.assertEqual(run.pause_reads(), ["an error" if "<&-" in case.closing else "the end of input"])
                if case.failed_write:
                    self.assertTrue(self.numbers_in_part(run.numbers_file), run.numbers_file)
                    continue
                numbers = self.numbers_in(run.numbers_file)
                if ">&-" not in case.closing:
                    self.assert_printed(run.stdout, expected_table(numbers, self.line_end))

    @linux_only("Windows files have no such modes")
    def test_the_file_is_created_with_the_mode_the_umask_leaves(self):
        # Readable and writable by whom the umask allows, and executable by
        # none. A umask that takes away the owner's write bit still leaves
        # the run that creates the file able to write it. Root would write
        # it anyway, so root runs it without overriding file modes.
        command = list(ARGS.program)
        if os.geteuid() == 0:
            setpriv = shutil.which("setpriv")
            if not setpriv:
                self.skipTest("needs setpriv, to run as root without overriding file modes")
            command = [setpriv, "--bounding-set=-dac_override,-dac_read_search", "--"] + command
        path = os.path.join(self.folder, "numbers.txt")
        for umask, mode in ((0o000, 0o666), (0o022, 0o644), (0o222, 0o444)):
            with self.subTest(umask=oct(umask)):
                if os.path.exists(path):
                    os.remove(path)
                run = self.run_program(command=command, before=lambda: os.umask(umask))
                self.assert_complete_run(run)
                self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), mode)

    @linux_only("leases are Linux's")
    def test_a_file_under_a_lease_is_opened_once_the_lease_is_given_up(self):
        # The holder of a lease, as a file server takes one for its clients,
        # is told when another opens the file, and that open waits until it
        # lets go, as an ordinary open does.
        path = os.path.join(self.folder, "numbers.txt")
        open(path, "wb").close()
        holder = os.open(path, os.O_RDONLY)
        self.addCleanup(os.close, holder)
        import fcntl  # POSIX only, as leases are
        set_lease = getattr(fcntl, "F_SETLEASE", 1024)
        told = []

        def give_up(signum, frame):
            told.append(signum)
            fcntl.fcntl(holder, set_lease, fcntl.F_UNLCK)
        self.addCleanup(signal.signal, signal.SIGIO, signal.signal(signal.SIGIO, give_up))
        try:
            fcntl.fcntl(holder, set_lease, fcntl.F_RDLCK)
        except OSError as error:
            self.skipTest("needs a file system that grants leases: %s" % error)
        run = self.run_program()
        self.assertTrue(told, "the run opened the file without asking for the lease")
        self.assert_complete_run(run)

    @linux_only("Wine needs what these take away")
    def test_a_run_needs_neither_proc_nor_spare_descriptors_and_says_what_it_lacks(self):
        # Each run starts in a mount namespace of its own, with what is
        # taken away mounted over. The program needs no /proc, and no
        # descriptor beyond the standard three and the file's; where it must
        # open the null device and finds none, it says so. The limit is the
        # program's alone: mount may need more descriptors than it has.
        if ARGS.sanitized:
            self.skipTest("the sanitizers' runtime reads /proc and opens descriptors of its own")
        unshare = shutil.which("unshare")
        namespace = [unshare, "-m"] if os.geteuid() == 0 else [unshare, "-r", "-m"]
        if not unshare or subprocess.run(namespace + ["mount", "-t", "tmpfs", "tmpfs", self.tools],
                                         capture_output=True).returncode != 0:
            self.skipTest("needs unshare -m, and to be allowed to mount in a namespace of its own")
        without_proc = "mount -t tmpfs -o ro tmpfs /proc"
        four_descriptors = "ulimit -S -n 4"
        Case = collections.namedtuple("Case", "name setup closing status message")
        cases = [
            Case("without /proc", without_proc, closing="", status=0, message=""),
            Case("with four descriptors", four_descriptors, closing="", status=0, message=""),
            Case("without /proc, with four descriptors", without_proc + " && " + four_descriptors, closing="",
                 status=0, message=""),
            Case("without the null device, standard input closed", "mount -t tmpfs -o ro tmpfs /dev",
                 closing="<&-", status=1,
                 message="numbers_frequency: cannot open /dev/null: No such file or directory\n"),
        ]
        path = os.path.join(self.folder, "numbers.txt")
        for case in cases:
            with self.subTest(case.name):
                if os.path.exists(path):
                    os.remove(path)
                command = namespace + ["sh", "-c", case.setup + ' && exec "$@" ' + case.closing, "sh"] \
                    + list(ARGS.program)
                run = self.run_program(command=command)
                self.assertEqual((run.status, run.stderr.decode("ascii")), (case.status, case.message))
                if case.status == 0:
                    self.assert_complete_run(run)
                    self.assertEqual(run.pause_ran(), 1)
                else:
                    self.assertEqual(run.stdout, b"")
                    self.assertFalse(os.path.exists(path))


def main():
    global ARGS, LISTED_MESSAGES, UNDER_WINE
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="print the name of every check, one a line, and stop")
    parser.add_argument("--check", help="the one check to run, test_CHECK")
    parser.add_argument("--line-end", choices=["lf", "crlf"])
    parser.add_argument("--pause", choices=["fake", "windows"])
    parser.add_argument("--runs", type=int, help="how many runs the check of plain runs makes")
    parser.add_argument("--strace")
    parser.add_argument("--pairs", type=int, help="how many folders at once each hold two runs that overlap")
    parser.add_argument("--read-errors-end-the-file", action="store_true",
                        help="the C++ library's file stream takes a failed or interrupted read for the end of the "
                             "file, as libc++'s does")
    parser.add_argument("--messages-listed-in", metavar="README_TXT",
                        help="the README whose list must hold each message a run prints")
    parser.add_argument("--sanitized", action="store_true",
                        help="the program was built with the sanitizers, whose runtime needs more of the system")
    parser.add_argument("--seeded-draw",
                        help="the helper that prints what each second it reads seeds the writer to draw")
    parser.add_argument("program", nargs="*")
    ARGS = parser.parse_args()
    if ARGS.list:
        for name in unittest.TestLoader().getTestCaseNames(WholeRun):
            print(name[len("test_"):])
        return
    missing = [name for name, value in (("--line-end", ARGS.line_end), ("--pause", ARGS.pause),
                                        ("--seeded-draw", ARGS.seeded_draw), ("PROGRAM", ARGS.program)) if not value]
    if missing:
        parser.error("needed unless --list is given: " + ", ".join(missing))
    lacking = what_the_system_lacks()
    if lacking:
        print("skipped: needs what Python lacks on this system: " + ", ".join(lacking))
        sys.exit(SKIPPED_STATUS)
    UNDER_WINE = ARGS.pause == "windows"
    # Runs under Wine take longer, and its one server takes them in turn.
    if ARGS.runs is None:
        ARGS.runs = 5 if UNDER_WINE else 20
    if ARGS.pairs is None:
        ARGS.pairs = 2 if UNDER_WINE else 8
    if ARGS.messages_listed_in:
        with open(ARGS.messages_listed_in, encoding="ascii") as file:
            LISTED_MESSAGES = listed_messages(file.read().replace("\r\n", "\n"))
    end_on_ending_signals()
    result = unittest.main(argv=[sys.argv[0], "-v"] + (["WholeRun.test_" + ARGS.check] if ARGS.check else []),
                           exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    # A skipped part of a check (a subtest) leaves the check itself run.
    if result.testsRun and sum(isinstance(test, WholeRun) for test, _ in result.skipped) == result.testsRun:
        sys.exit(SKIPPED_STATUS)


if __name__ == "__main__":
    main()
