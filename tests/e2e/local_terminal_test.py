#!/usr/bin/env python3
"""The sysop's terminal as hosts and sysops really have it.

- A terminal type terminfo does not know (Synchronet sets TERM=pc3), or no
  TERM, on a terminal of 80x24: the local screen is drawn with the built-in
  ANSI sequences, standard error names the unknown type once, the terminal's
  last row says it is smaller than 80x25, and the keys still work (Home, F9).
  TERM=dumb draws nothing, and says so once.
- A local terminal that nobody reads (a pty whose other side is never read)
  while a caller on another line (a pty given as ROPEQUEST_COM1) plays a whole
  visit: the caller's game goes on at its own pace, the screen output the
  terminal does not take is dropped. The same visit with the terminal read
  all along gives the bytes the screen would have had; a terminal that stalls
  through the word and is read from the limit menu on ends up showing the
  same picture as the one read all along.

Prints what it measured: the visit's time with the terminal read and never
read, and the bytes of screen output dropped.

Usage: local_terminal_test.py <build dir> <source dir>
"""
import fcntl
import os
import shutil
import struct
import subprocess
import tempfile
import termios
import threading
import time

from e2e_support import (FAILURES, Caller, Tmux, check, door_path, door_sys, play_to_the_end, prepare, report,
                         run_visit, wait_until, write)

door = door_path()
DOOR_SYS = door_sys(38400, b"GR")


# ---- terminal types ----

def terminal_type(name, environment, drawn, said):
    """A local logon on an 80x24 terminal whose TERM is set by environment
    (an env(1) argument): the picture is drawn or not, and standard error
    holds the one line said."""
    work = tempfile.mkdtemp(prefix="rq-term.")
    prepare(work, words=True)
    tmux = Tmux("rq-term", "t")
    command = "%s door.cfg /L 2>err.txt; echo $? > exit.code; sleep 60" % door
    tmux("new-session", "-d", "-s", "t", "-x", "80", "-y", "24", "-c", work,
         "env %s LANG=C.UTF-8 sh -c '%s'" % (environment, command))
    try:
        tmux.wait_for("Please enter your name")
        tmux.typed("Sysop Sam")
        tmux.keys("Enter")
        if drawn:
            shown = tmux.wait_for("PAUSE")  # the title
            rows = shown.split("\n")
            check(len(rows) >= 24 and rows[23].startswith("This terminal is 80x24, the door's screen needs 80x25"),
                  "%s: the last row does not say the terminal is too small: %r" % (name, rows[23:]))
            coloured = tmux("capture-pane", "-p", "-e", "-t", "t")
            check("\x1b[" in coloured, "%s: the picture has no colours" % name)
            # Made large enough, the terminal shows the whole picture: the
            # status line below the door's window, and Home's help there.
            tmux("resize-window", "-t", "t", "-x", "80", "-y", "25")
            shown = tmux.wait_for("Sysop Sam")
            check("This terminal is" not in shown, "%s: the notice stays on a terminal of 80x25" % name)
            tmux.keys("Home")
            shown = tmux.wait_for("[F9] Quit Door")
            check("Drop To DOS" not in shown, "%s: the help names the shell key while the shell is off" % name)
        else:
            time.sleep(2)
            check("PAUSE" not in tmux.screen(), "%s: a picture was drawn" % name)
        tmux.keys("F9")
        wait_until(lambda: os.path.exists(os.path.join(work, "exit.code")), 10)
        code = open(os.path.join(work, "exit.code")).read().strip() if os.path.exists(
            os.path.join(work, "exit.code")) else None
        check(code == "0", "%s: exit code %s" % (name, code))
        err = open(os.path.join(work, "err.txt"), "rb").read()
        check(err == said + b"\n", "%s: standard error does not say %r once: %r" % (name, said, err))
    except AssertionError as e:
        FAILURES.append("%s: %s" % (name, e))
    finally:
        tmux.kill_server()
        shutil.rmtree(work, ignore_errors=True)


# ---- a local terminal that nobody reads ----

