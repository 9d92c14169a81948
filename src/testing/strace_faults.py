#!/usr/bin/env python3
"""Black-box faults: runs the built gagwit under strace and, before each file system call of a
run in turn, makes the call fail with EIO, kills the run with SIGKILL, or sends it SIGTERM. After
each run it checks that each display file is the earlier one or a whole new one (both the earlier
ones after a failure, never one of each after SIGTERM), that the inputs are untouched, that no
failure exits 0, that a failure leaves no temporary, and after SIGKILL that the next run succeeds.
It also fails the system's random source: an error fails the run, an interruption is retried.
And it does the same to runs with --no-repeat, whose rotation must then have moved on by one joke
or not at all, and only once the display files show that joke; a run that fails, the putting in
place of the rotation included, leaves the pair and the rotation as they were.

    strace_faults.py GAGWIT

Exits 77 (skipped) where strace is missing or cannot trace here, unless GAGWIT_REQUIRE_STRACE is
set, when that is a failure.
"""

import collections
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

SKIPPED = 77
# Seconds a run may take before it counts as hung: far more than any run needs on a busy machine.
RUN_LIMIT = 300

CONFIG = b"Joke of the day\r\njokes.dat\r\nbright white\r\nyellow\r\njoke.ans\r\njoke.txt\r\n"
JOKES = b"a header\r\n***\r\nFirst joke.\r\n***\r\nSecond joke,\r\nin two lines.\r\n***\r\n"
EARLIER_PLAIN = b"earlier plain bulletin\r\n"
EARLIER_COLOUR = b"earlier colour bulletin\r\n"


def bulletins(joke, coloured):
    """Both display files of a run that chose `joke` (lines without line ends)."""
    def framed(title_code, joke_code):
        lines = ["@CLS@"] + [" "] * 5 + [title_code + "Joke of the day", " ", " "]
        lines += [joke_code + line for line in joke] + [" "] * 3 + ["@MORE@"]
        return "".join(line + "\r\n" for line in lines).encode()
    plain = framed("", "")
    colour = framed("\x1b[1;37;40m", "\x1b[1;33;40m") + b"\x1b[0m\r\n"
    return colour if coloured else plain


NEW_PAIRS = [(bulletins(joke, False), bulletins(joke, True))
             for joke in (["First joke."], ["Second joke,", "in two lines."])]


def skip_or_fail(reason):
    if os.environ.get("GAGWIT_REQUIRE_STRACE"):
        print("cannot run: " + reason)
        sys.exit(1)
    print("skipped: " + reason)
    sys.exit(SKIPPED)


def fresh_folder(parent):
    folder = tempfile.mkdtemp(dir=parent)
    for name, data in (("gagwit.cfg", CONFIG), ("jokes.dat", JOKES),
                       ("joke.txt", EARLIER_PLAIN), ("joke.ans", EARLIER_COLOUR)):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    os.chmod(os.path.join(folder, "joke.txt"), 0o640)
    return folder


def read(path):
    with open(path, "rb") as f:
        return f.read()


def spares_in(folder):
    """The spare files in `folder`: not the lock files runs keep beside the display files."""
    return {name for name in os.listdir(folder)
            if ".gagwit-" in name and not name.endswith(".gagwit-lock")}


def run(gagwit, folder, strace_options=None, options=()):
    command = [gagwit] + list(options) + ["gagwit.cfg"]
    if strace_options:
        command = ["strace", "-qq", "-o", os.devnull] + strace_options + command
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=RUN_LIMIT)
    return result.returncode, result.stderr


