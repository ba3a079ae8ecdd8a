#!/usr/bin/env python3
"""Many nodes on one data directory, as real processes: no record may be lost,
torn or written twice, no node may write while another holds the busy flag's
lock, a stalled node must not be written over and a killed one must not block
the others; the nodes that start together in a new month roll it over once.
Nodes rebuilding the top ten (the high-score screen) while others load it
(every start-up) must all carry on, and leave the right table. Then a player
file of 32,768 records is scanned (find the last caller, rebuild the top ten)
and the times are printed.

Arguments: <build dir> <source dir>. The nodes run under libfaketime 500 times
faster, so the flag's 5-second wait is 10 ms of real time: under contention
nearly every write waits once and takes the flag over, which is what this
test wants to see, and the lock keeps the writes apart however slow the
machine is. Nothing here waits a fixed time for something to happen: every
step waits for its condition."""
import fcntl
import glob
import hashlib
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

NODES = 16
PLAYERS = 10
ROUNDS = 38          # 10 records created + 38 x (10 records + 3 score files) = 504 writes per node
KILLED = 3           # stops itself inside a write in round DIE_ROUND; killed there
DIE_ROUND = 10
STOPPED = 7          # waits for the trigger before round STOP_ROUND, stops inside a write
STOP_ROUND = 19
STALL_SECONDS = 1.0  # 500 s of the nodes' time: a hundred take-over waits
VISITORS = 8
SPEED = "x500"
TIMEOUT = 240


def real48(b):
    """The value of a 6-byte real, decoded from its bytes."""
    if b[0] == 0:
        return 0.0
    frac = int.from_bytes(b[1:6], "little") & ((1 << 39) - 1)
    sign = -1.0 if b[5] & 0x80 else 1.0
    return sign * 2.0 ** (b[0] - 129) * (1 + frac / 2.0 ** 39)


def text(b, offset, size):
    n = min(b[offset], size)
    return b[offset + 1:offset + 1 + n].decode("latin-1")


def libfaketime():
    """The libfaketime library. The nodes are started with it preloaded, not
    through the faketime program, which would stand between the test and the
    node it stops and kills."""
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    if not found:
        sys.exit("libfaketime is missing (scripts/install-deps installs faketime)")
    return found[0]