class LocalTerminal:
    """The door's own terminal: a pty of 80x25 whose other side is read only
    from the moment read_from() is called."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.received = b""
        self.reading = False

    def read_from_now(self):
        self.reading = True
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.received += chunk

    def rest(self):
        """What the pty holds that was not read yet (the door has ended)."""
        fcntl.fcntl(self.master, fcntl.F_SETFL, fcntl.fcntl(self.master, fcntl.F_GETFL) | os.O_NONBLOCK)
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:  # EAGAIN: empty; EIO: the other side is closed
                return
            if not chunk:
                return
            self.received += chunk


def visit(name, read="always"):
    """One caller's whole visit on a pty line while the door's terminal is
    read always, never, or from the limit menu on. Returns the local
    terminal's bytes and the visit's seconds."""
    work = tempfile.mkdtemp(prefix="rq-unread.")
    prepare(work, DOOR_SYS, words=True)
    local = LocalTerminal()
    if read == "always":
        local.read_from_now()
    master, slave = os.openpty()
    env = dict(os.environ, ROPEQUEST_COM1=os.ttyname(slave), TERM="xterm-256color", LANG="C.UTF-8")
    env.pop("ROPEQUEST_SHELL", None)
    started = time.time()
    proc = subprocess.Popen([door, "door.cfg"], cwd=work, env=env, stdin=local.slave, stdout=local.slave,
                            stderr=subprocess.DEVNULL)
    caller = Caller(master, master, name)

    def at_limit_menu(_):
        if read == "from the limit menu":
            local.read_from_now()
            time.sleep(0.5)  # the terminal takes what waits, then the picture as it is now

    seconds = []

    def whole_visit(c):
        play_to_the_end(c, at_limit_menu=at_limit_menu)
        seconds.append(time.time() - started)

    run_visit(name, proc, caller, whole_visit)
    if read == "never":
        local.rest()
    else:
        time.sleep(0.5)  # the reader takes the last bytes
    os.close(slave)
    os.close(master)
    os.close(local.slave)
    os.close(local.master)
    shutil.rmtree(work, ignore_errors=True)
    return local.received, seconds[0] if seconds else None


def picture(data, tag):
    """The 80x25 picture a terminal shows after data: replayed in tmux."""
    directory = tempfile.mkdtemp(prefix="rq-replay.")
    write(directory, "screen.bin", data)
    tmux = Tmux("rq-replay-%s" % tag, "r")
    try:
        tmux("new-session", "-d", "-s", "r", "-x", "80", "-y", "25", "-c", directory,
             "env LANG=C.UTF-8 sh -c 'cat screen.bin; touch done; sleep 60'")
        wait_until(lambda: os.path.exists(os.path.join(directory, "done")), 10)
        time.sleep(0.3)
        return tmux.screen().split("\n")
    finally:
        tmux.kill_server()
        shutil.rmtree(directory, ignore_errors=True)


def unread_terminal():
    read, read_seconds = visit("terminal read")
    unread, unread_seconds = visit("terminal never read", read="never")
    late, _ = visit("terminal read from the limit menu", read="from the limit menu")
    if read_seconds is None or unread_seconds is None:
        return
    check(b"Come back soon!" in read, "read: the local screen did not show the closing notice")
    # Never read, the caller's visit takes no longer than with a terminal
    # read all along (the caller's own pace: the same keys, the same pauses).
    check(unread_seconds < read_seconds + 3,
          "an unread terminal held the caller up: %.1f s against %.1f s" % (unread_seconds, read_seconds))
    check(0 < len(unread) < len(read),
          "the unread terminal took %d bytes of %d: nothing was dropped" % (len(unread), len(read)))
    print("measured: visit %.1f s with the terminal read (%d bytes of screen output), %.1f s with it never read "
          "(%d bytes taken, %d dropped)" % (read_seconds, len(read), unread_seconds, len(unread),
                                             len(read) - len(unread)))
    print("measured: stalled through the word, then read: %d bytes" % len(late))
    check(len(late) < len(read), "the terminal stalled through the word got every frame: %d bytes" % len(late))
    # The terminal that caught up shows the door's last picture, as the one
    # read all along does.
    want, got = picture(read, "read"), picture(late, "late")
    check(want == got and any("Come back soon!" in r for r in got),
          "the terminal read from the limit menu on does not show the last picture:\n%s\n---- read all along:\n%s"
          % ("\n".join(got), "\n".join(want)))


for case in [
    ("pc3", "TERM=pc3", True, b"terminal type 'pc3' is not in terminfo: the local screen uses ANSI sequences"),
    ("no TERM", "-u TERM", True, b"TERM is not set: the local screen uses ANSI sequences"),
    ("dumb", "TERM=dumb", False, b"TERM=dumb cannot place the cursor: the local screen is not drawn"),
]:
    terminal_type(*case)
unread_terminal()
report()
