#!/usr/bin/env python3
"""A remote caller plays a word with the built door: on a pty given as the
COM1 device, and on standard input and output; then a caller who hangs up in
the middle of a word.

Usage: remote_play_test.py <build dir> <source dir>

Each run has a fresh directory with a GAP configuration, a DOOR.SYS naming
COM1 for an ANSI caller, and a word file of one word ("CAT"), so the word is
known. The caller's side reads the raw bytes the door sends and answers with
keys, as a terminal program would.
"""
import os
import shutil
import struct
import subprocess
import tempfile
import time

from e2e_support import (NOTICE_END, Caller, check, door_sys, play_to_the_end, prepare, real48, report, run_visit,
                         start_door, text_field)

# COM1 at 38400, an ANSI terminal ("GR" on line 20), 45 minutes left.
DOOR_SYS = door_sys(38400, b"GR")


def prepared():
    work = tempfile.mkdtemp(prefix="rq-remote.")
    prepare(work, DOOR_SYS, words=True)
    return work


def check_player(work, name, score, words):
    player = open(os.path.join(work, "data", "RpQuest.Dat"), "rb").read()
    check(len(player) == 160, "%s: one player record, %d bytes" % (name, len(player)))
    check(text_field(player, 2, 31) == "Joe Caller", "%s: the player's name" % name)
    check(player[33:39] == real48(score), "%s: TotalScore %d: %s" % (name, score, player[33:39].hex()))
    played = struct.unpack_from("<h", player, 45)[0]
    check(played == words, "%s: %d words played, the record says %d" % (name, words, played))


def pty_caller():
    work = prepared()
    master, slave = os.openpty()
    proc = start_door(work, os.ttyname(slave))
    caller = Caller(master, master, "pty")
    caller.wait_for(b"PAUSE")
    os.close(slave)  # the door has the device open now
    caller.seen = 0
    run_visit("pty", proc, caller, play_to_the_end)
    check(b"\x1b[" in caller.received, "pty: the caller got no ANSI codes")
    check_player(work, "pty", 300, 1)
    os.close(master)
    shutil.rmtree(work, ignore_errors=True)


def stdio_caller():
    work = prepared()
    proc = start_door(work, "stdio", stdin=subprocess.PIPE)
    caller = Caller(proc.stdout.fileno(), proc.stdin.fileno(), "stdio")
    run_visit("stdio", proc, caller, play_to_the_end)
    check_player(work, "stdio", 300, 1)
    err = proc.stderr.read()
    check(b"\x1b[" not in err, "stdio: the sysop's screen was drawn on standard error: %r" % err[:200])
    shutil.rmtree(work, ignore_errors=True)


def caller_hangs_up_mid_word():
    work = prepared()
    master, slave = os.openpty()
    proc = start_door(work, os.ttyname(slave))
    caller = Caller(master, master, "hang-up")

    def half_a_word(c):
        c.wait_for(b"PAUSE")
        os.close(slave)
        c.send(b"x")
        c.wait_for(b"Play RopeQuest")
        c.send(b"p")
        c.wait_for(b"Today's High")
        c.send(b"x")
        c.wait_for(b"Your word has 3 letters")
        c.send(b"c")
        time.sleep(1)
        before = open(os.path.join(work, "data", "RpQuest.Dat"), "rb").read()
        c.hung_up_at = time.time()
        c.before = before
        os.close(master)  # the caller's modem drops the line

    caller.hung_up_at = None
    run_visit("hang-up", proc, caller, half_a_word)
    if caller.hung_up_at:
        check(time.time() - caller.hung_up_at < 5, "hang-up: the door took too long to end")
        after = open(os.path.join(work, "data", "RpQuest.Dat"), "rb").read()
        check(after == caller.before, "hang-up: the player record changed after the hang-up")
        check_player(work, "hang-up", 0, struct.unpack_from("<h", caller.before, 45)[0])
    check(NOTICE_END not in caller.received, "hang-up: the closing notice was sent")
    shutil.rmtree(work, ignore_errors=True)


pty_caller()
stdio_caller()
caller_hangs_up_mid_word()

report()
