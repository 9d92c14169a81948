"""WWIV, built from its source and run one call at a time on 127.0.0.1, as wwivd's socket mode
runs it: a listener of ours accepts the call and hands the socket to bbs."""

import os
import shutil
import socket
import subprocess
import time

from caller import Caller
from processes import stop

NAME = "WWIV"
COMMIT = "56dfa23"
SOURCE = "wwiv"
FAMILIES = ["wwiv"]  # the family the README names for it
CALLERS = [True, False]  # callers with ANSI and without
PLAIN_KEEPS_BYTES = True  # a caller without ANSI is sent the bytes of the plain file
PROGRAMS = ["bbs/bbs", "wwivconfig/wwivconfig", "wwivd/wwivd", "wwivutil/wwivutil"]
USER = {"name": "CALLER ONE", "real name": "Real Caller", "password": "SECRET",
        "phone": "555-123-4567", "data phone": "555-765-4321"}
ANSI, COLOUR = 0x1, 0x2  # User::flag_ansi and User::status_color
CALLERS_DATA = ["CALLER ONE", "Real Caller", "555-123-4567", "555-765-4321"]


class Board:
    def __init__(self, boards_dir, work, log):
        self.source = os.path.join(boards_dir, SOURCE)
        self.build_dir = os.path.join(boards_dir, "build", "wwiv-" + COMMIT)
        self.folder = os.path.join(work, "wwiv")
        self.log = log
        self.process = None
        self.listener = None

    def missing(self):
        """What the board lacks to be built and run here, or None."""
        if not os.path.isfile(os.path.join(self.source, "CMakeLists.txt")):
            return "its source is not in " + self.source
        if not os.path.isfile(os.path.join(self.source, "deps", "my_basic", "core", "my_basic.c")):
            return "its submodule deps/my_basic is not checked out"
        return None

    def build(self):
        """Builds bbs and its tools where they are not built yet, with Debian's libraries."""
        built = PROGRAMS + ["status_flags.txt"]
        if all(os.path.exists(os.path.join(self.build_dir, p)) for p in built):
            return
        includes = os.path.join(self.build_dir, "include")
        # Debian's cereal looks for its bundled rapidjson, which Debian installs on its own.
        os.makedirs(os.path.join(includes, "cereal", "external"), exist_ok=True)
        link = os.path.join(includes, "cereal", "external", "rapidjson")
        if not os.path.islink(link):
            os.symlink("/usr/include/rapidjson", link)
        toolchain = os.path.join(self.build_dir, "no-vcpkg.cmake")
        open(toolchain, "w").close()
        self.log.run(["cmake", "-S", self.source, "-B", self.build_dir, "-G", "Ninja",
                      "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_TOOLCHAIN_FILE=" + toolchain,
                      "-DCMAKE_CXX_FLAGS=-I" + includes,
                      "-DCMAKE_CXX_STANDARD_LIBRARIES=-lcpp-httplib", "-DWWIV_SSH_CRYPTLIB=OFF",
                      "-DWWIV_BUILD_TESTS=OFF", "-DWWIV_INSTALL=OFF"])
        self.log.run(["cmake", "--build", self.build_dir, "--target", "bbs", "wwivconfig",
                      "wwivd", "wwivutil"])
        self._find_status_flags(includes)

    def _find_status_flags(self, includes):
        """Where a user record keeps its status flags (ANSI, colour), as WWIV's headers say."""
        probe = os.path.join(self.build_dir, "status_flags.cc")
        with open(probe, "w") as out:
            out.write('#include <cstddef>\n#include <cstdio>\n#include "sdk/vardec.h"\n'
                      'int main() { std::printf("%zu %zu", offsetof(userrec, sysstatus), '
                      'sizeof(userrec)); }\n')
        self.log.run(["g++", "-std=c++20", "-I" + self.source, "-I" + includes, probe, "-o",
                      probe[:-3]])
        with open(os.path.join(self.build_dir, "status_flags.txt"), "w") as out:
            out.write(subprocess.run([probe[:-3]], check=True, capture_output=True,
                                     text=True).stdout)

    def prepare(self):
        """A board folder of the install files, initialised, with one caller's account."""
        install = os.path.join(self.source, "install")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "data"))
        for program in PROGRAMS:
            shutil.copy(os.path.join(self.build_dir, program), self.folder)
        for name in os.listdir(os.path.join(install, "inifiles")):
            shutil.copy(os.path.join(install, "inifiles", name), self.folder)
        for name in ["gfiles", "scripts", "data", "menus"]:
            shutil.copytree(os.path.join(install, name), os.path.join(self.folder, name),
                            dirs_exist_ok=True)
        for name in ["regions", "zip-city"]:
            shutil.copytree(os.path.join(install, name), os.path.join(self.folder, "data", name))
        self.log.run(["./wwivconfig", "--initialize"], cwd=self.folder)
        self._make_caller()
        shutil.copy(os.path.join(self.folder, "data", "user.lst"),
                    os.path.join(self.folder, "user.lst.made"))

    def _make_caller(self):
        """Restores user 1 in wwivconfig's user editor, run under tmux, as the caller."""
        session = "gagwit-wwiv-%d" % os.getpid()
        tmux = ["tmux", "-L", session]
        self.log.run(tmux + ["new-session", "-d", "-s", session, "-x", "100", "-y", "30", "-e", "TERM=xterm", "-e", "ESCDELAY=25",
                             "cd '%s' && ./wwivconfig -U" % self.folder])
        try:
            keys = [["R"], ["Enter"], [USER["name"], "Enter"], [USER["real name"], "Enter"],
                    ["20", "Enter"], ["20", "Enter"]] + [["Enter"]] * 6 + [
                ["01/01/1980", "Enter"], [USER["password"], "Enter"], [USER["phone"], "Enter"],
                [USER["data phone"], "Enter"], ["Escape"], ["y"], ["Escape"]]
            time.sleep(2)
            for each in keys:
                subprocess.run(tmux + ["send-keys", "-t", session] + each, check=True)
                time.sleep(0.4)
            time.sleep(1)
        finally:
            subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        with open(os.path.join(self.folder, "data", "names.lst"), "rb") as names:
            if USER["name"].encode() not in names.read():
                raise RuntimeError("wwivconfig made no account for the caller")

    def show(self, bulletin):
        """Shows `bulletin` at logon: gfiles/logon.ans to callers with ANSI, .msg to the others."""
        shutil.copy(bulletin.colour, os.path.join(self.folder, "gfiles", "logon.ans"))
        shutil.copy(bulletin.plain, os.path.join(self.folder, "gfiles", "logon.msg"))

    def call(self, ansi):
        """A caller, logged in: what follows is the logon display."""
        self._mark_caller(ansi)
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        caller = Caller.dial(self.listener.getsockname()[1], ansi)
        connection, _ = self.listener.accept()
        self.listener.close()
        self.process = subprocess.Popen(
            ["./bbs", "-XT", "-H%d" % connection.fileno(), "-N1"], cwd=self.folder,
            pass_fds=[connection.fileno()], stdout=self.log.file, stderr=self.log.file,
            start_new_session=True)
        connection.close()
        for prompt, answer in [(b"NN: ", USER["name"]), (b"PW: ", USER["password"])]:
            if not caller.wait_for(prompt):
                raise RuntimeError("WWIV never asked " + prompt.decode())
            caller.send(answer.encode() + b"\r")
        # A sysop's account is asked the system password too; a caller's is not.
        return caller

    def _mark_caller(self, ansi):
        """Marks the account for ANSI and colour, as WWIV's new-user questions would, or for
        neither."""
        with open(os.path.join(self.build_dir, "status_flags.txt")) as flags:
            offset, size = (int(word) for word in flags.read().split())
        with open(os.path.join(self.folder, "user.lst.made"), "rb") as made:
            users = bytearray(made.read())
        at = size + offset  # user 1
        status = int.from_bytes(users[at:at + 4], "little") & ~(ANSI | COLOUR)
        users[at:at + 4] = (status | (ANSI | COLOUR if ansi else 0)).to_bytes(4, "little")
        with open(os.path.join(self.folder, "data", "user.lst"), "wb") as out:
            out.write(users)

    def hang_up(self, caller):
        caller.close()
        stop(self.process)
        self.process = None

    def stop(self):
        if self.process:
            stop(self.process)

