#!/usr/bin/env python3
"""A caller on a UTF-8 terminal: the door's stream, taken in by a real
terminal emulator (xterm.js, headless, 80x25), shows the same glyphs as the
sysop's screen.

- ROPEQUEST_CHARSET=utf8: the door runs in tmux (the sysop's terminal) with
  the caller on a pty given as COM1; the caller's terminal is the emulator.
  Through the title, the menu, help, the score frames and a word played to
  the end, rows 1-23 of both screens hold the same characters.
- ROPEQUEST_CHARSET=auto with the same emulator: it answers the door's
  question by itself, so the door speaks UTF-8 to it; the answer is not
  taken for a key, and the question leaves nothing on a screen that already
  shows text.
- ROPEQUEST_CHARSET=auto with a caller that never answers: after the time
  limit the door goes on in CP437.
- ROPEQUEST_CHARSET=utf8 with the caller on standard output: a start-up
  error reaches the caller in UTF-8.

The emulator comes from npm (@xterm/headless), installed under the build
directory on first use; the test is skipped (exit 77) when it cannot be.

Usage: utf8_caller_test.py <build dir> <source dir>
"""
import base64
import difflib
import json
import os
import queue
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from e2e_support import FAILURES, Tmux, check, door_path, door_sys, ended, prepare, report

SKIPPED = 77
BUILD = os.path.abspath(sys.argv[1])
NODE_PREFIX = os.path.join(BUILD, "e2e-node")
NODE_MODULES = os.path.join(NODE_PREFIX, "node_modules")
TERMINAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "xterm_caller.js")
DOOR_SYS = door_sys(38400, b"GR")
# What the door asks an auto caller's terminal before the first screen.
PROBE = b"\x1b[s\x1b[6n\xc3\xa9\x1b[6n\x1b[u  \x1b[u"
ROWS = 23  # the door's window; rows 24-25 are the sysop's status line

# tmux must take and give the door's UTF-8 as it is.
os.environ["LC_ALL"] = "C.UTF-8"


def install_emulator():
    """True once @xterm/headless can be loaded; installs it on first use."""
    if os.path.exists(os.path.join(NODE_MODULES, "@xterm", "headless", "package.json")):
        return True
    if not shutil.which("node") or not shutil.which("npm"):
        print("SKIP: node and npm are needed for the terminal emulator (scripts/install-deps installs them)")
        return False
    os.makedirs(NODE_PREFIX, exist_ok=True)
    try:
        done = subprocess.run(["npm", "install", "--prefix", NODE_PREFIX, "--no-save", "--no-package-lock",
                               "--no-audit", "--no-fund", "--loglevel=error", "@xterm/headless@6"],
                              capture_output=True, text=True, timeout=600)
    except subprocess.TimeoutExpired:
        print("SKIP: npm could not install @xterm/headless in 10 minutes")
        return False
    if done.returncode != 0:
        print("SKIP: npm could not install @xterm/headless:\n" + done.stderr[-2000:])
        return False
    return True


