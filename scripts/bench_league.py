#!/usr/bin/env python3
"""The league's hub merging many boards: a benchmark, not a test.

Makes a hub of BOARDS member boards (default 1,000), each with a snapshot of
ten players waiting in its inbox, runs `rqleague hub` once to take and merge
them all and write the table into every outbox, then once more with nothing
new. Prints the wall time and the hub's peak memory (maximum resident set)
of each run; never fails on time.
  python3 scripts/bench_league.py RQLEAGUE [BOARDS]
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import zlib


def sealed(lines):
    body = "".join(line + "\n" for line in lines).encode("cp437")
    return body + b"checksum %08X\n" % zlib.crc32(body)


def snapshot(node):
    lines = ["RQLEAGUE SNAPSHOT 1", "charset CP437", "league Bench League", f"board 2:{node // 1000 + 1}/{node}",
             f"board-name Board number {node}", "sequence 1", "period " + time.strftime("%Y-%m", time.gmtime()),
             "places 10"]
    for place in range(10):
        lines += [f"place-name Player {place} of {node}", f"place-score {(node * 7919 + place * 104729) % 1000000}"]
    lines += ["champions 0"]
    return sealed(lines)


def run(program, cfg):
    # The peak of this child alone: ru_maxrss of the children is their
    # largest, and the hub is the biggest child so far.
    start = time.monotonic()
    done = subprocess.run([program, "hub", cfg], capture_output=True, text=True)
    seconds = time.monotonic() - start
    if done.returncode != 0:
        sys.exit(f"rqleague failed ({done.returncode}): {done.stderr}")
    peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return seconds, peak_kb, done.stdout.strip()


def main():
    program = os.path.abspath(sys.argv[1])
    boards = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    root = tempfile.mkdtemp(prefix="rqleague-bench.")
    try:
        members = []
        for node in range(1, boards + 1):
            inbox, outbox = f"{root}/in/{node}", f"{root}/out/{node}"
            os.makedirs(inbox)
            os.makedirs(outbox)
            with open(f"{inbox}/rq_2_{node // 1000 + 1}_{node}_1.snp", "wb") as f:
                f.write(snapshot(node))
            members.append(f"member = 2:{node // 1000 + 1}/{node} {inbox} {outbox}")
        cfg = f"{root}/hub.cfg"
        with open(cfg, "w") as f:
            f.write("league = Bench League\ndata = " + root + "/data\n" + "\n".join(members) + "\n")
        seconds, peak, said = run(program, cfg)
        table = os.path.getsize(f"{root}/data/league.tbl")
        print(f"rqleague hub, {boards} boards of ten players: {seconds:.2f} s, peak memory {peak / 1024:.1f} MiB, "
              f"table {table} bytes in each of {boards} outboxes")
        print(f"  {said}")
        seconds, peak, said = run(program, cfg)
        print(f"rqleague hub again, nothing new: {seconds:.2f} s")
        print(f"  {said}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
