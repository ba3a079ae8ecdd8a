#!/usr/bin/env python3
"""Replays every screen's caller bytes in a real terminal (tmux, 80x25) and
checks that it shows, cell for cell, what the door's local ANSI interpreter
drew on the sysop's screen: the same characters in the same colours on rows
1-23. The bulletin file is replayed the same way.

Arguments: <build dir> <source dir>.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROWS, COLS = 23, 80
# PC colour of each ANSI colour digit.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def dump_screens(build, out):
    subprocess.run([os.path.join(build, "screen_dump"), out], check=True)


def local_cells(path):
    data = open(path, "rb").read()
    assert len(data) == ROWS * COLS * 2, path
    cells = []
    for y in range(ROWS):
        row = []
        for x in range(COLS):
            i = (y * COLS + x) * 2
            row.append((bytes([data[i]]).decode("cp437"), data[i + 1] & 15, (data[i + 1] >> 4) & 7))
        cells.append(row)
    return cells


def parse_capture(text):
    """Cells of `tmux capture-pane -p -e -N`: (char, fg 0-15, bg 0-7)."""
    fg, bg, bold = None, None, False
    cells = []
    for line in text.split("\n")[:ROWS]:
        row = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b":
                m = re.match(r"\x1b\[([0-9;]*)m", line[i:])
                assert m, repr(line[i:i + 10])
                params = [int(p) if p else 0 for p in m.group(1).split(";")]
                j = 0
                while j < len(params):
                    p = params[j]
                    if p == 0:
                        fg, bg, bold = None, None, False
                    elif p == 1:
                        bold = True
                    elif p == 22:
                        bold = False
                    elif 30 <= p <= 37:
                        fg = ANSI_TO_PC[p - 30]
                    elif p == 39:
                        fg = None
                    elif 40 <= p <= 47:
                        bg = ANSI_TO_PC[p - 40]
                    elif p == 49:
                        bg = None
                    elif 90 <= p <= 97:
                        fg = ANSI_TO_PC[p - 90] + 8
                    elif p in (38, 48):
                        raise AssertionError("unexpected extended colour %r" % m.group(0))
                    j += 1
                i += m.end()
                continue
            f = 7 if fg is None else fg
            if bold and f < 8:
                f += 8
            row.append((line[i], f, 0 if bg is None else bg))
            i += 1
        while len(row) < COLS:
            row.append((" ", 7, 0))
        cells.append(row)
    return cells


def tmux_cells(tmux, sock, utf8_path):
    env = dict(os.environ, TERM=os.environ.get("TERM") or "xterm")
    env.pop("TMUX", None)
    subprocess.run([tmux, "-S", sock, "-f", "/dev/null", "new-session", "-d", "-x", str(COLS), "-y", "25",
                    "stty raw -echo; cat '%s'; %s -S %s wait-for -S shown; sleep 60" % (utf8_path, tmux, sock)],
                   check=True, env=env)
    try:
        subprocess.run([tmux, "-S", sock, "wait-for", "shown"], check=True, timeout=20)
        out = subprocess.run([tmux, "-S", sock, "capture-pane", "-p", "-e", "-N", "-t", "0"],
                             check=True, capture_output=True).stdout.decode("utf-8")
    finally:
        subprocess.run([tmux, "-S", sock, "kill-server"], stderr=subprocess.DEVNULL)
    return parse_capture(out)


def compare(name, local, term):
    diffs = []
    for y in range(ROWS):
        for x in range(COLS):
            lc, lf, lb = local[y][x]
            tc, tf, tb = term[y][x]
            if lc == "\u00a0":
                lc = " "
            same = lc == tc and lb == tb and (lc == " " or lf == tf)
            if not same:
                diffs.append("(%d,%d) local %r fg %d bg %d, terminal %r fg %d bg %d" %
                             (x + 1, y + 1, lc, lf, lb, tc, tf, tb))
    for d in diffs[:8]:
        print("%s: %s" % (name, d))
    return not diffs


def main():
    build, _source = sys.argv[1], sys.argv[2]
    tmux = shutil.which("tmux")
    if not tmux:
        print("tmux is not installed (bash scripts/install-deps)")
        return 1
    work = tempfile.mkdtemp(prefix="rq-screens-")
    try:
        dump_screens(build, work)
        names = sorted(f[:-4] for f in os.listdir(work) if f.endswith(".ans"))
        assert len(names) >= 18, names
        passed = failed = 0
        for name in names:
            utf8 = os.path.join(work, name + ".utf8")
            # A BBS terminal shows CP437; tmux wants UTF-8.
            with open(utf8, "w", encoding="utf-8") as f:
                f.write(open(os.path.join(work, name + ".ans"), "rb").read().decode("cp437"))
            term = tmux_cells(tmux, os.path.join(work, name + ".sock"), utf8)
            if compare(name, local_cells(os.path.join(work, name + ".cells")), term):
                passed += 1
            else:
                failed += 1
                print("FAIL %s" % name)
        print("%d passed, %d failed" % (passed, failed))
        return 0 if failed == 0 else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
