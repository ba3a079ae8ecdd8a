#!/usr/bin/env python3
"""The sysop's chat and shell with a remote caller connected: the door runs
in tmux (the sysop's terminal) with the caller on a pty given as COM1.

F10 opens the split-screen chat: each side's text reaches the other, ESC
puts the menu back on both screens. Alt+D drops the sysop to a shell: the
caller is told first, the shell runs in the sysop's terminal, and after
"exit" both screens show the menu again and the door is back in its own
directory (the word played afterwards is stored there).

Usage: sysop_chat_shell_test.py <build dir> <source dir>
"""
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

build_dir = os.path.abspath(sys.argv[1])
door = os.path.join(build_dir, "ropequest")
work = tempfile.mkdtemp(prefix="rq-sysop.")
socket_name = "rq-sysop-%d" % os.getpid()
failures = []

DOOR_SYS = (b"COM1:\r\n38400\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Caller\r\nSpringfield\r\n"
            b"555-1234\r\n555-9999\r\nSECRET\r\n50\r\n12\r\n01/01/94\r\n2700\r\n45\r\nGR\r\n")
ANSI_CODE = re.compile(rb"\x1b\[[0-9;]*[A-Za-z]")


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def tmux(*args):
    return subprocess.run(["tmux", "-L", socket_name, "-f", "/dev/null", *args],
                          capture_output=True, text=True, check=True).stdout


def screen():
    return tmux("capture-pane", "-p", "-t", "rq")


def keys(*names):
    tmux("send-keys", "-t", "rq", *names)


def typed(text):
    tmux("send-keys", "-t", "rq", "-l", text)


def wait_for(predicate, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


class Caller:
    def __init__(self, fd):
        self.fd = fd
        self.received = b""

    def pump(self):
        while True:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if not ready:
                return
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.received += chunk

    def mark(self):
        self.pump()
        return len(self.received)

    def got(self, text, since=0):
        self.pump()
        return text in ANSI_CODE.sub(b"", self.received[since:])

    def wait(self, text, since=0, seconds=15):
        return check(wait_for(lambda: self.got(text, since), seconds),
                     "the caller did not get %r; last bytes: %r" % (text, self.received[-200:]))

    def send(self, data):
        os.write(self.fd, data)
        time.sleep(0.1)


def main():
    with open(os.path.join(work, "door.cfg"), "wb") as f:
        f.write(b"GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n0\r\n")
    with open(os.path.join(work, "DOOR.SYS"), "wb") as f:
        f.write(DOOR_SYS)
    with open(os.path.join(work, "RpQuest.Wrd"), "wb") as f:
        f.write(struct.pack("<i", 0) + bytes([3]) + b"CAT" + bytes(13))
    master, slave = os.openpty()
    caller = Caller(master)
    elsewhere = tempfile.mkdtemp(prefix="rq-elsewhere.")

    tmux("new-session", "-d", "-s", "rq", "-x", "80", "-y", "25", "-c", work,
         "env", "TERM=screen", "PS1=sh$ ", "COMSPEC=/bin/sh", "ROPEQUEST_COM1=" + os.ttyname(slave),
         "sh", "-c", "%s door.cfg; echo EXIT=$?; sleep 60" % door)
    tmux("set-option", "-t", "rq", "escape-time", "0")
    try:
        caller.wait(b"PAUSE")
        os.close(slave)
        caller.send(b"x")
        caller.wait(b"Play RopeQuest")
        check(wait_for(lambda: "Play RopeQuest" in screen()), "the sysop does not see the menu:\n" + screen())

        # Chat: the bar, both halves, ESC puts the menu back.
        at = caller.mark()
        keys("F10")
        caller.wait(b" Chat Mode ", at)
        typed("hello caller")
        caller.wait(b"hello caller", at)
        caller.send(b"hi sysop")
        check(wait_for(lambda: "hi sysop" in screen().split("\n")[11]),
              "the caller's words are not on row 12 of the sysop's screen:\n" + screen())
        check("hello caller" in screen().split("\n")[0], "the sysop's words are not on row 1:\n" + screen())
        at = caller.mark()
        keys("Escape")
        caller.wait(b"Play RopeQuest", at)
        check(wait_for(lambda: "Play RopeQuest" in screen() and "Chat Mode" not in screen()),
              "the menu is not back on the sysop's screen after chat:\n" + screen())

        # Shell: the caller is told at once, the sysop gets a prompt.
        at = caller.mark()
        keys("M-d")
        caller.wait(b"Your sysop has dropped to DOS.....", at, seconds=5)
        check(wait_for(lambda: "sh$" in screen()), "no shell prompt for the sysop:\n" + screen())
        check("Type EXIT to return to the door....." in screen(), "no return hint:\n" + screen())
        typed("cd %s && exit" % elsewhere)
        keys("Enter")
        caller.wait(b"Play RopeQuest", at)
        check(wait_for(lambda: "Play RopeQuest" in screen()),
              "the menu is not back on the sysop's screen after the shell:\n" + screen())

        # A word after the shell: stored in the door's own directory.
        caller.send(b"p")
        caller.wait(b"Today's High", at)
        caller.send(b"x")
        caller.wait(b"Your word has 3 letters", at)
        caller.send(b"cat")
        caller.wait(b"Play another word", at)
        caller.send(b"n")
        caller.wait(b"Quit to BBS", at)
        caller.send(b"q")
        check(wait_for(lambda: "EXIT=0" in screen(), 30), "the door did not end with code 0:\n" + screen())
        check(os.path.exists(os.path.join(work, "data", "RpQuest.Dat")), "no player file in the door's directory")
        check(not os.path.exists(os.path.join(elsewhere, "data")), "the door wrote its data where the shell left off")
    finally:
        subprocess.run(["tmux", "-L", socket_name, "kill-server"], capture_output=True)
        os.close(master)
        shutil.rmtree(elsewhere, ignore_errors=True)


try:
    main()
finally:
    shutil.rmtree(work, ignore_errors=True)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
