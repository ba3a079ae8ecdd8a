#!/usr/bin/env python3
"""Several real processes write player records and the score files at once on
one data directory: no record may be lost or torn and no busy flag may be left.
Nodes rebuilding the top ten (the high-score screen) while others load it (every
start-up) must all carry on, and leave the right table. Then a player file of 32,768 records is scanned (find the last caller, rebuild
the top ten) and the times are printed.

Arguments: <build dir> <source dir>. Under libfaketime the 5-second waits of the
busy flag run 50 times faster, so the contention costs little real time."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

NODES = 6
PLAYERS = 60
ROUNDS = 4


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


def run_writers(tool, workdir, faketime):
    procs = []
    for node in range(1, NODES + 1):
        cmd = [tool, "writer", str(node), str(PLAYERS), str(ROUNDS)]
        if faketime:
            cmd = [faketime, "-f", "+0 x50"] + cmd
        procs.append(subprocess.Popen(cmd, cwd=workdir, stdout=subprocess.PIPE, stderr=subprocess.PIPE))
    takeovers = 0
    for p in procs:
        out, err = p.communicate(timeout=240)
        if p.returncode != 0:
            sys.exit(f"writer failed with {p.returncode}: {err.decode(errors='replace')}")
        for line in out.decode(errors="replace").splitlines():
            if line.startswith("takeovers "):
                takeovers += int(line.split()[1])
    return takeovers


def check_files(workdir):
    data = os.path.join(workdir, "data")
    assert not os.path.exists(os.path.join(data, "busy.$$$")), "a busy flag was left behind"

    players = open(os.path.join(data, "RpQuest.Dat"), "rb").read()
    assert len(players) == NODES * PLAYERS * 160, f"player file holds {len(players) / 160} records"
    names = set()
    for pos in range(len(players) // 160):
        rec = players[pos * 160:(pos + 1) * 160]
        index = struct.unpack_from("<h", rec, 0)[0]
        name = text(rec, 2, 30)
        assert index == pos, f"record at {pos} has Index {index}"
        assert name not in names, f"{name} stored twice"
        names.add(name)
        assert real48(rec[33:39]) == ROUNDS * 100, f"{name}: total {real48(rec[33:39])}"
        assert struct.unpack_from("<h", rec, 45)[0] == ROUNDS, f"{name}: words played"
        assert rec[60:] == bytes(100), f"{name}: reserved bytes"
    expected = {f"Node {n} Player {i}" for n in range(1, NODES + 1) for i in range(1, PLAYERS + 1)}
    assert names == expected, f"missing: {sorted(expected - names)[:5]}"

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
    # Contention is random: run until the nodes have met at the flag at least
    # once, so that the takeover path is part of what is checked.
    for attempt in range(1, 4):
        with tempfile.TemporaryDirectory() as workdir:
            takeovers = run_writers(tool, workdir, faketime)
            check_files(workdir)
        print(f"attempt {attempt}: {NODES} nodes, {NODES * PLAYERS} players, {takeovers} flag takeovers, nothing lost")
        if takeovers > 0:
            break
    else:
        sys.exit("the nodes never met at the busy flag")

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
