#!/usr/bin/env python3
"""The sysop's terminal, driven through tmux: the plain start-up lines and the
local logon's line editor, the door's picture with its colours and status
line, blinking text, the sysop keys decoded from a real terminal's sequences
(F7, Home, Alt+D, F9), the shell and the way back, the processor time of a waiting door, and a
terminal given back in its normal mode with the last picture still on it
(after F9 and after SIGTERM).

Usage: local_console_test.py <build dir> <source dir>
"""
import os
import re
import shutil
import tempfile
import threading
import time

from e2e_support import GAP_CFG, Tmux, check, cpu_seconds, door_path, door_sys, report, wait_until, write

door = door_path()
work = tempfile.mkdtemp(prefix="rq-console.")
tmux = Tmux("rq-console", "rq")
keys, typed = tmux.keys, tmux.typed
ROWS, COLUMNS = 30, 100

# A caller at 2400 bits per second whose terminal has no ANSI: the door shows
# its notice and waits at the pause prompt, whatever the rest of the game does.
DOOR_SYS = door_sys(2400, b"NG")


def screen(escapes=False):
    return tmux.screen(escapes).split("\n")


def row(n, escapes=False):
    rows = screen(escapes)
    return rows[n - 1] if n <= len(rows) else ""


def wait_for(predicate, seconds=10):
    return wait_until(predicate, seconds)


def shown(text):
    return any(text in r for r in screen())


def door_pid():
    shell = int(tmux("display-message", "-p", "-t", "rq", "#{pane_pid}").strip())
    with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
        children = f.read().split()
    for pid in children:
        with open("/proc/%s/comm" % pid) as f:
            if f.read().strip() == "ropequest":
                return int(pid)
    return None


def run_in_pane(command):
    """Starts command in the pane's shell, followed by its exit code and the
    terminal's modes as it was given back."""
    keys("clear", "Enter")
    wait_for(lambda: not shown("clear"), 5)
    typed("%s; echo EXIT=$?; stty -a | grep -o -- ' -\\?icanon\\| -\\?echo ' | tr -d '\\n'; echo ' MODES'" % command)
    keys("Enter")


def check_given_back(what, last_picture_text):
    """The door has ended: exit code 0, normal modes, the picture still shown
    above the shell's next lines."""
    if not check(wait_for(lambda: shown("MODES"), 15), "%s: the door did not end" % what):
        return
    rows = screen()
    exit_row = next(i for i, r in enumerate(rows) if "EXIT=" in r)
    check(rows[exit_row].strip() == "EXIT=0", "%s: %r" % (what, rows[exit_row]))
    modes = rows[exit_row + 1]
    check("icanon" in modes and "-icanon" not in modes and "echo" in modes and "-echo" not in modes,
          "%s: terminal modes not restored: %r" % (what, modes))
    picture = [i for i, r in enumerate(rows) if last_picture_text in r]
    check(picture and picture[0] < exit_row,
          "%s: the door's last picture (%r) is not above the shell's output:\n%s" %
          (what, last_picture_text, "\n".join(rows)))


def local_logon():
    write(work, "door.cfg", GAP_CFG)
    run_in_pane("%s door.cfg /L" % door)
    check(wait_for(lambda: shown("\u25a0 Please enter your name:")),
          "no local logon prompt:\n" + "\n".join(screen()))
    check(shown("\u25a0 Local Logon"), "the plain lines do not show CP437 as Unicode")
    pid = door_pid()
    if check(pid is not None, "the door's process is not found"):
        before = cpu_seconds(pid)
        time.sleep(5)
        used = cpu_seconds(pid) - before
        check(used < 0.05, "at the name prompt the door used %.2f s of processor time in 5 s" % used)
    typed("Testerx")
    keys("BSpace")
    typed("!")
    check(wait_for(lambda: shown("\u25a0 Please enter your name: Tester!")),
          "the line editor's echo is wrong: %r" % [r for r in screen() if "name" in r])
    keys("Enter")
    # Whatever the game shows first, F9 ends the door at its first key wait.
    if not wait_for(lambda: shown("MODES"), 3):
        keys("F9")
    check_given_back("local logon", "The RopeQuest door has closed.  Come back soon!")
    # The closing notice's title blinks in light red (attribute 140).
    thanks = [r for r in screen(escapes=True) if "Thanks for playing" in r]
    check(thanks and re.search(r"\x1b\[(?:[0-9;]*;)?5(?:;[0-9;]*)?m(?:\x1b\[[0-9;]*m)*Rope", thanks[0]),
          "the closing notice does not blink: %r" % thanks)