def start_node(args, workdir, clock="+0"):
    env = dict(os.environ, LD_PRELOAD=libfaketime(), FAKETIME=f"{clock} {SPEED}")
    return subprocess.Popen(args, cwd=workdir, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def lock_waiters(path):
    """How many lock requests wait on the file (the "->" lines of /proc/locks)."""
    ino = os.stat(path).st_ino
    with open("/proc/locks") as f:
        return sum(1 for line in f if "->" in line and line.split()[-3].endswith(f":{ino}"))


def wait_for(what, condition, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what}")
        time.sleep(0.005)


def stopped(proc):
    """True when the process is stopped by a signal (state T in /proc)."""
    try:
        with open(f"/proc/{proc.pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "T"
    except FileNotFoundError:
        return False


def data_snapshot(data):
    """The data files' bytes (the flag and the lock file left out)."""
    result = {}
    for name in sorted(os.listdir(data)):
        if name not in ("busy.$$$", "busy.lck"):
            with open(os.path.join(data, name), "rb") as f:
                result[name] = hashlib.sha256(f.read()).hexdigest()
    return result


def check_no_flag_and_no_lock(data):
    assert not os.path.exists(os.path.join(data, "busy.$$$")), "a busy flag was left behind"
    with open(os.path.join(data, "busy.lck"), "r+b") as f:
        try:
            fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            sys.exit("the lock on data/busy.lck is still held")


def run_stress(tool):
    with tempfile.TemporaryDirectory() as workdir:
        data = os.path.join(workdir, "data")
        trigger = os.path.join(workdir, "stop-now")
        procs = {}
        for node in range(1, NODES + 1):
            cmd = [tool, "writer", str(node), str(PLAYERS), str(ROUNDS)]
            if node == KILLED:
                cmd += ["die", str(DIE_ROUND)]
            elif node == STOPPED:
                cmd += ["stop", str(STOP_ROUND), trigger]
            procs[node] = start_node(cmd, workdir)
        # The node to be killed stops itself in the middle of its writes,
        # holding the flag and the lock: kill it there.
        wait_for("the node to be killed to stop inside a write", lambda: stopped(procs[KILLED]))
        procs[KILLED].kill()
        procs[KILLED].wait()
        # Then the other one stalls inside a write; while it is stopped no node
        # may write, however long the others wait for the flag. One more node
        # starts now, so that someone is sure to wait for it.
        open(trigger, "w").close()
        wait_for("the stalled node to stop inside a write", lambda: stopped(procs[STOPPED]))
        before = data_snapshot(data)
        late = start_node([tool, "writer", "99", "1", "1"], workdir)
        # Someone (the late node, if no other) has waited out the flag, taken
        # it over, and now waits for the stalled node's lock.
        wait_for("a node to wait for the stalled node's lock",
                 lambda: lock_waiters(os.path.join(data, "busy.lck")) > 0 or late.poll() is not None)
        time.sleep(STALL_SECONDS)
        assert late.poll() is None, "the late node finished while the stalled node held the lock"
        after = data_snapshot(data)
        assert after == before, "a node wrote while the stalled node held the lock"
        procs[STOPPED].send_signal(signal.SIGCONT)
        takeovers = 0
        for node, p in list(procs.items()) + [(99, late)]:
            if node == KILLED:
                continue
            out, err = p.communicate(timeout=TIMEOUT)
            if p.returncode != 0:
                sys.exit(f"node {node} failed with {p.returncode}: {err.decode(errors='replace')}")
            for line in out.decode(errors="replace").splitlines():
                if line.startswith("takeovers "):
                    takeovers += int(line.split()[1])
        check_stress_files(data)
        check_no_flag_and_no_lock(data)
    return takeovers


def check_stress_files(data):
    players = open(os.path.join(data, "RpQuest.Dat"), "rb").read()
    assert len(players) % 160 == 0, f"player file of {len(players)} bytes"
    names = {}
    for pos in range(len(players) // 160):
        rec = players[pos * 160:(pos + 1) * 160]
        index = struct.unpack_from("<h", rec, 0)[0]
        name = text(rec, 2, 30)
        assert index == pos, f"record at {pos} has Index {index} ({name!r})"
        assert name not in names, f"{name} stored twice"
        played = struct.unpack_from("<h", rec, 45)[0]
        names[name] = played
        # Every record whole: its total and its rounds were written together.
        assert real48(rec[33:39]) == played * 100, f"{name}: total {real48(rec[33:39])}, {played} rounds"
        assert rec[60:] == bytes(100), f"{name}: reserved bytes"
    for node in range(1, NODES + 1):
        if node == KILLED:
            continue
        for i in range(1, PLAYERS + 1):
            name = f"Node {node} Player {i}"
            assert names.get(name) == ROUNDS, f"{name}: {names.get(name)} rounds stored"
    assert names.get("Node 99 Player 1") == 1
    # The killed node's players: all created before it died, each at the
    # round it had reached.
    killed = {n: r for n, r in names.items() if n.startswith(f"Node {KILLED} ")}
    assert sorted(killed) == sorted(f"Node {KILLED} Player {i}" for i in range(1, PLAYERS + 1)), killed
    assert set(killed.values()) <= {DIE_ROUND - 1, DIE_ROUND}, killed
    assert len(names) == (NODES - 1) * PLAYERS + PLAYERS + 1

    # Each score file holds one whole record written by one node in one round.
    stats = open(os.path.join(data, "Stats.Dat"), "rb").read()
    assert len(stats) == 489
    turns = struct.unpack_from("<h", stats, 5)[0]
    assert text(stats, 13, 255) == f"Node {turns // 100} round {turns % 100}", "torn statistics record"
    top = open(os.path.join(data, "HighScor.Dat"), "rb").read()
    assert len(top) == 470
    tops = {text(top, i * 31, 30) for i in range(10)}
    assert len(tops) == 1 and next(iter(tops)).startswith("Node "), f"torn top ten: {tops}"
    hall = open(os.path.join(data, "HallFame.Dat"), "rb").read()
    assert len(hall) == 548 and text(hall, 0, 3) == "Oct"
    champs = {text(hall, 4 + i * 31, 30) for i in range(12)}
    assert len(champs) == 1 and next(iter(champs)).startswith("Node "), f"torn hall of fame: {champs}"


def run_new_month(tool):
    """Eight nodes start at the same moment on the first day of a new month,
    on the data of the month before: one crowns its leader, none deletes a
    record written after the rollover."""
    with tempfile.TemporaryDirectory() as workdir:
        data = os.path.join(workdir, "data")
        os.mkdir(data)
        # September's data: three players, Carol leading; the hall of fame
        # still names September; the day's record from the day before.
        def player(i, name, total):
            return (struct.pack("<h", i) + bytes([len(name)]) + name.encode().ljust(30, b"\0") + total
                    + bytes(6) + struct.pack("<hhh", 1, 10, 30) + bytes([8]) + b"09/30/94" + bytes(100))
        r700 = bytes([0x8A, 0, 0, 0, 0, 0x2F])
        r900 = bytes([0x8A, 0, 0, 0, 0, 0x61])
        r100 = bytes([0x87, 0, 0, 0, 0, 0x48])
        with open(os.path.join(data, "RpQuest.Dat"), "wb") as f:
            f.write(player(0, "Ann", r700) + player(1, "Carol", r900) + player(2, "Bob", r100))
        hall = bytes([3]) + b"Sep" + b"".join(bytes([6]) + b"No-one".ljust(30, b"\0") for _ in range(12))
        with open(os.path.join(data, "HallFame.Dat"), "wb") as f:
            f.write(hall + bytes(72) + bytes(100))
        go = os.path.join(workdir, "go")
        procs = [start_node([tool, "visit", str(n), go, str(VISITORS)], workdir, clock="@1994-10-01 00:00:05")
                 for n in range(1, VISITORS + 1)]
        open(go, "w").close()
        rolled = 0
        for p in procs:
            out, err = p.communicate(timeout=TIMEOUT)
            assert p.returncode == 0, f"a node stopped with {p.returncode}: {err.decode(errors='replace')}"
            rolled += int(dict(l.split() for l in out.decode().splitlines())["rolled_over"])
        assert rolled == 1, f"{rolled} nodes rolled the month over"
        hall = open(os.path.join(data, "HallFame.Dat"), "rb").read()
        assert text(hall, 0, 3) == "Oct"
        champs = [(text(hall, 4 + i * 31, 30), real48(hall[376 + i * 6:382 + i * 6])) for i in range(12)]
        assert champs[8] == ("Carol", 900.0), champs
        assert all(c == ("No-one", 0.0) for i, c in enumerate(champs) if i != 8), champs
        players = open(os.path.join(data, "RpQuest.Dat"), "rb").read()
        stored = {}
        for pos in range(len(players) // 160):
            rec = players[pos * 160:(pos + 1) * 160]
            assert struct.unpack_from("<h", rec, 0)[0] == pos
            stored[text(rec, 2, 30)] = (real48(rec[33:39]), struct.unpack_from("<h", rec, 45)[0])
        assert len(players) == VISITORS * 160, f"{len(players) / 160} records: {sorted(stored)}"
        assert stored == {f"Node {n}": (2000.0, 20) for n in range(1, VISITORS + 1)}, stored
        check_no_flag_and_no_lock(data)
    print(f"{VISITORS} nodes starting in a new month: one rollover, September crowned once, "
          f"{VISITORS} records of October kept")


def rebuild_while_loading(tool, faketime):
    """Three nodes rebuild the top ten over and over while two others load it:
    no node may find the file missing or empty, and a node that found it
    missing at its first start must not write its defaults over a table that
    another node rebuilt meanwhile."""
    prefix = [faketime, "-f", "+0 x50"] if faketime else []
    with tempfile.TemporaryDirectory() as workdir:
        subprocess.run([tool, "players", "2000"], cwd=workdir, check=True)
        procs = [subprocess.Popen(prefix + [tool, "rebuilder", "15"], cwd=workdir, stderr=subprocess.PIPE)
                 for _ in range(3)]
        procs += [subprocess.Popen(prefix + [tool, "loader", "20000"], cwd=workdir, stderr=subprocess.PIPE)
                  for _ in range(2)]
        for p in procs:
            _, err = p.communicate(timeout=240)
            assert p.returncode == 0, f"a node stopped with {p.returncode}: {err.decode(errors='replace')}"
        # The table of the generated totals: highest first, among equal totals
        # the later player first.
        totals = [((i * 7919) % 100000) * 100 for i in range(2000)]
        best = sorted(range(2000), key=lambda i: (-totals[i], -i))[:10]
        top = open(os.path.join(workdir, "data", "HighScor.Dat"), "rb").read()
        assert len(top) == 470
        got = [(text(top, k * 31, 30), real48(top[310 + k * 6:316 + k * 6])) for k in range(10)]
        assert got == [(f"Player {i}", totals[i]) for i in best], got
        assert not os.path.exists(os.path.join(workdir, "data", "busy.$$$"))
    print("3 nodes rebuilding and 2 loading the top ten: all carried on, table right")


def main():
    build = os.path.abspath(sys.argv[1])
    tool = os.path.join(build, "data_stress")
    faketime = shutil.which("faketime")
    started = time.monotonic()
    takeovers = run_stress(tool)
    print(f"{NODES} nodes x {PLAYERS + ROUNDS * (PLAYERS + 3)} writes, one stalled {STALL_SECONDS} s inside a write, "
          f"one killed inside a write: nothing lost, torn or doubled; {takeovers} waits of 5 s (node time); "
          f"{time.monotonic() - started:.1f} s")
    run_new_month(tool)

    rebuild_while_loading(tool, faketime)

    with tempfile.TemporaryDirectory() as workdir:
        out = subprocess.run([tool, "measure"], cwd=workdir, capture_output=True, text=True, timeout=240)
        print(out.stdout, end="")
        if out.returncode != 0:
            sys.exit(f"measure failed: {out.stderr}")
        values = dict(line.split(" ", 1) for line in out.stdout.splitlines())
        assert values["records"] == "32768"
        # The top scorer of the generated file (its totals are (i * 7919) % 100000 * 100).
        assert values["top"].startswith("Player "), values["top"]


if __name__ == "__main__":
    main()