def calls_of_a_run(gagwit, parent, trace="%file,%desc", folder=None, options=()):
    """How many times a clean run makes each file system call (each call of `trace`)."""
    folder = folder or fresh_folder(parent)
    log = os.path.join(parent, "calls.log")
    status = subprocess.run(["strace", "-qq", "-o", log, "-e", "trace=" + trace, gagwit] +
                            list(options) + ["gagwit.cfg"], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    if status != 0:
        skip_or_fail("strace cannot trace here (status %d)" % status)
    counts = collections.Counter()
    with open(log) as lines:
        for line in lines:
            match = re.match(r"(\w+)\(", line)
            if match and match.group(1) != "execve":
                counts[match.group(1)] += 1
    return counts


class Checker:
    def __init__(self):
        self.faults = []

    def expect(self, condition, case, what):
        if not condition:
            self.faults.append("%s: %s" % (case, what))

    def check(self, folder, case, status, stderr, how, spares_before=()):
        """Checks a run that ended with `status` after a fault `how` ("error", "SIGTERM", or
        "none" for what holds after any end), ignoring the spare files in `spares_before`."""
        plain = read(os.path.join(folder, "joke.txt"))
        colour = read(os.path.join(folder, "joke.ans"))
        earlier = (plain, colour) == (EARLIER_PLAIN, EARLIER_COLOUR)
        new = (plain, colour) in NEW_PAIRS
        self.expect(read(os.path.join(folder, "gagwit.cfg")) == CONFIG, case, "configuration changed")
        self.expect(read(os.path.join(folder, "jokes.dat")) == JOKES, case, "data file changed")
        self.expect(plain in (EARLIER_PLAIN, NEW_PAIRS[0][0], NEW_PAIRS[1][0]), case,
                    "plain file neither earlier nor whole: %r" % plain[:60])
        self.expect(colour in (EARLIER_COLOUR, NEW_PAIRS[0][1], NEW_PAIRS[1][1]), case,
                    "colour file neither earlier nor whole: %r" % colour[:60])
        spares = sorted(spares_in(folder) - set(spares_before))
        if how == "error":
            self.expect(status in (0, 1), case, "status %d" % status)
            if status == 0:
                self.expect(new, case, "exit 0 without the whole new pair")
                mode = os.stat(os.path.join(folder, "joke.txt")).st_mode & 0o7777
                self.expect(mode == 0o640, case, "exit 0 with mode %o" % mode)
                self.expect(all(name.endswith("-old") for name in spares), case,
                            "exit 0 leaving %s" % spares)
            else:
                self.expect(earlier, case, "failed without the earlier pair")
                self.expect(stderr.endswith(b"\n") and len(stderr) > 1, case, "failed silently")
                self.expect(not spares, case, "failed leaving %s" % spares)
        elif how == "SIGTERM":
            self.expect(status in (0, 1, -signal.SIGTERM), case, "status %d" % status)
            self.expect(earlier or new, case, "one display file of each run")
            self.expect(not spares, case, "left %s" % spares)
            if status == 1:
                self.expect(earlier, case, "failed without the earlier pair")


def check_random_source(gagwit, parent, checker):
    """Fails the random source's last read, the run's own (the C library may read it before):
    with an error the run fails and says so, with an interruption it reads again. Returns the
    number of runs."""
    last = calls_of_a_run(gagwit, parent, "getrandom")["getrandom"]
    checker.expect(last > 0, "the random source", "not read by getrandom")
    message = b"Cannot draw a random joke! - the system's random source: Input/output error\n"
    cases = (("EIO", 1, message), ("EINTR", 0, b""))
    for error, expected_status, expected_err in cases:
        case = "%s from getrandom" % error
        folder = fresh_folder(parent)
        inject = "inject=getrandom:error=%s:when=%d" % (error, last)
        status, stderr = run(gagwit, folder, ["-e", inject])
        checker.expect(status == expected_status, case, "status %d" % status)
        checker.expect(stderr == expected_err, case, "message %r" % stderr)
        checker.check(folder, case, status, stderr, "error")
        shutil.rmtree(folder)
    return len(cases)


ROTATION = re.compile(rb"gagwit-rotation 1 jokes=2 shown=([12]) key=[0-9a-f]{32} last=([12])\n")


def shown_joke(folder):
    """The joke (1 or 2) the plain display file shows, or 0 for none of them."""
    plain = read(os.path.join(folder, "joke.txt"))
    return next((i + 1 for i, pair in enumerate(NEW_PAIRS) if pair[0] == plain), 0)


def check_rotation(gagwit, parent, checker):
    """Fails, or kills, each file system call of a run with --no-repeat in turn, after a first
    run: the rotation file stays whole, and it moves on by one joke, or not at all, and only once
    the display files show that joke. Returns the number of runs."""
    options = ["--no-repeat"]
    prepared = fresh_folder(parent)
    status, stderr = run(gagwit, prepared, options=options)
    checker.expect(status == 0, "a first run with --no-repeat", "failed: %r" % stderr)
    before = read(os.path.join(prepared, "joke.txt.rotation"))
    first = ROTATION.fullmatch(before)
    checker.expect(first is not None, "a first run with --no-repeat", "rotation %r" % before)
    if first is None:
        return 1
    scratch = os.path.join(parent, "scratch")
    shutil.copytree(prepared, scratch)
    counts = calls_of_a_run(gagwit, parent, folder=scratch, options=options)
    shutil.rmtree(scratch)
    runs = 1
    for call, count in sorted(counts.items()):
        for nth in range(1, count + 1):
            for how, inject in (("error", "error=EIO"), ("SIGKILL", "signal=SIGKILL")):
                case = "--no-repeat, %s before %s call %d" % (how, call, nth)
                folder = os.path.join(parent, "rotation")
                shutil.copytree(prepared, folder)
                status, stderr = run(gagwit, folder, ["-e", "inject=%s:%s:when=%d" % (call, inject, nth)],
                                     options)
                runs += 1
                after = read(os.path.join(folder, "joke.txt.rotation"))
                match = ROTATION.fullmatch(after)
                checker.expect(match is not None, case, "rotation not whole: %r" % after)
                if match and after != before:
                    checker.expect(match.group(1) == b"2", case, "rotation moved on by more than one")
                    checker.expect(int(match.group(2)) == shown_joke(folder), case,
                                   "the rotation is ahead of the display files")
                if how == "error" and status == 1:
                    # A failure, the rotation's own included, leaves all three as they were.
                    kept = all(read(os.path.join(folder, name)) == read(os.path.join(prepared, name))
                               for name in ("joke.txt", "joke.ans"))
                    checker.expect(kept and after == before, case,
                                   "failed with the pair or the rotation changed: %r" % stderr)
                elif how == "error":
                    checker.expect(status == 0 and after != before, case,
                                   "status %d without a failure, the rotation %r" % (status, after))
                shutil.rmtree(folder)
    shutil.rmtree(prepared)
    return runs


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    gagwit = os.path.abspath(sys.argv[1])
    if shutil.which("strace") is None:
        skip_or_fail("strace is not installed")
    if subprocess.run(["strace", "-qq", "-o", os.devnull, "true"]).returncode != 0:
        skip_or_fail("strace cannot trace here")
    parent = tempfile.mkdtemp(prefix="gagwit-strace-")
    checker = Checker()
    runs = 0
    try:
        counts = calls_of_a_run(gagwit, parent)
        for call, count in sorted(counts.items()):
            for nth in range(1, count + 1):
                for how, inject in (("error", "error=EIO"), ("SIGKILL", "signal=SIGKILL"),
                                    ("SIGTERM", "signal=SIGTERM")):
                    case = "%s before %s call %d" % (how, call, nth)
                    folder = fresh_folder(parent)
                    status, stderr = run(gagwit, folder,
                                         ["-e", "inject=%s:%s:when=%d" % (call, inject, nth)])
                    runs += 1
                    if how == "SIGKILL":
                        checker.expect(status in (0, 1, -signal.SIGKILL), case, "status %d" % status)
                        checker.check(folder, case, status, stderr, "none")
                        left = spares_in(folder)
                        status, stderr = run(gagwit, folder)
                        checker.expect(status == 0, case, "the next run failed: %r" % stderr)
                        checker.check(folder, case + ", next run", status, stderr, "error", left)
                    else:
                        checker.check(folder, case, status, stderr, how)
                    shutil.rmtree(folder)
        runs += check_random_source(gagwit, parent, checker)
        runs += check_rotation(gagwit, parent, checker)
    finally:
        shutil.rmtree(parent, ignore_errors=True)
    print("%d runs over %d file system calls of a run" % (runs, sum(counts.values())))
    for fault in checker.faults:
        print(fault)
    return 1 if checker.faults else 0


if __name__ == "__main__":
    sys.exit(main())
