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
import select
import shutil
import tempfile
import time

from e2e_support import ANSI_CODE, Tmux, check, door_path, door_sys, prepare, report, wait_until

door = door_path()
work = tempfile.mkdtemp(prefix="rq-sysop.")
tmux = Tmux("rq-sysop", "rq")
keys, typed = tmux.keys, tmux.typed
screen = tmux.screen

DOOR_SYS = door_sys(38400, b"GR")


def wait_for(predicate, seconds=15):
    return wait_until(predicate, seconds)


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
    prepare(work, DOOR_SYS, words=True)
    master, slave = os.openpty()
    caller = Caller(master)
    elsewhere = tempfile.mkdtemp(prefix="rq-elsewhere.")

    tmux("new-session", "-d", "-s", "rq", "-x", "80", "-y", "25", "-c", work,
         "env", "TERM=screen", "PS1=sh$ ", "COMSPEC=/bin/sh", "ROPEQUEST_SHELL=1", "ROPEQUEST_COM1=" + os.ttyname(slave),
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
        tmux.kill_server()
        os.close(master)
        shutil.rmtree(elsewhere, ignore_errors=True)


try:
    main()
finally:
    shutil.rmtree(work, ignore_errors=True)

report()
