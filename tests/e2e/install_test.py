#!/usr/bin/env python3
"""The installed door, set up as the sysop's guide says.

Usage: install_test.py <build dir> <source dir>

`cmake --install` puts the programs, the word list, the example door.cfg, the
guide and the man pages into a scratch prefix. The man pages render without
a warning. Then a new door directory is made with the guide's own commands
(copied out of docs/SYSOP.md, /usr read as the scratch prefix), and the
installed ropequest runs a local logon there in tmux: a name, the title, one
word played to its end, quit. The player's record shows the word.
"""
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from e2e_support import FAILURES, Tmux, check, report, text_field

build, source = (os.path.abspath(p) for p in sys.argv[1:3])
scratch = tempfile.mkdtemp(prefix="rq-install.")
prefix = os.path.join(scratch, "usr")
door_dir = os.path.join(scratch, "srv", "ropequest")
tmux = Tmux("rq-install", "door")

INSTALLED = [
    "bin/ropequest", "bin/chaincnv", "bin/mkwords", "bin/rqleague",
    "share/ropequest/RpQuest.Wrd", "share/ropequest/WORDLIST-COPYRIGHT", "share/ropequest/door.cfg",
    "share/doc/ropequest/SYSOP.md", "share/doc/ropequest/screens/web_page.png",
    "share/man/man6/ropequest.6.gz", "share/man/man1/chaincnv.1.gz", "share/man/man1/mkwords.1.gz",
    "share/man/man1/rqleague.1.gz",
]

# Letters to guess, without Y and N: a letter typed after the word has ended
# lands on the "Play another word" prompt, which takes only Y and N.
GUESSES = "EARIOTSLCUDPMHGBFWKVXZJQ"


def install():
    result = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                            capture_output=True, text=True)
    check(result.returncode == 0, "cmake --install: %s" % result.stderr)
    found = sorted(os.path.relpath(os.path.join(d, f), prefix)
                   for d, _, files in os.walk(prefix) for f in files)
    check(found == sorted(INSTALLED), "installed files: %s" % found)
    for program in ("ropequest", "chaincnv", "mkwords", "rqleague"):
        check(os.access(os.path.join(prefix, "bin", program), os.X_OK), program + " is executable")
    check(open(os.path.join(prefix, "share/ropequest/RpQuest.Wrd"), "rb").read()
          == open(os.path.join(source, "demo/RpQuest.Wrd"), "rb").read(), "the word list is the demo's")


def man_pages():
    """Each installed page renders with man's warnings on and none appears."""
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    for page, title in (("man6/ropequest.6.gz", "ROPEQUEST(6)"), ("man1/chaincnv.1.gz", "CHAINCNV(1)"),
                        ("man1/mkwords.1.gz", "MKWORDS(1)"), ("man1/rqleague.1.gz", "RQLEAGUE(1)")):
        path = os.path.join(prefix, "share/man", page)
        with gzip.open(path) as f:
            check(f.read().startswith(b".TH "), page + " is a gzipped man page")
        result = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, text=True, env=env)
        check(result.returncode == 0 and result.stderr == "",
              "man --warnings -l %s: exit %d, %r" % (page, result.returncode, result.stderr))
        check(title in result.stdout and "SEE ALSO" in result.stdout, page + " renders its title and sections")


def guide_commands():
    """The guide's commands that make the door directory and log on locally."""
    guide = open(os.path.join(prefix, "share/doc/ropequest/SYSOP.md")).read()
    blocks = re.findall(r"```sh\n(.*?)```", guide, re.S)
    lines = [line.strip() for block in blocks for line in block.splitlines()]
    copies = {line for line in lines if line.startswith("cp /usr/share/ropequest/")}
    logon = [line for line in lines if re.fullmatch(r"ropequest door\.cfg /L", line)]
    if not check(len(copies) == 1 and logon, "the guide shows one copy command and the local logon: %s %s"
                 % (copies, logon)):
        report()
    return copies.pop().replace("/usr/", prefix + "/"), logon[0]


def play(copy, logon):
    os.makedirs(door_dir)
    subprocess.run(copy, shell=True, cwd=door_dir, check=True)
    check(sorted(os.listdir(door_dir)) == ["RpQuest.Wrd", "door.cfg"], "the door directory holds the two copies")

    command = "cd %s && PATH=%s/bin:$PATH %s; echo $? > ../exit.code; sleep 60" % (door_dir, prefix, logon)
    tmux("new-session", "-d", "-s", "door", "-x", "80", "-y", "25",
         "env TERM=xterm-256color LANG=C.UTF-8 sh -c '%s'" % command)
    try:
        tmux.wait_for("Please enter your name")
        tmux.keys("New Sysop", "Enter")
        tmux.wait_for("PAUSE")  # the title
        tmux.keys("x")
        tmux.wait_for("Play RopeQuest")
        tmux.keys("p")
        tmux.wait_for("Today's High")
        tmux.keys("x")
        tmux.wait_for("Your word has")
        ended = False
        for letter in GUESSES:
            tmux.keys(letter)
            deadline = time.time() + 1.5
            while time.time() < deadline and not ended:
                shown = tmux.screen()
                ended = "You got it!" in shown or "You're swingin'!" in shown
                time.sleep(0.1)
            if ended:
                break
        check(ended, "the word ends, won or lost")
        tmux.wait_for("Play another word", timeout=30)
        tmux.keys("n")
        tmux.wait_for("Quit to BBS")
        tmux.keys("q")
        exit_code = os.path.join(scratch, "srv", "exit.code")
        deadline = time.time() + 30
        while not os.path.exists(exit_code) and time.time() < deadline:
            time.sleep(0.1)
        time.sleep(0.2)
        check(os.path.exists(exit_code) and open(exit_code).read().strip() == "0", "exit code 0")
    finally:
        tmux.kill_server()

    player = open(os.path.join(door_dir, "data", "RpQuest.Dat"), "rb").read()
    check(len(player) == 160 and text_field(player, 2, 31) == "New Sysop", "one player record, New Sysop")
    words_played, words_allowed = struct.unpack_from("<hh", player, 45)
    check((words_played, words_allowed) == (1, 10), "1 of 10 words played: %d of %d" % (words_played, words_allowed))
    check(os.path.exists(os.path.join(door_dir, "ROPE_TOP.ANS")), "the bulletin is written")


def main():
    try:
        install()
        man_pages()
        copy, logon = guide_commands()
        play(copy, logon)
    except AssertionError as e:
        FAILURES.append(str(e))
    if not FAILURES:
        shutil.rmtree(scratch)
        print("ok")
    report()


if __name__ == "__main__":
    main()
