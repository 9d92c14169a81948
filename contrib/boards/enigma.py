"""ENiGMA½, run from its source with node_modules prepared (prepare-enigma), its configuration,
menus, art, logs and databases in a folder of its own, telnet on 127.0.0.1 only."""

import json
import os
import shutil
import socket
import subprocess
import time

from caller import Caller
from processes import stop

NAME = "ENiGMA 1/2"
COMMIT = "2d489bd"
SOURCE = "enigma-bbs"
FAMILIES = ["none"]  # the family the README names for it
CALLERS = [True]  # a caller with ANSI: the colour file is its art
PLAIN_KEEPS_BYTES = True
CALLERS_DATA = []  # the bulletin comes before the caller logs in
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "enigma")
# The menus its oputil's "config new" makes from misc/menu_templates, as it names them.
MENUS = ["message_base", "private_mail", "login", "new_user", "doors", "file_base",
         "activitypub"]


class Board:
    def __init__(self, boards_dir, work, log):
        self.source = os.path.join(boards_dir, SOURCE)
        self.folder = os.path.join(work, "enigma")
        self.log = log
        self.process = None
        self.port = None

    def missing(self):
        """What the board lacks to be run here, or None."""
        if not os.path.isfile(os.path.join(self.source, "main.js")):
            return "its source is not in " + self.source
        if not os.path.isdir(os.path.join(self.source, "node_modules", "better-sqlite3", "build")):
            return "its node_modules are not prepared (contrib/boards/prepare-enigma)"
        if shutil.which("node") is None:
            return "node (Node.js 20) is not installed"
        return None

    def build(self):
        """Nothing to build: prepare-enigma built its two native modules."""

    def prepare(self):
        """The configuration "config new" would make, with the login menus of contrib's: the
        art JOKE shown on connection, with the screen cleared and a pause after it."""
        shutil.rmtree(self.folder, ignore_errors=True)
        menus = os.path.join(self.folder, "config", "menus")
        for name in ["config/security", "config/menus", "logs", "db/mods", "drop", "mail/email"]:
            os.makedirs(os.path.join(self.folder, name), exist_ok=True)
        shutil.copytree(os.path.join(self.source, "art", "general"),
                        os.path.join(self.folder, "art"))
        templates = os.path.join(self.source, "misc", "menu_templates")
        included = []
        for name in MENUS:
            included.append("gagtest-%s.hjson" % name)
            shutil.copy(os.path.join(templates, name + ".in.hjson"),
                        os.path.join(menus, included[-1]))
        shutil.copy(os.path.join(HERE, "gagtest-login.hjson"), menus)
        with open(os.path.join(templates, "main.in.hjson")) as main:
            text = main.read().replace("%INCLUDE_FILES%", "\n\t\t".join(included))
        with open(os.path.join(menus, "gagtest-main.hjson"), "w") as out:
            out.write(text)
        with socket.socket() as probe:  # a port no other program holds
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self._write_config(os.path.join(menus, "gagtest-main.hjson"))
        self._start()

    def _write_config(self, main_menu):
        folder = self.folder
        config = {
            "general": {"boardName": "Gagtest", "menuFile": main_menu},
            "paths": {
                "config": os.path.join(folder, "config") + "/",
                "security": os.path.join(folder, "config", "security"),
                "art": os.path.join(folder, "art") + "/",
                "logs": os.path.join(folder, "logs") + "/",
                "db": os.path.join(folder, "db") + "/",
                "modsDb": os.path.join(folder, "db", "mods") + "/",
                "dropFiles": os.path.join(folder, "drop") + "/",
                "emailInbound": os.path.join(folder, "mail", "email") + "/",
            },
            "loginServers": {
                "telnet": {"port": self.port, "address": "127.0.0.1", "enabled": True},
                "ssh": {"enabled": False},
            },
            "messageConferences": {
                "local_general": {
                    "name": "Local", "desc": "Local", "sort": 1, "default": True,
                    "areas": {"general": {"name": "General", "desc": "General", "sort": 1,
                                          "default": True}},
                },
            },
            "logging": {"rotatingFile": {"level": "info"}},
        }
        with open(os.path.join(folder, "config", "config.hjson"), "w") as out:
            json.dump(config, out, indent=2)

    def _start(self):
        self.process = subprocess.Popen(
            ["node", "main.js", "--config", os.path.join(self.folder, "config") + "/"],
            cwd=self.source, stdin=subprocess.DEVNULL, stdout=self.log.file,
            stderr=self.log.file, start_new_session=True)
        end = time.monotonic() + 60
        while time.monotonic() < end:
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", self.port)) == 0:
                    return
            if self.process.poll() is not None:
                break
            time.sleep(0.5)
        raise RuntimeError("ENiGMA 1/2 never listened on 127.0.0.1:%d" % self.port)

    def show(self, bulletin):
        """Shows `bulletin`'s colour file as the art JOKE."""
        shutil.copy(bulletin.colour, os.path.join(self.folder, "art", "JOKE.ANS"))

    def call(self, ansi):
        """A caller: what follows the connection is the art JOKE."""
        return Caller.dial(self.port, ansi)

    def hang_up(self, caller):
        caller.close()
        time.sleep(0.5)

    def stop(self):
        if self.process:
            stop(self.process)
            self.process = None