class Terminal:
    """The caller's terminal program: what the door sends goes into the
    emulator; what the emulator answers by itself goes back on the line."""

    def __init__(self, fd):
        self.fd = fd
        self.received = b""
        self.node = subprocess.Popen(["node", TERMINAL], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     env=dict(os.environ, NODE_PATH=NODE_MODULES))
        self.screens = queue.Queue()
        self.answers = b""
        threading.Thread(target=self._read_emulator, daemon=True).start()

    def _read_emulator(self):
        for line in self.node.stdout:
            kind, _, rest = line.decode().rstrip("\n").partition(" ")
            if kind == "R":
                data = base64.b64decode(rest)
                self.answers += data
                try:
                    os.write(self.fd, data)
                except OSError:
                    pass
            elif kind == "S":
                self.screens.put(json.loads(rest))

    def feed(self, data):
        self.node.stdin.write(b"D " + base64.b64encode(data) + b"\n")
        self.node.stdin.flush()

    def pump(self, seconds=0.05):
        """Takes in what the door has sent, waiting up to seconds for the first of it."""
        while True:
            ready, _, _ = select.select([self.fd], [], [], seconds)
            if not ready:
                return
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.received += chunk
            self.feed(chunk)
            seconds = 0

    def screen(self):
        """Rows 1-23 as the emulator shows them, trailing blanks cut."""
        self.pump()
        self.node.stdin.write(b"S\n")
        self.node.stdin.flush()
        return [row.rstrip() for row in self.screens.get(timeout=30)[:ROWS]]

    def wait(self, text, since=0, seconds=30):
        """Until the door's bytes since the mark hold text (UTF-8)."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.pump(0.1)
            if text.encode() in self.received[since:]:
                return True
        FAILURES.append("the caller did not get %r; last bytes: %r" % (text, self.received[-300:]))
        return False

    def send(self, keys):
        os.write(self.fd, keys)

    def close(self):
        self.node.stdin.close()
        ended(self.node, 10)


def sysop_rows(tmux):
    return [row.rstrip() for row in tmux.screen().split("\n")[:ROWS]]


def same_screens(terminal, tmux, what, seconds=30):
    """Waits until the caller's rows 1-23 and the sysop's hold the same text."""
    deadline = time.time() + seconds
    while True:
        caller, sysop = terminal.screen(), sysop_rows(tmux)
        if caller == sysop:
            return True
        if time.time() > deadline:
            diff = "\n".join(difflib.unified_diff(sysop, caller, "sysop", "caller", lineterm=""))
            FAILURES.append("%s: the caller's screen differs from the sysop's:\n%s" % (what, diff))
            return False
        time.sleep(0.3)


def run_door_in_tmux(tmux, work, line, charset):
    tmux("new-session", "-d", "-s", "rq", "-x", "80", "-y", "25", "-c", work,
         "env", "TERM=screen", "ROPEQUEST_COM1=" + line, "ROPEQUEST_CHARSET=" + charset,
         "sh", "-c", "%s door.cfg; echo EXIT=$?; sleep 60" % door_path())


def play_and_compare(terminal, tmux, name):
    """Title, menu, help, scores, a word to the end; the screens compared at each."""
    steps = [
        (None, "PAUSE", "title"),
        (b"x", "Play RopeQuest", "main menu"),
        (b"i", "PAUSE", "help"),
        (b"x", "Play RopeQuest", "menu again"),
        (b"h", "PAUSE", "high scores"),
        (b"x", "PAUSE", "hall of fame"),
        (b"x", "Play RopeQuest", "menu after the scores"),
        (b"p", "PAUSE", "today's high"),
        (b"x", "Your word has 3 letters", "empty board"),
        (b"z", "Z", "a wrong letter and the figure"),
        (b"cat", "Play another word", "the word found"),
        (b"n", "Quit to BBS", "limit menu"),
    ]
    for keys, marker, what in steps:
        at = 0  # the title is already there
        if keys:
            at = len(terminal.received)
            terminal.send(keys)
        if not terminal.wait(marker, at):
            return False
        if not same_screens(terminal, tmux, "%s, %s" % (name, what)):
            return False
    terminal.send(b"q")
    return terminal.wait("Come back soon!")


def door_ended_well(tmux, name):
    deadline = time.time() + 30
    while time.time() < deadline and "EXIT=" not in tmux.screen():
        time.sleep(0.2)
    return check("EXIT=0" in tmux.screen(), "%s: the door did not end with exit code 0:\n%s" % (name, tmux.screen()))


def emulator_session(charset):
    name = "ROPEQUEST_CHARSET=" + charset
    work = tempfile.mkdtemp(prefix="rq-utf8.")
    prepare(work, DOOR_SYS, words=True)
    master, slave = os.openpty()
    terminal = Terminal(master)
    tmux = Tmux("rq-utf8", "rq")
    run_door_in_tmux(tmux, work, os.ttyname(slave), charset)
    try:
        if terminal.wait("PAUSE"):
            os.close(slave)
            slave = None
            if charset == "auto":
                check(terminal.received.startswith(PROBE), "%s: the first bytes are not the question: %r" %
                      (name, terminal.received[:40]))
                check(terminal.answers.count(b"R") == 2, "%s: the emulator answered %r" % (name, terminal.answers))
                # The answer was no key: the title still waits for one.
                time.sleep(1)
                terminal.pump()
                check(b"Play RopeQuest" not in terminal.received, "%s: the answer passed the title's pause" % name)
            check("\u2588".encode() in terminal.received and b"\xdb" not in terminal.received,
                  "%s: the title's blocks did not reach the caller in UTF-8" % name)
            if play_and_compare(terminal, tmux, name):
                door_ended_well(tmux, name)
    finally:
        tmux.kill_server()
        terminal.close()
        if slave is not None:
            os.close(slave)
        os.close(master)
        shutil.rmtree(work, ignore_errors=True)


def probe_leaves_the_screen_as_it_was():
    """The question, written after a BBS's last line, in the emulator."""
    reader, writer = os.pipe()
    terminal = Terminal(writer)
    try:
        terminal.feed(b"Welcome to the BBS\r\nSelect a door: 7")
        before = terminal.screen()
        terminal.feed(PROBE)
        check(terminal.screen() == before, "the question shows on the caller's screen: %r" % terminal.screen()[:2])
        check(terminal.answers == b"\x1b[2;17R\x1b[2;18R",
              "the emulator's answers were %r, not one column apart" % terminal.answers)
    finally:
        terminal.close()
        os.close(reader)
        os.close(writer)


