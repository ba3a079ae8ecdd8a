#!/usr/bin/env python3
"""A league of three boards and a hub, carried by real binkd processes.

Usage: league_binkd_test.py <build dir> <source dir>

The hub (1:1/1) runs binkd as a server on a free 127.0.0.1 port, with one
filebox link per board; the boards (1:1/2-4) run binkd as a client that polls
the hub and quits. Every board has its door directory with league.cfg, a
remote caller on standard input and output, and players given by writing
the player file. A round: each board's door ends a visit (which leaves the
board's snapshot in its outbox), each board polls (binkd carries the
snapshots to the hub), `rqleague hub` merges them and writes the table into
every member's outbox (flavour hold: never sent by calling out), and each
board polls again to collect it. The next visit of every board shows the
same league table on the league screen, read as the caller's terminal shows
it.

Faults on the way: a snapshot deleted in the hub's inbox (the board's next
one heals it), one delivered twice (binkd saves it as "name.1"), an older
one arriving after a newer one, a board sending a snapshot in another
board's name, and a truncated snapshot. Exit code 77 when binkd cannot run
here.
"""
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from e2e_support import (FAILURES, NOTICE_END, Caller, Tmux, check, door_path, door_sys, ended, prepare, real48,
                         report, start_door)

BINKD = shutil.which("binkd") or "/usr/sbin/binkd"
RQLEAGUE = os.path.join(os.path.abspath(sys.argv[1]), "rqleague")
LEAGUE = "Gallows League"
HUB = "1:1/1"
PASSWORD = "rope42"
# address, board name, players (name, total score)
BOARDS = [
    ("1:1/2", "Alpha BBS", [("Ann", 12500), ("Maximilian Throckmorton", 900)]),
    ("1:1/3", "Bravo: a board whose name is too long", [("Bob", 7000)]),
    ("1:1/4", "Charlie BBS", [("Cy", 3300), ("Zo\x89", 2100)]),
]
DOOR_SYS = door_sys(38400, b"GR")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def binkd_config(path, home, address, port, links):
    """A binkd configuration of its own for one system: its spool, log and
    pid file in home; links are (address, host, flavour, outbox, inbox)."""
    for sub in ("outb", "inb", "tmp"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    lines = [
        "domain fidonet %s 1" % os.path.join(home, "outb"),
        "address %s@fidonet" % address,
        'sysname "%s"' % address, 'sysop "test"', 'location "test"', "nodeinfo 115200,TCP,BINKP",
        "log %s" % os.path.join(home, "binkd.log"), "loglevel 4", "conlog 0",
        "pid-file %s" % os.path.join(home, "binkd.pid"),
        "inbound %s" % os.path.join(home, "inb"), "inbound-nonsecure %s" % os.path.join(home, "inb"),
        "temp-inbound %s" % os.path.join(home, "tmp"),
        "timeout 20s", "connect-timeout 10s",
    ]
    if port:
        lines += ["iport %d" % port, "bindaddr 127.0.0.1"]
    for node, host, flavour, outbox, inbox in links:
        lines.append("node %s %s %s %s %s %s" % (node, host, PASSWORD, flavour, outbox, inbox))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def player_file(players):
    """The player file: one 160-byte record per player, played today."""
    today = time.strftime("%m/%d/%y").encode()
    out = b""
    for i, (name, total) in enumerate(players):
        raw = name.encode("latin-1")
        out += (struct.pack("<h", i) + bytes([len(raw)]) + raw.ljust(30, b"\0") + real48(total) + bytes(6) +
                struct.pack("<hhh", 1, 10, 30) + bytes([8]) + today + bytes(100))
    return out


class Board:
    def __init__(self, root, address, name, players):
        self.address, self.name, self.players = address, name, players
        self.door = os.path.join(root, "board" + address.split("/")[1])
        self.outbox = os.path.join(self.door, "league", "out")
        self.inbox = os.path.join(self.door, "league", "in")
        os.makedirs(self.outbox)
        os.makedirs(self.inbox)
        prepare(self.door, DOOR_SYS, words=True)
        os.makedirs(os.path.join(self.door, "data"))
        self.give_players()
        with open(os.path.join(self.door, "league.cfg"), "w") as f:
            f.write("# the hub is %s\nleague = %s\nboard = %s\nname = %s\noutbox = league/out\n"
                    "inbox = league/in\n" % (HUB, LEAGUE, address, name))
        self.binkd_cfg = os.path.join(self.door, "binkd.cfg")

    def give_players(self):
        with open(os.path.join(self.door, "data", "RpQuest.Dat"), "wb") as f:
            f.write(player_file(self.players))

    def snapshots(self):
        return sorted(n for n in os.listdir(self.outbox) if n.endswith(".snp"))


def screen_rows(stream):
    """The caller's 80x25 screen after stream, as text rows (CP437 shown as
    Unicode): cursor addressing, moves, erasures, line ends."""
    rows = [[" "] * 80 for _ in range(25)]
    x = y = 0
    i = 0
    while i < len(stream):
        b = stream[i]
        if b == 0x1B and i + 1 < len(stream) and stream[i + 1] == ord("["):
            m = re.compile(rb"\x1b\[([0-9;?]*)([A-Za-z])").match(stream, i)
            if not m:
                break
            params = [int(p) if p else 0 for p in m.group(1).replace(b"?", b"").split(b";")]
            n = params[0] or 1
            cmd = m.group(2)
            if cmd in (b"H", b"f"):
                y = max(1, params[0] or 1) - 1
                x = max(1, params[1] if len(params) > 1 and params[1] else 1) - 1
            elif cmd == b"C":
                x = min(79, x + n)
            elif cmd == b"D":
                x = max(0, x - n)
            elif cmd == b"A":
                y = max(0, y - n)
            elif cmd == b"B":
                y = min(24, y + n)
            elif cmd == b"J":
                rows = [[" "] * 80 for _ in range(25)]
                x = y = 0
            elif cmd == b"K":
                rows[y][x:] = [" "] * (80 - x)
            i = m.end()
            continue
        if b == 13:
            x = 0
        elif b == 10:
            y += 1
        elif b == 8:
            x = max(0, x - 1)
        elif b == 12:
            rows = [[" "] * 80 for _ in range(25)]
            x = y = 0
        elif b >= 32:
            if x >= 80:
                x, y = 0, y + 1
            if y > 24:
                rows = rows[1:] + [[" "] * 80]
                y = 24
            rows[y][x] = bytes([b]).decode("cp437")
            x += 1
        if y > 24:
            rows = rows[1:] + [[" "] * 80]
            y = 24
        i += 1
    return ["".join(r) for r in rows]


def visit(board, look, label, sysop_note=""):
    """One visit of a remote caller: the title, and with look the high-score
    sequence up to the league screen, whose rows 9-21 are returned; then the
    limit menu and back to the BBS, where the door sends the snapshot.
    sysop_note: the one league line the host's log (standard error) gets;
    with it the high-score sequence ends at the champions."""
    proc = start_door(board.door, "stdio", stdin=subprocess.PIPE)
    caller = Caller(proc.stdout.fileno(), proc.stdin.fileno(), "%s %s" % (label, board.address))
    league = None
    try:
        caller.wait_for(b"PAUSE")
        caller.send(b"x")
        caller.wait_for(b"Play RopeQuest")
        if look:
            caller.send(b"h")
            caller.wait_for(b"H I G H   S C O R E S")
            caller.wait_for(b"PAUSE")
            caller.send(b"x")
            caller.wait_for(b"M o n t h l y   C h a m p s")
            caller.wait_for(b"PAUSE")
            start = len(caller.received)
            caller.send(b"x")
            if not sysop_note:
                caller.wait_for(b"L E A G U E")
                caller.wait_for(b"PAUSE")
                league = [row.rstrip() for row in screen_rows(caller.received[start:])[8:21]]
                caller.send(b"x")
            caller.wait_for(b"Play RopeQuest")
            check(bool(sysop_note) != (b"L E A G U E" in caller.text()),
                  "%s: the league screen shown or left out wrongly" % caller.name)
        caller.send(b"q")
        caller.wait_for(b"Quit to BBS")
        caller.send(b"q")
        caller.wait_for(NOTICE_END, seconds=30)
    except RuntimeError:
        pass
    finally:
        if not ended(proc, 30):
            FAILURES.append("%s: the door did not end" % caller.name)
    err = proc.stderr.read().decode(errors="replace")
    check(proc.returncode == 0, "%s: exit code %s; %s" % (caller.name, proc.returncode, err))
    notes = [line for line in err.splitlines() if line.startswith("League:")]
    check(notes == ([sysop_note] if sysop_note else []), "%s: the league's lines for the sysop: %s" % (caller.name, err))
    check(b"League:" not in caller.received, "%s: a league message reached the caller" % caller.name)
    proc.stdout.close()
    proc.stdin.close()
    proc.stderr.close()
    return league


def local_logon_note(board):
    """On a local logon the sysop's terminal shows the league's line below
    the door's last screen, once the door has ended."""
    tmux = Tmux("rq-league", "door")
    command = "cd %s && %s door.cfg /L; echo $? > exit.code; sleep 60" % (board.door, door_path())
    tmux("new-session", "-d", "-s", "door", "-x", "80", "-y", "30",
         "env TERM=xterm-256color LANG=C.UTF-8 sh -c '%s'" % command)
    try:
        tmux.wait_for("Please enter your name")
        tmux.keys("Wes", "Enter")
        tmux.wait_for("PAUSE")
        tmux.keys("x")
        tmux.wait_for("Play RopeQuest")
        tmux.keys("q")
        tmux.wait_for("Quit to BBS")
        tmux.keys("q")
        shown = tmux.wait_for("League: league.cfg")
        lines = shown.splitlines()
        at = [i for i, line in enumerate(lines) if line.startswith("League: ")]
        check(len(at) == 1 and any("Compiled" in line for line in lines[:at[0]]),
              "local logon: one league line below the door's last screen:\n" + shown)
    except AssertionError as e:
        FAILURES.append("local logon: %s" % e)
    finally:
        tmux.kill_server()


def visits(boards, look, label):
    """A visit on every board at once (each board's door is its own); the
    league screens in the boards' order."""
    screens = [None] * len(boards)

    def one(i):
        screens[i] = visit(boards[i], look, label)

    threads = [threading.Thread(target=one, args=(i,)) for i in range(len(boards))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return screens


def poll(board, what):
    """The board's binkd polls the hub once and quits."""
    try:
        done = subprocess.run([BINKD, "-p", "-P", HUB, board.binkd_cfg], capture_output=True, timeout=30)
        check(done.returncode == 0, "%s: poll %s: binkd said %d" % (board.address, what, done.returncode))
    except subprocess.TimeoutExpired:
        FAILURES.append("%s: poll %s: binkd did not end" % (board.address, what))


def run_hub(hub_cfg, what):
    done = subprocess.run([RQLEAGUE, "hub", hub_cfg], capture_output=True, timeout=30)
    check(done.returncode == 0, "hub %s: rqleague said %d: %s %s" % (what, done.returncode, done.stdout, done.stderr))
    return done.stdout.decode(errors="replace") + done.stderr.decode(errors="replace")


def forged(snapshot, board, name, score, sequence):
    """A sound snapshot with another board's address, player and sequence:
    the checksum made anew, so only the box it arrives in gives it away."""
    lines = snapshot.decode("latin-1").split("\n")
    out = []
    for line in lines:
        key = line.split(" ", 1)[0]
        if key == "board":
            line = "board " + board
        elif key == "sequence":
            line = "sequence %d" % sequence
        elif key == "place-name":
            line = "place-name " + name
        elif key == "place-score":
            line = "place-score %d" % score
        out.append(line)
    text = "\n".join(out)
    body = text[:text.index("checksum ")]
    upper = re.search(r"checksum [0-9A-F]{8}", text) is not None
    crc = "%08X" % zlib.crc32(body.encode("latin-1")) if upper else "%08x" % zlib.crc32(body.encode("latin-1"))
    return (body + "checksum " + crc + "\n").encode("latin-1")


def put(directory, name, data):
    """A file written whole into a box: under a '.' name, then renamed."""
    with open(os.path.join(directory, "." + name), "wb") as f:
        f.write(data)
    os.rename(os.path.join(directory, "." + name), os.path.join(directory, name))


def expected_rows(entries):
    """The league screen's ten place rows for (name, board name, score) as
    the caller sees them: the frame numbers every row."""
    rows = []
    for place in range(1, 11):
        row = [" "] * 80
        fields = [(13 - len(str(place)), str(place))]
        if place <= len(entries):
            name, board_name, score = entries[place - 1]
            fields += [(14, name[:20]), (35, board_name[:16]), (66 - len("{:,}".format(score)), "{:,}".format(score))]
        for column, text in fields:
            row[column:column + len(text)] = list(text)
        rows.append("".join(row[10:68]).rstrip())
    return rows


def place_rows(league):
    """The place rows (12-21) of a league screen, inside the frame."""
    return [row[10:68].rstrip() for row in league[3:13]]


def check_round(boards, screens, entries, what):
    want = expected_rows(entries)
    for board, league in zip(boards, screens):
        if league is None:
            continue
        check(LEAGUE in league[0], "%s %s: the league's name is not on row 9: %r" % (what, board.address, league[0]))
        check(re.search(r"Made \d{4}-\d\d-\d\d \d\d:\d\d UTC", league[0]) is not None,
              "%s %s: when the table was made is not on row 9: %r" % (what, board.address, league[0]))
        got = place_rows(league)
        check(got == want, "%s %s: the league's places:\n%s\nwanted:\n%s" %
              (what, board.address, "\n".join(got), "\n".join(want)))
    shown = [s for s in screens if s is not None]
    check(all(s == shown[0] for s in shown), "%s: the boards show different league screens" % what)


def main():
    try:
        version = subprocess.run([BINKD, "-v"], capture_output=True, timeout=10)
    except (OSError, subprocess.TimeoutExpired) as e:
        print("SKIP: binkd cannot run here: %s" % e)
        sys.exit(77)
    if version.returncode != 0:
        print("SKIP: binkd -v said %d" % version.returncode)
        sys.exit(77)
    started = time.time()
    root = tempfile.mkdtemp(prefix="rq-league.")
    hub_home = os.path.join(root, "hub")
    port = free_port()
    boards = [Board(root, *b) for b in BOARDS]
    members, links = [], []
    for board in boards:
        box = os.path.join(hub_home, "boxes", board.address.split("/")[1])
        os.makedirs(os.path.join(box, "in"))
        os.makedirs(os.path.join(box, "out"))
        board.hub_inbox, board.hub_outbox = os.path.join(box, "in"), os.path.join(box, "out")
        members.append("member = %s %s %s" % (board.address, board.hub_inbox, board.hub_outbox))
        links.append((board.address, "-", "h", board.hub_outbox, board.hub_inbox))
        binkd_config(board.binkd_cfg, os.path.join(board.door, "binkd"), board.address, None,
                     [(HUB, "127.0.0.1:%d" % port, "-", board.outbox, board.inbox)])
    hub_cfg_binkd = os.path.join(hub_home, "binkd.cfg")
    binkd_config(hub_cfg_binkd, hub_home, HUB, port, links)
    hub_cfg = os.path.join(hub_home, "HUB.CFG")
    os.makedirs(os.path.join(hub_home, "data"))
    with open(hub_cfg, "w") as f:
        f.write("league = %s\ndata = %s\n%s\n" % (LEAGUE, os.path.join(hub_home, "data"), "\n".join(members)))

    hub = subprocess.Popen([BINKD, "-s", hub_cfg_binkd], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        listening = False
        deadline = time.time() + 10
        while time.time() < deadline and hub.poll() is None and not listening:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                listening = True
            except OSError:
                time.sleep(0.05)
        if not listening:
            err = hub.stderr.read().decode(errors="replace") if hub.poll() is not None else ""
            print("SKIP: binkd does not listen on 127.0.0.1:%d here %s" % (port, err))
            sys.exit(77)
        rounds(boards, hub_cfg)
    finally:
        hub.send_signal(signal.SIGTERM)
        if not ended(hub, 10):
            FAILURES.append("the hub's binkd did not end on SIGTERM")
        hub.stderr.close()
    print("league over binkd: %.1f s" % (time.time() - started))
    if not FAILURES:
        shutil.rmtree(root, ignore_errors=True)
    else:
        print("left for a look:", root)


def rounds(boards, hub_cfg):
    alpha, bravo, charlie = boards
    # Round 1: every board ends a visit; its snapshot waits in its outbox.
    visits(boards, False, "round 1")
    # A board whose league.cfg is wrong plays as without a league, and only
    # the host's log hears why.
    wrong = Board(os.path.dirname(alpha.door), "1:1/9", "Wrong BBS", [("Wes", 100)])
    with open(os.path.join(wrong.door, "league.cfg"), "a") as f:
        f.write("colour = red\n")
    visit(wrong, True, "wrong league.cfg",
          'League: league.cfg line 7: unknown key "colour"; the door plays without the league')
    check(wrong.snapshots() == [], "wrong league.cfg: a snapshot was written: %s" % wrong.snapshots())
    local_logon_note(wrong)
    for board in boards:
        check(len(board.snapshots()) == 1, "round 1 %s: one snapshot in the outbox: %s" %
              (board.address, board.snapshots()))
    bravo_first = open(os.path.join(bravo.outbox, bravo.snapshots()[0]), "rb").read()
    alpha_name = alpha.snapshots()[0]
    alpha_first = open(os.path.join(alpha.outbox, alpha_name), "rb").read()
    # Charlie sends one in Alpha's name, Bravo a truncated one.
    charlie_first = open(os.path.join(charlie.outbox, charlie.snapshots()[0]), "rb").read()
    put(charlie.outbox, "rq_1_1_2_4000000000.snp", forged(charlie_first, alpha.address, "Mallory", 99999, 4000000000))
    put(bravo.outbox, "rq_1_1_3_4000000001.snp", bravo_first[:len(bravo_first) // 2])
    for board in boards:
        poll(board, "round 1")
        check(board.snapshots() == [], "round 1 %s: binkd left %s" % (board.address, board.snapshots()))
    # Alpha's snapshot delivered twice: the hub's inbox gets "name.1".
    put(alpha.outbox, alpha_name, alpha_first)
    poll(alpha, "round 1, again")
    check(sorted(os.listdir(alpha.hub_inbox)) == [alpha_name, alpha_name + ".1"],
          "round 1: Alpha's snapshot twice in the hub's inbox: %s" % os.listdir(alpha.hub_inbox))
    # Charlie's snapshot is lost on the way.
    for name in os.listdir(charlie.hub_inbox):
        if name.startswith("rq_1_1_4_"):
            os.remove(os.path.join(charlie.hub_inbox, name))
    run_hub(hub_cfg, "round 1")
    for board in boards:
        check(len([n for n in os.listdir(board.hub_outbox) if not n.startswith(".")]) == 1,
              "round 1: one table for %s at the hub: %s" % (board.address, os.listdir(board.hub_outbox)))
    for board, name in ((charlie, "rq_1_1_2_4000000000.snp"), (bravo, "rq_1_1_3_4000000001.snp")):
        bad = os.path.join(board.hub_inbox, "bad")
        check(os.path.exists(os.path.join(bad, name)) and os.path.exists(os.path.join(bad, name + ".why")),
              "round 1: %s's %s set aside with its reason: %s" %
              (board.address, name, os.listdir(bad) if os.path.isdir(bad) else "no bad folder"))
    for board in boards:
        poll(board, "round 1, collecting the table")
        check(len(os.listdir(board.inbox)) == 1, "round 1 %s: the table arrived: %s" %
              (board.address, os.listdir(board.inbox)))

    # Round 2: each board shows the table; its visit sends a new snapshot.
    # Bravo's Bob has played meanwhile.
    bravo.players = [("Bob", 15000)]
    bravo.give_players()
    screens = visits(boards, True, "round 2")
    check_round(boards, screens, [
        ("Ann", "Alpha BBS", 12500), ("Bob", bravo.name, 7000), ("Maximilian Throckmorton", "Alpha BBS", 900),
        ("Joe Caller", "Alpha BBS", 0), ("Joe Caller", bravo.name, 0)], "round 2")
    for board in boards:
        check(os.listdir(board.inbox) == [], "round 2 %s: the table taken from the inbox: %s" %
              (board.address, os.listdir(board.inbox)))
        poll(board, "round 2")
    run_hub(hub_cfg, "round 2")
    # Bravo's first snapshot arrives after its newer one has been merged.
    put(bravo.outbox, "rq_1_1_3_%s" % re.search(r"sequence (\d+)", bravo_first.decode("latin-1")).group(1) + ".snp",
        bravo_first)
    poll(bravo, "round 2, the older snapshot")
    run_hub(hub_cfg, "round 2, the older snapshot")
    for board in boards:
        poll(board, "round 2, collecting the table")

    # Round 3: Charlie is healed, Bob's newer score stands, nobody shows
    # Mallory.
    screens = visits(boards, True, "round 3")
    check_round(boards, screens, [
        ("Bob", bravo.name, 15000), ("Ann", "Alpha BBS", 12500), ("Cy", "Charlie BBS", 3300),
        ("Zo\u00eb", "Charlie BBS", 2100), ("Maximilian Throckmorton", "Alpha BBS", 900),
        ("Joe Caller", "Alpha BBS", 0), ("Joe Caller", bravo.name, 0), ("Joe Caller", "Charlie BBS", 0)],
        "round 3")


main()
report()
