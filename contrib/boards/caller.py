"""A caller of a board on 127.0.0.1: a small telnet client that keeps every byte it receives, and
the 80x25 screen those bytes make on a BBS terminal."""

import select
import socket
import time

import pyte

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
ECHO, SGA, TTYPE = 1, 3, 24
CURSOR_QUERY = b"\x1b[6n"
COLUMNS, ROWS = 80, 25


class Hangup(Exception):
    """The board closed the connection."""


class Caller:
    """One call. A caller with ANSI answers the board's cursor queries, as a BBS terminal does, and
    says it is an `ansi-bbs` terminal; one without answers none and says `dumb`."""

    def __init__(self, connection, ansi=True):
        self.connection = connection
        self.ansi = ansi
        self.terminal = b"ansi-bbs" if ansi else b"dumb"
        self.received = bytearray()  # every byte of the call, telnet commands taken out
        self.hung_up = False
        self._telnet_rest = b""
        self._answered = set()
        self._screen = Screen()  # where the cursor is, for the answers to cursor queries
        self._queried = 0  # the bytes looked at for cursor queries

    @classmethod
    def dial(cls, port, ansi=True, seconds=10):
        """Calls the board that listens on 127.0.0.1:`port`, trying for up to `seconds`."""
        end = time.monotonic() + seconds
        while True:
            try:
                return cls(socket.create_connection(("127.0.0.1", port), timeout=5), ansi)
            except OSError:
                if time.monotonic() > end:
                    raise
                time.sleep(0.2)

    def close(self):
        self.connection.close()

    def send(self, keys):
        """Sends `keys` (bytes) as the caller types them."""
        if not self.hung_up:
            for key in keys:
                self.connection.sendall(bytes([key]))
                time.sleep(0.02)

    def wait_for(self, wanted, seconds=15):
        """Reads until `wanted` (bytes) arrives after what was read before; whether it did."""
        start = max(0, len(self.received) - len(wanted) + 1)
        end = time.monotonic() + seconds
        while wanted not in self.received[start:]:
            if self.hung_up or not self._read(end - time.monotonic()):
                return False
        return True

    def wait_for_any(self, wanted, seconds=15):
        """Reads until one of `wanted` arrives; which, or None."""
        start = len(self.received)
        end = time.monotonic() + seconds
        while True:
            for each in wanted:
                if each in self.received[max(0, start - len(each) + 1):]:
                    return each
            if self.hung_up or not self._read(end - time.monotonic()):
                return None

    def settle(self, quiet=2.5, most=20):
        """Reads until the board sends nothing for `quiet` seconds (at most `most`); whether it
        was quiet then, which it is not where it still sends."""
        end = time.monotonic() + most
        while time.monotonic() < end:
            if not self._read(min(quiet, end - time.monotonic())):
                return not self.hung_up
        return False

    def _read(self, seconds):
        if seconds <= 0:
            return False
        ready, _, _ = select.select([self.connection], [], [], seconds)
        if not ready:
            return False
        try:
            data = self.connection.recv(65536)
        except OSError:
            data = b""
        if not data:
            self.hung_up = True
            return False
        self.received += self._telnet(data)
        self._answer_cursor_queries()
        return True

    def _answer_cursor_queries(self):
        if not self.ansi:
            return
        while True:
            at = self.received.find(CURSOR_QUERY, self._queried)
            if at < 0:
                self._queried = max(self._queried, len(self.received) - len(CURSOR_QUERY) + 1)
                return
            self._screen.feed(self.received[self._queried:at + len(CURSOR_QUERY)])
            self._queried = at + len(CURSOR_QUERY)
            row, column = self._screen.cursor()
            self.connection.sendall(b"\x1b[%d;%dR" % (row, column))

    def _telnet(self, data):
        """The bytes of `data` that are not telnet commands, answering those."""
        data = self._telnet_rest + data
        self._telnet_rest = b""
        out = bytearray()
        i = 0
        while i < len(data):
            if data[i] != IAC:
                out.append(data[i])
                i += 1
                continue
            if i + 1 >= len(data) or (data[i + 1] in (DO, DONT, WILL, WONT) and i + 2 >= len(data)):
                self._telnet_rest = data[i:]
                break
            command = data[i + 1]
            if command in (DO, DONT, WILL, WONT):
                self._negotiate(command, data[i + 2])
                i += 3
            elif command == SB:
                end = data.find(bytes([IAC, SE]), i)
                if end < 0:
                    self._telnet_rest = data[i:]
                    break
                if data[i + 2] == TTYPE:
                    self.connection.sendall(bytes([IAC, SB, TTYPE, 0]) + self.terminal +
                                            bytes([IAC, SE]))
                i = end + 2
            elif command == IAC:
                out.append(IAC)
                i += 2
            else:
                i += 2
        return bytes(out)

    def _negotiate(self, command, option):
        """Takes ECHO and SGA from the board and offers SGA and TTYPE; refuses the rest. A request
        already answered is not answered again, so that a board that repeats its own answer
        makes no loop."""
        if (command, option) in self._answered:
            return
        self._answered.add((command, option))
        if command == DO:
            answer = WILL if option in (SGA, TTYPE) else WONT
        elif command == WILL:
            answer = DO if option in (ECHO, SGA) else DONT
        else:
            return
        self.connection.sendall(bytes([IAC, answer, option]))


class BbsScreen(pyte.Screen):
    """pyte's screen, taking the extra parameters that some boards give cursor movements
    ("ESC[0;1D"), as terminals do: the first counts."""


for _name in ["cursor_up", "cursor_up1", "cursor_down", "cursor_down1", "cursor_forward",
              "cursor_back", "cursor_to_column", "cursor_to_line"]:
    def _first_only(self, count=None, *ignored, _move=getattr(pyte.Screen, _name)):
        return _move(self, count)
    setattr(BbsScreen, _name, _first_only)


class Screen:
    """An 80x25 BBS terminal: CP437, and a form feed clears the screen (pyte takes it for a line
    feed)."""

    def __init__(self):
        self.screen = BbsScreen(COLUMNS, ROWS)
        self.stream = pyte.Stream(self.screen)

    def feed(self, data):
        # pyte takes neither a form feed nor the save and restore of the cursor as ANSI-BBS has
        # them (CSI s and CSI u).
        text = bytes(data).decode("cp437").replace("\x0c", "\x1b[2J\x1b[H")
        text = text.replace("\x1b[s", "\x1b7").replace("\x1b[u", "\x1b8")
        self.stream.feed(text)

    def cursor(self):
        return self.screen.cursor.y + 1, self.screen.cursor.x + 1

    def lines(self):
        return [line.rstrip() for line in self.screen.display]

    def cell(self, row, column):
        return self.screen.buffer[row][column]

    def text(self):
        """The screen as text, its trailing blank lines left out."""
        lines = self.lines()
        while lines and not lines[-1]:
            lines.pop()
        return "\n".join(lines)


def screen_of(data):
    """The screen that `data` leaves."""
    screen = Screen()
    screen.feed(data)
    return screen