def startup_error_in_utf8():
    """A caller on standard output (the default line) gets a start-up error
    in UTF-8; the host's log gets it as ever."""
    work = tempfile.mkdtemp(prefix="rq-utf8.")
    prepare(work)  # no drop file
    env = dict(os.environ, ROPEQUEST_CHARSET="utf8")
    env.pop("ROPEQUEST_COM1", None)
    proc = subprocess.Popen([door_path(), "door.cfg"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = proc.communicate(timeout=60)
    expected = ("\u25a0 ERROR: .\\DOOR.SYS not found!\n" + " " * 11 + "Thanks for playing RopeQuest!  Returning you "
                "to the BBS...\n" + " " * 11 + "The RopeQuest door has closed.  Come back soon!\n")
    check(proc.returncode == 0, "start-up error: exit code %d" % proc.returncode)
    check(out == expected.replace("\n", "\r\n").encode("utf-8"),
          "start-up error: the caller got %r, expected it in UTF-8" % out)
    check(err.decode("utf-8", "replace") == expected, "start-up error: the log got %r" % err)
    shutil.rmtree(work, ignore_errors=True)


def auto_without_an_answer():
    """A caller whose terminal never answers gets CP437 after the time limit."""
    work = tempfile.mkdtemp(prefix="rq-utf8.")
    prepare(work, DOOR_SYS, words=True)
    master, slave = os.openpty()
    env = dict(os.environ, ROPEQUEST_COM1=os.ttyname(slave), ROPEQUEST_CHARSET="auto")
    proc = subprocess.Popen([door_path(), "door.cfg"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    received = b""
    asked_at = None
    deadline = time.time() + 60
    while b"PAUSE" not in received and time.time() < deadline:
        ready, _, _ = select.select([master], [], [], 0.2)
        if ready:
            received += os.read(master, 65536)
            if asked_at is None and received.startswith(PROBE):
                asked_at = time.time()
    titled_at = time.time()
    check(received.startswith(PROBE), "auto, no answer: the first bytes are not the question: %r" % received[:40])
    check(b"PAUSE" in received, "auto, no answer: no title: %r" % received[-200:])
    check(asked_at is not None and titled_at - asked_at > 2.5,
          "auto, no answer: the title came before the time limit was up")
    check(b"\xdb" in received and "\u2588".encode() not in received,
          "auto, no answer: the title's blocks are not CP437 bytes")
    os.close(master)  # hang up
    check(ended(proc, 30) and proc.returncode == 0, "auto, no answer: exit code %s" % proc.returncode)
    os.close(slave)
    shutil.rmtree(work, ignore_errors=True)


if not install_emulator():
    sys.exit(SKIPPED)
probe_leaves_the_screen_as_it_was()
startup_error_in_utf8()
emulator_session("utf8")
emulator_session("auto")
auto_without_an_answer()
report()
