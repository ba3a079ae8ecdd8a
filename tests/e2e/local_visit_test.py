#!/usr/bin/env python3
"""A whole local visit of the built door, played from the keyboard in tmux.

Usage: local_visit_test.py <build dir> <source dir>

A fresh directory holds the configuration file and a word file of one word,
so the word is known. The visit: name at the local logon prompt, title,
Play, one wrong letter and the three right ones, no second word, the high
scores and the champions from the limit menu, quit. Then the data files and
the bulletin are checked byte by byte.
"""
import os
import shutil
import struct
import tempfile
import time

from e2e_support import FAILURES, Tmux, check, door_path, prepare, real48, report, text_field

door = door_path()
work = tempfile.mkdtemp(prefix="rq-e2e.")
tmux = Tmux("rq-e2e", "door")
screen, wait_for, keys = tmux.screen, tmux.wait_for, tmux.keys


def main():
    # The configuration of a local logon and a word file holding "CAT" only.
    prepare(work, words=True)

    command = "cd %s && %s door.cfg /L; echo $? > exit.code; sleep 60" % (work, door)
    tmux("new-session", "-d", "-s", "door", "-x", "80", "-y", "25", "env TERM=xterm-256color LANG=C.UTF-8 sh -c '%s'" % command)
    try:
        wait_for("Please enter your name")
        keys("Test Player", "Enter")
        wait_for("PAUSE")  # the title
        keys("x")
        wait_for("Play RopeQuest")
        keys("p")
        wait_for("Today's High")
        keys("x")
        wait_for("Your word has 3 letters")
        keys("z")  # wrong: the first stage of the figure
        time.sleep(0.6)
        keys("c")
        keys("a")
        keys("t")
        wait_for("You got it!")
        shown = wait_for("Play another word")
        check("1 of 10" in shown, "the board shows 1 of 10 words")
        keys("n")
        wait_for("Quit to BBS")  # the limit menu
        keys("h")
        wait_for("H I G H   S C O R E S")
        shown = wait_for("PAUSE")
        check("Test Player" in shown and "300" in shown, "the high scores list the player with 300:\n" + shown)
        keys("x")
        wait_for("M o n t h l y   C h a m p s")
        wait_for("PAUSE")
        keys("x")
        wait_for("Quit to BBS")
        keys("q")
        deadline = time.time() + 20
        while not os.path.exists(os.path.join(work, "exit.code")) and time.time() < deadline:
            time.sleep(0.1)
        with open(os.path.join(work, "exit.code")) as f:
            check(f.read().strip() == "0", "exit code 0")
        shown = screen()
        check("Compiled" in shown, "the exit screen stays visible:\n" + shown)
    finally:
        tmux.kill_server()

    today = time.strftime("%m/%d/%y")
    player = open(os.path.join(work, "data", "RpQuest.Dat"), "rb").read()
    check(len(player) == 160, "one player record")
    check(struct.unpack_from("<h", player, 0)[0] == 0, "Index 0")
    check(text_field(player, 2, 31) == "Test Player", "Name")
    check(player[33:39] == real48(300), "TotalScore 300: %s" % player[33:39].hex())
    check(player[39:45] == real48(300), "TodayScore 300: %s" % player[39:45].hex())
    words_played, words_allowed, minutes = struct.unpack_from("<hhh", player, 45)
    check((words_played, words_allowed) == (1, 10), "1 of 10 words: %d of %d" % (words_played, words_allowed))
    check(minutes in (29, 30), "minutes left stored: %d" % minutes)
    check(text_field(player, 51, 9) == today, "LastPlayed today")
    check(player[60:] == bytes(100), "reserved bytes zero")

    stats = open(os.path.join(work, "data", "Stats.Dat"), "rb").read()
    check(len(stats) == 489, "statistics record size")
    check(stats[7:13] == real48(300), "day's high score 300")
    check(text_field(stats, 13, 256) == "Test Player", "day's high scorer")
    check(text_field(stats, 280, 11) == today, "DayDate today")

    top = open(os.path.join(work, "data", "HighScor.Dat"), "rb").read()
    check(len(top) == 470, "top-ten record size")
    check(text_field(top, 0, 31) == "Test Player" and top[310:316] == real48(300), "place 1")
    check(all(text_field(top, 31 * k, 31) == "No-One" for k in range(1, 10)), "places 2-10 empty")
    check(len(open(os.path.join(work, "data", "HallFame.Dat"), "rb").read()) == 548, "hall of fame")

    bulletin = open(os.path.join(work, "ROPE_TOP.ANS"), "rb").read()
    lines = bulletin.split(b"\r\n")
    check(len(lines) == 26 and lines[-1] == b"", "25 lines ending in CR LF")
    place1 = lines[13].decode("cp437")
    check("Test Player" + " " * 18 in place1 and " $ " in place1 and " " * 14 + "300  " in place1,
          "place 1 of the bulletin: %r" % place1)
    check("No-One" in lines[14].decode("cp437"), "place 2 of the bulletin is empty")

    if not FAILURES:
        shutil.rmtree(work)
        print("ok")
    report()


if __name__ == "__main__":
    main()
