"""Synchronet, built from its source in its own folder, as its GNU makefiles build it, and run on
127.0.0.1 with every server but the terminal server off."""

import glob
import os
import shutil
import socket
import subprocess
import time

from caller import Caller
from processes import stop

NAME = "Synchronet"
COMMIT = "9e7bbc3092"
SOURCE = "sbbs"
FAMILIES = ["pcboard", "wildcat"]  # the families the README names for it
CALLERS = [True, False]  # callers with ANSI and without
# Synchronet sends a caller without ANSI, a terminal it takes for ASCII, the likeness of each CP437
# character ("+-+" for box drawing) instead of the byte.
PLAIN_KEEPS_BYTES = False
PORT = 18890  # the telnet port of sbbs.ini.diff
USER = ["CALLER ONE", "-P", "SECRET", "-R", "Real Caller", "-T", "555-123-4567", "-B",
        "01/01/80", "-G", "M", "-L", "Springfield, IL", "-Z", "62701", "-N",
        "caller@example.invalid", "-A", "1 Main St", "-S", "60", "-FE", "T"]
CALLERS_DATA = ["CALLER ONE", "Real Caller", "555-123-4567", "Springfield", "1 Main St",
                "caller@example.invalid"]
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "synchronet")
# The blobs the build unpacks that a snapshot of the repository may lack (see doc/boards.md).
BLOBS = ["3rdp/dist/libmozjs.tgz", "3rdp/dist/cryptlib.zip", "3rdp/dist/libffi.tgz"]


class Board:
    def __init__(self, boards_dir, work, log):
        self.source = os.path.join(boards_dir, SOURCE)
        self.tools = os.path.join(boards_dir, "build", "tools")
        self.folder = os.path.join(work, "synchronet")
        self.log = log
        self.process = None

    def missing(self):
        """What the board lacks to be built and run here, or None."""
        if not os.path.isfile(os.path.join(self.source, "src", "sbbs3", "GNUmakefile")):
            return "its source is not in " + self.source
        lacking = [blob for blob in BLOBS if not os.path.isfile(os.path.join(self.source, blob))]
        return "its source lacks " + ", ".join(lacking) if lacking else None

    def _outputs(self):
        found = {}
        for kind in ["exe", "lib"]:
            folders = glob.glob(os.path.join(self.source, "src", "sbbs3", "gcc.*.%s.release" % kind))
            found[kind] = folders[0] if folders else None
        return found

    def build(self):
        """Builds the libraries it bundles, then sbbs and its tools, in the source's folder."""
        outputs = self._outputs()
        if outputs["exe"] and os.path.exists(os.path.join(outputs["exe"], "sbbs")):
            return
        makefile = os.path.join(self.source, "3rdp", "build", "GNUmakefile")
        # Two of cryptlib's patches are for Windows and do not apply: the patch steps go on.
        if "-$(QUIET)patch -N" not in open(makefile).read():
            self.log.run(["patch", makefile, os.path.join(HERE, "3rdp-GNUmakefile.diff")])
        # The makefiles name Autoconf 2.13 as autoconf-2.13; Debian's is autoconf2.13.
        os.makedirs(self.tools, exist_ok=True)
        link = os.path.join(self.tools, "autoconf-2.13")
        if not os.path.islink(link):
            os.symlink("/usr/bin/autoconf2.13", link)
        env = dict(os.environ, PATH=self.tools + os.pathsep + os.environ["PATH"])
        jobs = "-j%d" % (os.cpu_count() or 2)
        self.log.run(["make", "-C", os.path.join(self.source, "3rdp", "build"), "RELEASE=1", jobs,
                      "jslib", "cryptlib"], env=env)
        self.log.run(["make", "-C", os.path.join(self.source, "src", "sbbs3"), "RELEASE=1", jobs],
                     env=env)

    def prepare(self):
        """A board folder: the repository's ctrl, text, exec and xtrn with the built programs, its
        servers on 127.0.0.1 only, no timed events, and one caller's account."""
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        for name in ["ctrl", "text", "exec", "xtrn", "node1"]:
            shutil.copytree(os.path.join(self.source, name), os.path.join(self.folder, name),
                            symlinks=True)
        for name in ["node2", "node3", "node4", "data/user"]:
            os.makedirs(os.path.join(self.folder, name))
        outputs = self._outputs()
        for kind in ["exe", "lib"]:
            for name in os.listdir(outputs[kind]):
                shutil.copy(os.path.join(outputs[kind], name), os.path.join(self.folder, "exec"))
        ctrl = os.path.join(self.folder, "ctrl")
        # Every interface 127.0.0.1, telnet on PORT, RLogin, SSH and the other servers off; the
        # timed events, which end a logon in "Time's up" where one is overdue, removed.
        self.log.run(["patch", os.path.join(ctrl, "sbbs.ini"), os.path.join(HERE, "sbbs.ini.diff")])
        self.log.run(["patch", os.path.join(ctrl, "xtrn.ini"), os.path.join(HERE, "xtrn.ini.diff")])
        self.log.run([os.path.join(self.folder, "exec", "makeuser")] + USER,
                     env=dict(os.environ, SBBSCTRL=ctrl))
        self._start()

    def _start(self):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", PORT)) == 0:
                raise RuntimeError("port %d of 127.0.0.1 is taken" % PORT)
        self.process = subprocess.Popen(
            [os.path.join(self.folder, "exec", "sbbs"), "nd", "nh", "ne", "tq", "t!"],
            cwd=self.folder, env=dict(os.environ, SBBSCTRL=os.path.join(self.folder, "ctrl")),
            stdin=subprocess.DEVNULL, stdout=self.log.file, stderr=self.log.file,
            start_new_session=True)
        end = time.monotonic() + 30
        while time.monotonic() < end:
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", PORT)) == 0:
                    return
            time.sleep(0.5)
        raise RuntimeError("sbbs never listened on 127.0.0.1:%d" % PORT)

    def show(self, bulletin):
        """Shows `bulletin` at logon as text/menu/logon1: .ans to ANSI callers, .asc to others."""
        menu = os.path.join(self.folder, "text", "menu")
        shutil.copy(bulletin.colour, os.path.join(menu, "logon1.ans"))
        shutil.copy(bulletin.plain, os.path.join(menu, "logon1.asc"))

    def call(self, ansi):
        """A caller, logged in: what follows is the logon display."""
        caller = Caller.dial(PORT, ansi)
        # A terminal that answers no query is waited for a while.
        for prompt, answer in [(b"Login: ", b"CALLER ONE"), (b"Password: ", b"SECRET")]:
            if not caller.wait_for(prompt, 40):
                raise RuntimeError("Synchronet never asked " + prompt.decode())
            caller.send(answer + b"\r")
        return caller

    def hang_up(self, caller):
        caller.close()
        time.sleep(1)  # the node logs the caller off

    def stop(self):
        if self.process:
            stop(self.process)
            self.process = None
