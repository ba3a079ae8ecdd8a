#!/usr/bin/env python3
"""The built door's start-up errors, and a caller without ANSI on standard
input and output: the messages, the closing notice, the exit code, and the
processor time the door takes while it waits for a key.

Usage: door_start_test.py <build dir> <source dir>
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

build_dir = os.path.abspath(sys.argv[1])
door = os.path.join(build_dir, "ropequest")
work = tempfile.mkdtemp(prefix="rq-start.")
failures = []

SHORT_NOTICE = " " * 11 + "\n" + " " * 11 + "The RopeQuest door has closed.  Come back soon!\n"
LONG_NOTICE = (" " * 11 + "Thanks for playing RopeQuest!  Returning you to the BBS...\n" + " " * 11 +
               "The RopeQuest door has closed.  Come back soon!\n")

# A caller on COM1 at 2400 whose terminal has no ANSI (line 20 is not "GR").
DOOR_SYS = (b"COM1:\r\n2400\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Caller\r\nSpringfield\r\n"
            b"555-1234\r\n555-9999\r\nSECRET\r\n50\r\n12\r\n01/01/94\r\n2700\r\n45\r\nNG\r\n")


def check(condition, message):
    if not condition:
        failures.append(message)


def write(name, data):
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def startup_errors():
    write("door.cfg", b"GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n0\r\n")
    write("comma.cfg", b"GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n19,200\r\n")
    write("type.cfg", b"Maximus\r\n.\r\n")
    write("DOOR.SYS", DOOR_SYS)
    cases = [
        ([], "\u25a0 ERROR: Config file name not specified on command line!\n" + SHORT_NOTICE),
        (["missing.cfg"], "\u25a0 ERROR: Unable to open file 'missing.cfg'!\n" + SHORT_NOTICE),
        (["comma.cfg"], "\u25a0 Error in configuration file 'comma.cfg'!\n" + SHORT_NOTICE),
        (["type.cfg"], "\u25a0 Error in configuration--invalid BBS type 'MAXIMUS'!\n" + SHORT_NOTICE),
        (["door.cfg", "16"], "\u25a0 ERROR: Invalid Nonstandard IRQ!\n" + LONG_NOTICE),
    ]
    # Each ends after the notice's 2-second pause: run them side by side.
    runs = [(args, expected, subprocess.Popen([door, *args], cwd=work, stdin=subprocess.DEVNULL,
                                              stdout=subprocess.PIPE, stderr=subprocess.PIPE))
            for args, expected in cases]
    for args, expected, proc in runs:
        out, err = proc.communicate(timeout=30)
        check(proc.returncode == 0, "%s: exit code %d" % (args, proc.returncode))
        check(err.decode("utf-8") == expected, "%s: stderr %r, expected %r" % (args, err, expected))
        check(out == b"", "%s: stdout %r" % (args, out))


def caller_without_ansi():
    write("door.cfg", b"GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n0\r\n")
    write("DOOR.SYS", DOOR_SYS)
    env = dict(os.environ, ROPEQUEST_COM1="stdio")
    proc = subprocess.Popen([door, "door.cfg"], cwd=work, env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    received = b""
    deadline = time.time() + 20
    while b"PAUSE" not in received and time.time() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], 0.5)
        if ready:
            chunk = os.read(proc.stdout.fileno(), 4096)
            if not chunk:
                break
            received += chunk
    check(b"[\xfe] PAUSE [\xfe]" in received, "no pause prompt; the caller got %r" % received)

    # Waiting for a key costs next to nothing.
    before = cpu_seconds(proc.pid)
    time.sleep(3)
    used = cpu_seconds(proc.pid) - before
    check(used < 0.09, "the door used %.2f s of processor time in 3 s at the pause prompt" % used)

    # The key; the line stays open until the door has ended (an end of input
    # would be the caller hanging up).
    proc.stdin.write(b"x")
    proc.stdin.flush()
    deadline = time.time() + 30
    while time.time() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], 0.5)
        if ready:
            chunk = os.read(proc.stdout.fileno(), 4096)
            if not chunk:
                break
            received += chunk
    proc.stdin.close()
    proc.wait(timeout=30)
    check(proc.returncode == 0, "exit code %d" % proc.returncode)
    check(received.startswith(b"\x0c"), "the screen is not cleared with a form feed: %r" % received[:20])
    check(b"\x1b" not in received, "a caller without ANSI got escape codes: %r" % received)
    check(b"I'm sorry, you MUST have Ansi to play RopeQuest." in received, "no ANSI notice: %r" % received)
    check(b"\xc4" * 50 in received and b"10/04/94" in received, "no exit screen: %r" % received)
    check(received.endswith(b"The RopeQuest door has closed.  Come back soon!\r\n"),
          "the closing notice is not the last thing the caller gets: %r" % received[-120:])


try:
    startup_errors()
    caller_without_ansi()
finally:
    shutil.rmtree(work, ignore_errors=True)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
