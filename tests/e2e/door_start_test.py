#!/usr/bin/env python3
"""The built door's start-up errors, and a caller without ANSI on standard
input and output: the messages, the closing notice, the exit code, and the
processor time the door takes while it waits for a key.

Usage: door_start_test.py <build dir> <source dir>
"""
import os
import shutil
import subprocess
import tempfile
import time
import tty

from e2e_support import GAP_CFG, check, cpu_seconds, door_path, door_sys, read_until, report, start_door

door = door_path()
work = tempfile.mkdtemp(prefix="rq-start.")

SHORT_NOTICE = " " * 11 + "\n" + " " * 11 + "The RopeQuest door has closed.  Come back soon!\n"
LONG_NOTICE = (" " * 11 + "Thanks for playing RopeQuest!  Returning you to the BBS...\n" + " " * 11 +
               "The RopeQuest door has closed.  Come back soon!\n")

# A caller on COM1 at 2400 whose terminal has no ANSI (line 20 is not "GR").
DOOR_SYS = door_sys(2400, b"NG")


def write(name, data):
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)


def startup_errors():
    write("door.cfg", GAP_CFG)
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
        # The host's log gets the messages as text; the caller, who is on
        # standard output by default, the same lines in CP437 ending in CR LF,
        # without the bells or any terminal control.
        check(err.decode("utf-8") == expected, "%s: stderr %r, expected %r" % (args, err, expected))
        for_caller = expected.replace("\n", "\r\n").encode("cp437")
        check(out == for_caller, "%s: stdout %r, expected %r" % (args, out, for_caller))


def startup_error_to_a_caller_on_a_pty():
    """A host that runs the door on a pty gives it as standard input, output
    and error: the caller gets the message once, in CP437, with no colours,
    terminal strings or UTF-8 of the sysop's terminal."""
    write("door.cfg", GAP_CFG)
    os.remove(os.path.join(work, "DOOR.SYS"))
    master, slave = os.openpty()
    tty.setraw(slave)  # so the bytes arrive as the door wrote them
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    env.pop("ROPEQUEST_COM1", None)
    proc = subprocess.Popen([door, "door.cfg"], cwd=work, env=env, stdin=slave, stdout=slave, stderr=slave)
    os.close(slave)
    received = read_until(master, b"Come back soon!\r\n", seconds=30)
    proc.wait(timeout=30)
    os.close(master)
    expected = ("\u25a0 ERROR: .\\DOOR.SYS not found!\r\n" + LONG_NOTICE.replace("\n", "\r\n")).encode("cp437")
    check(proc.returncode == 0, "pty: exit code %d" % proc.returncode)
    check(received == expected, "pty: the caller got %r, expected %r" % (received, expected))


def fatal_error_to_a_caller_on_stdio():
    """A fatal file error after the door's screen has started: nobody sees
    the headless local screen, so the host's log gets the message and the
    caller the same line behind what was on the screen."""
    work2 = tempfile.mkdtemp(prefix="rq-fatal.")
    # A file where the data directory should be.
    for name, data in (("door.cfg", GAP_CFG), ("DOOR.SYS", door_sys(38400, b"GR")), ("data", b"not a directory")):
        with open(os.path.join(work2, name), "wb") as f:
            f.write(data)
    env = dict(os.environ)
    env.pop("ROPEQUEST_COM1", None)
    proc = subprocess.Popen([door, "door.cfg"], cwd=work2, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    received = read_until(proc.stdout.fileno(), b"Come back soon!", seconds=30)
    proc.stdin.close()
    err = proc.stderr.read()
    proc.wait(timeout=30)
    message = "Runtime error 5 (file access denied)"
    check(proc.returncode == 5, "fatal: exit code %d" % proc.returncode)
    check(err.decode("utf-8") == message + "\n", "fatal: stderr %r" % err)
    check(("\r\n%s\r\n" % message).encode() in received, "fatal: the caller got %r" % received[-300:])
    check(received.find(message.encode()) < received.find(b"Come back soon!"),
          "fatal: the message is not before the closing notice: %r" % received[-300:])
    shutil.rmtree(work2, ignore_errors=True)


def caller_without_ansi():
    write("door.cfg", GAP_CFG)
    write("DOOR.SYS", DOOR_SYS)
    proc = start_door(work, "stdio", stdin=subprocess.PIPE)
    received = read_until(proc.stdout.fileno(), b"PAUSE")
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
    received = read_until(proc.stdout.fileno(), seconds=30, received=received)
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
    startup_error_to_a_caller_on_a_pty()
    fatal_error_to_a_caller_on_stdio()
    caller_without_ansi()
finally:
    shutil.rmtree(work, ignore_errors=True)

report()
