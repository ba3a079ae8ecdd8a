#!/usr/bin/env python3
"""The figures of scripts/bench: a door on a big board, driven over standard
input and output as a caller would.

Usage: bench_visit.py <door binary> <runs>

Prints figures only; it fails only when the door cannot be driven at all."""
import os
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_support import ANSI_CODE, CAT_WORDS, GAP_CFG, cpu_seconds, door_sys, real48  # noqa: E402

PLAYERS = 32767  # the caller is new: the 32,768th record
END = b"Come back soon!"

# A visit that opens the high scores (one rebuild of the top ten), then leaves.
HIGH_SCORES_VISIT = [(b"PAUSE", b" "), (b"Play RopeQuest", b"h"), (b"PAUSE", b" "), (b"PAUSE", b" "),
                     (b"Play RopeQuest", b"q"), (b"Quit to BBS", b"q")]


def player(index, name, total):
    name = name.encode()
    record = struct.pack("<h", index) + bytes([len(name)]) + name.ljust(30, b"\0")
    record += real48(total) + real48(0) + struct.pack("<hhh", 0, 10, 30) + bytes([8]) + b"10/03/94"
    return record.ljust(160, b"\0")


def board(work, players):
    """A door directory whose player file holds players records."""
    for name, data in (("door.cfg", GAP_CFG), ("DOOR.SYS", door_sys(38400, b"GR")), ("RpQuest.Wrd", CAT_WORDS)):
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    os.mkdir(os.path.join(work, "data"))
    with open(os.path.join(work, "data", "RpQuest.Dat"), "wb") as f:
        f.write(b"".join(player(i, "Player %d" % i, (i * 7919) % 100000 * 100) for i in range(players)))


class Door:
    """The door on a stdio line, and its caller's end."""

    def __init__(self, door, work, prefix=()):
        env = dict(os.environ, ROPEQUEST_COM1="stdio")
        self.proc = subprocess.Popen(list(prefix) + [door, "door.cfg"], cwd=work, env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.received = b""
        self.seen = 0

    def pump(self, seconds):
        ready, _, _ = select.select([self.proc.stdout], [], [], seconds)
        if not ready:
            return False
        chunk = os.read(self.proc.stdout.fileno(), 65536)
        self.received += chunk
        return bool(chunk)

    def wait_for(self, marker, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            at = ANSI_CODE.sub(b"", self.received).find(marker, self.seen)
            if at >= 0:
                self.seen = at + len(marker)
                return
            self.pump(0.2)
        sys.exit("the door never showed %r" % marker)

    def quiet(self, seconds=0.5):
        while self.pump(seconds):
            pass

    def send(self, key):
        os.write(self.proc.stdin.fileno(), key)

    def play(self, plan):
        for marker, key in plan:
            self.wait_for(marker)
            self.send(key)

    def finish(self):
        """Waits for the closing notice and the end; returns the CPU seconds
        (user and system) the door used."""
        self.wait_for(END)
        self.proc.stdin.close()
        while self.pump(1):
            pass
        _, _, usage = os.wait4(self.proc.pid, 0)
        self.proc.returncode = 0
        return usage.ru_utime + usage.ru_stime


def visit_cpu(door, template, runs):
    """The median CPU of the high-score visit on copies of template."""
    times = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as work:
            shutil.copytree(template, work, dirs_exist_ok=True)
            d = Door(door, work)
            d.play(HIGH_SCORES_VISIT)
            times.append(d.finish())
    return statistics.median(times)


def sequential_read_seconds(path, runs=50):
    """The shortest time of reading the whole file once, from the cache."""
    size = os.path.getsize(path)
    buffer = bytearray(size)
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        fd = os.open(path, os.O_RDONLY)
        view, done = memoryview(buffer), 0
        while done < size:
            got = os.readv(fd, [view[done:]])
            if got == 0:
                break
            done += got
        os.close(fd)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def syscalls(door, template):
    """The strace -c summary of the high-score visit."""
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(template, work, dirs_exist_ok=True)
        log = os.path.join(work, "strace.txt")
        d = Door(door, work, ["strace", "-f", "-c", "-o", log])
        d.play(HIGH_SCORES_VISIT)
        d.finish()
        with open(log) as f:
            return f.read()


def board_draw(door, template):
    """Bytes and write calls on the caller's line from the key that starts a
    word until the board is drawn and the door waits for a letter."""
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(template, work, dirs_exist_ok=True)
        log = os.path.join(work, "writes.txt")
        d = Door(door, work, ["strace", "-f", "-ttt", "-e", "trace=write,writev", "-o", log])
        d.play([(b"PAUSE", b" "), (b"Play RopeQuest", b"p")])
        d.wait_for(b"Today's High")
        d.quiet()
        start, before = time.time(), len(d.received)
        d.send(b" ")
        d.wait_for(b"Your word has 3 letters")
        d.quiet()
        end, drawn = time.time(), len(d.received) - before
        d.play([(b"", b"3"), (b"Quit to BBS", b"q")])
        d.finish()
        calls = 0
        pattern = re.compile(r"^(?:\d+\s+)?(\d+\.\d+) writev?\(1,")
        with open(log) as f:
            for line in f:
                m = pattern.match(line)
                if m and start <= float(m.group(1)) <= end:
                    calls += 1
        return drawn, calls


def idle_cpu(door, template, seconds):
    """CPU seconds of a door waiting at the title's pause prompt."""
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(template, work, dirs_exist_ok=True)
        d = Door(door, work)
        d.wait_for(b"PAUSE")
        d.quiet()
        before = cpu_seconds(d.proc.pid)
        time.sleep(seconds)
        used = cpu_seconds(d.proc.pid) - before
        d.proc.kill()
        d.proc.wait()
        return used


def main():
    door, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    with tempfile.TemporaryDirectory() as big, tempfile.TemporaryDirectory() as small:
        board(big, PLAYERS)
        board(small, 0)
        print("Player file: %d players, %d bytes" % (PLAYERS, os.path.getsize(os.path.join(big, "data", "RpQuest.Dat"))))
        big_cpu = visit_cpu(door, big, runs)
        small_cpu = visit_cpu(door, small, runs)
        read = sequential_read_seconds(os.path.join(big, "data", "RpQuest.Dat"))
        scan = big_cpu - small_cpu
        print("\nHigh-score visit of a new caller, CPU (median of %d runs):" % runs)
        print("  behind %d players   %8.2f ms" % (PLAYERS, big_cpu * 1000))
        print("  with no other player %8.2f ms" % (small_cpu * 1000))
        print("  difference           %8.2f ms" % (scan * 1000))
        print("  one sequential read  %8.2f ms" % (read * 1000))
        print("  ratio                %8.1f x   (goal: at most 20 x)" % (scan / read))
        summary = syscalls(door, big)
        totals = [line.split()[3] for line in summary.splitlines() if line.rstrip().endswith(" total")]
        print("\nSystem calls of that visit behind %d players (strace -c -f): %s" %
              (PLAYERS, totals[0] if totals else "?"))
        print(summary.rstrip())
        drawn, calls = board_draw(door, small)
        print("\nOne board draw on the caller's line: %d bytes in %d write calls" % (drawn, calls))
        seconds = int(os.environ.get("BENCH_IDLE_SECONDS", "30"))
        print("\nA door waiting %d s at a prompt: %.2f s of CPU" % (seconds, idle_cpu(door, small, seconds)))


if __name__ == "__main__":
    main()
