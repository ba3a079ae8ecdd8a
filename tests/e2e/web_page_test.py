#!/usr/bin/env python3
"""The scores' web page after a real visit, opened in headless Chromium.

Usage: web_page_test.py <build dir> <source dir>

The door directory holds a player file whose names would break a page that
did not escape them (a script tag, a piece of JSON, an ampersand), CP437
letters and box characters, the longest name, and two players with equal
totals; and a hall of fame of the running month with two champions. A local
visit in tmux plays one word with ROPEQUEST_WEB_DIR set and opens the high
scores from the limit menu, so the test reads the order of the places off
the screen the caller sees. Chromium then opens ropequest-page.html: its
DOM lists the same names in the same order, each shown literally, with no
script element anywhere. The screenshot stays in the build directory as
web_page.png. The JSON file lists the same players. Skipped (77) only when
Chromium cannot run at all.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from html.parser import HTMLParser

from e2e_support import FAILURES, Tmux, check, door_path, prepare, real48, report

CHROMIUM = "/usr/bin/chromium"
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]

# (name as CP437 bytes, total score); the caller "Test Player" joins with 300.
PLAYERS = [
    (b'<script>alert("rq")</script>', 900),
    (b'"},{"name":"x', 1200),
    (b"Ren\x82 \xC9\xCD\xBB Box", 900),
    (b"Tom & Jerry's", 5000),
    (b"Longest Name Of Thirty Letters", 700),
]
CHAMPIONS = {1: (b"</td><b>Jan</b>", 45100), 11: (b"\xDB\xB2\xB1\xB0 Nov", 700)}

door = door_path()
work = tempfile.mkdtemp(prefix="rq-web.")
www = os.path.join(work, "www")
tmux = Tmux("rq-web", "door")


def text(value, size):
    """A text field: length byte, the bytes, zero filler up to size."""
    return bytes([len(value)]) + value + bytes(size - 1 - len(value))


def player_record(index, name, score):
    record = struct.pack("<h", index) + text(name, 31) + real48(score) + real48(0)
    record += struct.pack("<hhh", 0, 10, 30) + text(b"Never", 9)
    return record + bytes(160 - len(record))


def hall_of_fame():
    names = b"".join(text(CHAMPIONS.get(m, (b"No-one", 0))[0], 31) for m in range(1, 13))
    scores = b"".join(real48(CHAMPIONS.get(m, (b"", 0))[1]) for m in range(1, 13))
    return text(time.strftime("%b").encode(), 4) + names + scores + bytes(100)


def chromium_runs():
    """Whether Chromium can open a page here at all."""
    if not os.access(CHROMIUM, os.X_OK):
        return False
    probe = os.path.join(work, "probe.html")
    with open(probe, "w") as f:
        f.write("<p>probe</p>")
    return "probe" in chromium(["--dump-dom", "file://" + probe])


def chromium(args):
    """Chromium's standard output for args, on a fresh profile each time."""
    profile = tempfile.mkdtemp(prefix="rq-chromium.")
    try:
        run = subprocess.run([CHROMIUM, *CHROMIUM_FLAGS, "--user-data-dir=" + profile, *args],
                             capture_output=True, timeout=120)
        return run.stdout.decode("utf-8", "replace")
    except (OSError, subprocess.TimeoutExpired):
        return ""
    finally:
        shutil.rmtree(profile, ignore_errors=True)