class CallerLine:
    """The caller's end of a pty pair; what the door sends is read and kept."""

    def __init__(self):
        self.master, slave = os.openpty()
        self.path = os.ttyname(slave)
        self.slave = slave
        self.received = b""
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                return
            if not chunk:
                return
            self.received += chunk


def remote_caller(ending):
    write(work, "DOOR.SYS", DOOR_SYS)
    line = CallerLine()
    run_in_pane("COMSPEC=/bin/sh ROPEQUEST_SHELL=1 ROPEQUEST_COM1=%s %s door.cfg" % (line.path, door))
    if not check(wait_for(lambda: "(2400)" in row(25) and "PAUSE" in "".join(screen())),
                 "%s: the door is not waiting with its status line:\n%s" % (ending, "\n".join(screen()))):
        keys("F9")
        return
    check(shown("I'm sorry, you MUST have Ansi to play RopeQuest."), "%s: no notice on the local screen" % ending)
    status = row(24, escapes=True)
    check(re.search(r"\x1b\[[0-9;]*30[m;]", status) and re.search(r"\x1b\[[0-9;]*47[m;]", status),
          "%s: the status line is not black on light gray: %r" % (ending, status))
    check("\u25a0" in "".join(screen()), "%s: the pause prompt's \u25a0 is not shown" % ending)

    pid = door_pid()
    if ending == "F9":
        before = cpu_seconds(pid)
        time.sleep(10)
        used = cpu_seconds(pid) - before
        check(used < 0.1, "the waiting door used %.2f s of processor time in 10 s (1%% is 0.1 s)" % used)

        keys("F7")
        check(wait_for(lambda: "Time Left : 50" in row(25)), "F7 did not give 5 minutes: %r" % row(25))
        keys("Home")
        check(wait_for(lambda: "[F9] Quit Door" in row(24) and "[ALT]+[D] Drop To DOS" in row(24)),
              "Home did not show the sysop keys: %r" % row(24))
        # Alt+D: the shell (COMSPEC) gets the terminal, and the door takes it back.
        keys("M-d")
        if check(wait_for(lambda: shown("Type EXIT to return to the door.....")), "Alt+D did not open the shell"):
            typed("echo shell-$((6*7))")
            keys("Enter")
            check(wait_for(lambda: shown("shell-42")), "the shell does not answer:\n" + "\n".join(screen()))
            typed("exit")
            keys("Enter")
            check(wait_for(lambda: not shown("shell-42") and "[F9] Quit Door" in row(24)
                           and shown("I'm sorry, you MUST have Ansi to play RopeQuest.")),
                  "the door's screen did not come back after the shell:\n" + "\n".join(screen()))
        keys("F9")
    else:
        os.kill(pid, 15)
    check_given_back(ending, "I'm sorry, you MUST have Ansi to play RopeQuest.")
    os.close(line.slave)


try:
    tmux("new-session", "-d", "-s", "rq", "-x", str(COLUMNS), "-y", str(ROWS), "-c", work,
         "env", "TERM=screen", "PS1=$ ", "bash", "--norc", "--noprofile")
    tmux("set-option", "-t", "rq", "escape-time", "0")
    wait_for(lambda: shown("$"), 5)
    local_logon()
    remote_caller("F9")
    remote_caller("SIGTERM")
finally:
    tmux.kill_server()
    shutil.rmtree(work, ignore_errors=True)

report()