class Tables(HTMLParser):
    """The cells of each table's body by the table's class, and every tag seen."""

    def __init__(self):
        super().__init__()
        self.tables, self.tags = {}, []
        self.table = self.row = self.cell = None

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag == "table":
            self.table = self.tables.setdefault(dict(attrs).get("class"), [])
        elif tag == "tr" and self.table is not None:
            self.row = []
        elif tag in ("td", "th") and self.row is not None:
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.table.append(self.row)
            self.row = None
        elif tag == "table":
            self.table = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def visit():
    """A local visit that wins "CAT" and opens the high scores; the names of
    places 1 to 10 as the high-score screen shows them."""
    env = "env TERM=xterm-256color LANG=C.UTF-8 ROPEQUEST_WEB_DIR=%s" % www
    command = "cd %s && %s %s door.cfg /L; echo $? > exit.code; sleep 60" % (work, env, door)
    tmux("new-session", "-d", "-s", "door", "-x", "80", "-y", "25", "sh -c '%s'" % command)
    shown_names = []
    try:
        tmux.wait_for("Please enter your name")
        tmux.keys("Test Player", "Enter")
        tmux.wait_for("PAUSE")
        tmux.keys("x")
        tmux.wait_for("Play RopeQuest")
        tmux.keys("p")
        tmux.wait_for("Today's High")
        tmux.keys("x")
        tmux.wait_for("Your word has 3 letters")
        for key in "cat":
            tmux.keys(key)
        tmux.wait_for("Play another word")
        tmux.keys("n")
        tmux.wait_for("Quit to BBS")
        tmux.keys("h")
        tmux.wait_for("H I G H   S C O R E S")
        rows = tmux.wait_for("PAUSE").split("\n")
        # Place k is on row 11 + k: the name from column 17 to the score at 50.
        shown_names = [rows[10 + k][16:49].rstrip() for k in range(1, 11)]
        tmux.keys("x")
        tmux.wait_for("M o n t h l y   C h a m p s")
        tmux.wait_for("PAUSE")
        tmux.keys("x")
        tmux.wait_for("Quit to BBS")
        tmux.keys("q")
        code = os.path.join(work, "exit.code")
        deadline = time.time() + 20
        while not os.path.exists(code) and time.time() < deadline:
            time.sleep(0.1)
        with open(code) as f:
            check(f.read().strip() == "0", "exit code 0")
    finally:
        tmux.kill_server()
    return shown_names


def main():
    prepare(work, words=True)
    os.makedirs(os.path.join(work, "data"))
    os.makedirs(www)
    with open(os.path.join(work, "data", "RpQuest.Dat"), "wb") as f:
        f.write(b"".join(player_record(i, name, score) for i, (name, score) in enumerate(PLAYERS)))
    with open(os.path.join(work, "data", "HallFame.Dat"), "wb") as f:
        f.write(hall_of_fame())
    if not chromium_runs():
        print("SKIP: %s cannot open a page here" % CHROMIUM)
        sys.exit(77)

    shown = visit()
    expected = ["Tom & Jerry's", '"},{"name":"x', "Ren\u00e9 \u2554\u2550\u2557 Box", '<script>alert("rq")</script>',
                "Longest Name Of Thirty Letters", "Test Player"] + ["No-One"] * 4
    check(shown == expected, "the high-score screen: %r" % shown)
    check(sorted(os.listdir(www)) == ["ropequest-page.html", "ropequest.html", "ropequest.json"],
          "the web directory: %r" % os.listdir(www))

    page = "file://" + os.path.join(www, "ropequest-page.html")
    dom = chromium(["--dump-dom", page])
    tables = Tables()
    tables.feed(dom)
    top = tables.tables.get("rq-top-ten", [])
    check([row[1] for row in top[1:]] == shown,
          "the page's top ten, in the screen's order: %r\nDOM: %s" % (top, dom[:3000]))
    check(top[1:2] and top[1][2] == "5,000" and top[6][2] == "300", "the page's scores: %r" % top)
    check("script" not in tables.tags, "no script element in the DOM: %r" % tables.tags)
    champions = tables.tables.get("rq-champions", [])
    check(len(champions) == 13 and champions[1] == ["Jan", "</td><b>Jan</b>", "45,100"] and
          champions[11] == ["Nov", "\u2588\u2593\u2592\u2591 Nov", "700"], "the champions: %r" % champions)
    check("b" not in tables.tags, "no element made of a name: %r" % tables.tags)

    with open(os.path.join(www, "ropequest.json"), encoding="utf-8") as f:
        data = json.load(f)
    check([p["name"] for p in data["top_ten"]] == shown[:6], "the JSON's top ten: %r" % data["top_ten"])
    check([p["place"] for p in data["top_ten"]] == list(range(1, 7)), "the JSON's places")
    check(data["board"] == "Test BBS" and data["month"] == time.strftime("%b"), "board and month: %r" % data)
    with open(os.path.join(www, "ropequest.html"), encoding="utf-8") as f:
        check(f.readline() == "<!--RopeQuest-->\n", "the fragment's first line")

    picture = os.path.join(os.path.abspath(sys.argv[1]), "web_page.png")
    if os.path.exists(picture):
        os.remove(picture)
    chromium(["--window-size=600,840", "--hide-scrollbars", "--screenshot=" + picture, page])
    check(os.path.exists(picture) and open(picture, "rb").read(8) == b"\x89PNG\r\n\x1a\n",
          "the screenshot %s" % picture)

    if not FAILURES:
        shutil.rmtree(work)
        print("ok: screenshot in", picture)
    report()


if __name__ == "__main__":
    main()
