#!/usr/bin/env python3
"""The caller's line of the built door: a pty given as a device, a telnet
socket given as fd:N, hang-ups and SIGHUP as carrier loss, and lines that
cannot be opened.

The caller here has no ANSI, so the door stops at its pause prompt and waits
for a key: the place to look at waits, hang-ups and negotiation.

Usage: caller_line_test.py <build dir> <source dir>
"""
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from e2e_support import check, cpu_seconds, door_sys, ended, prepare, read_until, report, socket_pair, start_door

work = tempfile.mkdtemp(prefix="rq-line.")

NOTICE_END = b"Come back soon!\r\n"
PAUSE = b"[\xfe] PAUSE [\xfe]"

# A caller on COM1 at 2400 whose terminal has no ANSI (line 20 is not "GR").
DOOR_SYS = door_sys(2400, b"NG")

IAC, SB, SE, WILL, DO, NOP = 255, 250, 240, 251, 253, 241
TTYPE, NAWS, SGA, ECHO = 24, 31, 3, 1


def start(line, **popen):
    prepare(work, DOOR_SYS)
    return start_door(work, line, **popen)


def on_pty(what):
    """The door on a pty, at its pause prompt; returns the master, the door
    and what the caller got."""
    master, slave = os.openpty()
    # The test's own end of the slave stays open until the door has opened
    # it: a master with no slave open reads as hung up.
    proc = start(os.ttyname(slave))
    received = read_until(master, PAUSE)
    os.close(slave)
    check(PAUSE in received, "%s: no pause prompt; the caller got %r" % (what, received))
    return master, proc, received


def pty_caller_hangs_up():
    master, proc, received = on_pty("pty")
    check(received.startswith(b"\x0c"), "pty: the screen is not cleared with a form feed: %r" % received[:20])
    check(b"\r\r\n" not in received and b"\r\n" in received, "pty: line ends changed on the way: %r" % received)

    before = cpu_seconds(proc.pid)
    time.sleep(3)
    used = cpu_seconds(proc.pid) - before
    check(used < 0.09, "pty: the door used %.2f s of processor time in 3 s at the pause prompt" % used)

    hung_up_at = time.time()
    os.close(master)  # the caller hangs up
    check(ended(proc, 10), "pty: the door did not end after the hang-up")
    took = time.time() - hung_up_at
    check(proc.returncode == 0, "pty: exit code %s after the hang-up" % proc.returncode)
    # No closing notice, so no 2-second pause either.
    check(took < 1.5, "pty: the door took %.1f s to end after the hang-up" % took)
    err = proc.stderr.read()
    check(b"ERROR" not in err, "pty: stderr %r" % err)


def pty_sighup():
    master, proc, _ = on_pty("sighup")
    proc.send_signal(signal.SIGHUP)
    check(ended(proc, 10), "sighup: the door did not end")
    check(proc.returncode == 0, "sighup: exit code %s" % proc.returncode)
    rest = read_until(master, NOTICE_END, seconds=1)
    check(NOTICE_END not in rest, "sighup: the closing notice was sent after the hang-up: %r" % rest)
    os.close(master)


def telnet_socket():
    client, server = socket_pair()
    # What a telnet client says as soon as it connects.
    client.sendall(bytes([IAC, WILL, TTYPE, IAC, WILL, NAWS, IAC, DO, SGA, IAC, DO, ECHO]))
    proc = start("fd:%d" % server.fileno(), pass_fds=(server.fileno(),))
    server.close()
    received = read_until(client.fileno(), PAUSE)
    check(PAUSE in received, "telnet: no pause prompt; the caller got %r" % received)

    # Negotiation alone is no key: the door goes on waiting.
    client.sendall(bytes([IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE, IAC, NOP, IAC, SB, TTYPE, 0]) + b"ANSI" +
                   bytes([IAC, SE]))
    time.sleep(1.5)
    later = read_until(client.fileno(), b"\xc4" * 50, seconds=0.5)
    check(b"\xc4" * 50 not in later, "telnet: negotiation bytes were taken for a key: %r" % later)

    # Enter as a telnet client sends it ends the pause.
    client.sendall(b"\r\x00")
    received = read_until(client.fileno(), NOTICE_END, received=later)
    check(NOTICE_END in received, "telnet: no closing notice after the key: %r" % received)
    check(ended(proc, 20), "telnet: the door did not end")
    check(proc.returncode == 0, "telnet: exit code %s" % proc.returncode)
    check(b"\xff" not in received, "telnet: stray IAC bytes in the door's output: %r" % received)
    client.close()


def telnet_caller_disconnects():
    client, server = socket_pair()
    proc = start("fd:%d" % server.fileno(), pass_fds=(server.fileno(),))
    server.close()
    received = read_until(client.fileno(), PAUSE)
    check(PAUSE in received, "disconnect: no pause prompt; the caller got %r" % received)
    hung_up_at = time.time()
    client.close()
    check(ended(proc, 10), "disconnect: the door did not end after the caller left")
    check(proc.returncode == 0, "disconnect: exit code %s" % proc.returncode)
    check(time.time() - hung_up_at < 1.5, "disconnect: the door took too long to notice")


def lines_that_cannot_be_opened():
    missing = os.path.join(work, "no-such-tty")
    cases = [
        (missing, "COM1 (%s: No such file or directory)" % missing),
        (os.path.join(work, "DOOR.SYS"), "COM1 (%s: not a serial device)" % os.path.join(work, "DOOR.SYS")),
        ("fd:x7", "COM1 (fd:x7: not a descriptor number)"),
        ("fd: 7", "COM1 (fd: 7: not a descriptor number)"),
        ("fd:-1", "COM1 (fd:-1: not a descriptor number)"),
        ("fd:250", "COM1 (fd:250: Bad file descriptor)"),
    ]
    for line, named in cases:
        proc = start(line)
        out, err = proc.communicate(timeout=30)
        expected = "\u25a0 ERROR: Unable to open %s!\n" % named
        check(proc.returncode == 0, "%s: exit code %d" % (line, proc.returncode))
        check(err.decode("utf-8").startswith(expected), "%s: stderr %r, expected %r first" % (line, err, expected))
        check(out == b"", "%s: stdout %r" % (line, out))


def tcp_ports_that_take_no_connection():
    # A port whose listen queue is full never answers the door's connection
    # (the kernel drops its SYNs): the door gives up after 10 seconds. A port
    # nobody listens on refuses at once. The closing notice adds its 2 seconds.
    full = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    full.bind(("127.0.0.1", 0))
    full.listen(0)
    queued = []
    for _ in range(3):
        client = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        client.setblocking(False)
        client.connect_ex(full.getsockname())
        queued.append(client)
    closed = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    closed.bind(("127.0.0.1", 0))  # bound, never listening
    cases = [
        ("tcp:%d" % full.getsockname()[1], "Connection timed out", 11.9, 16),
        ("tcp:127.0.0.1:%d" % closed.getsockname()[1], "Connection refused", 1.9, 6),
    ]
    try:
        for line, why, least, most in cases:
            started = time.time()
            proc = start(line)
            out, err = proc.communicate(timeout=60)
            took = time.time() - started
            expected = "\u25a0 ERROR: Unable to open COM1 (%s: %s)!\n" % (line, why)
            check(proc.returncode == 0, "%s: exit code %d" % (line, proc.returncode))
            check(err.decode("utf-8").startswith(expected), "%s: stderr %r, expected %r first" % (line, err, expected))
            check(least <= took <= most, "%s: gave up after %.1f s, not %s to %s" % (line, took, least, most))
    finally:
        for sock in queued + [full, closed]:
            sock.close()


def local_run_naming_a_missing_port():
    # BaudRate 0: a local caller whose drop file still names COM1. The door
    # goes on as a local run instead of stopping.
    prepare(work, door_sys(0, b"NG"))
    proc = start_door(work, os.path.join(work, "no-such-tty"), stdin=subprocess.PIPE)
    time.sleep(2)
    check(proc.poll() is None, "local run: the door stopped (exit code %s)" % proc.returncode)
    proc.send_signal(signal.SIGTERM)
    out, err = proc.communicate(timeout=30)
    check(b"Unable to open" not in err + out, "local run: the missing port was reported: %r" % (err + out))


try:
    pty_caller_hangs_up()
    pty_sighup()
    telnet_socket()
    telnet_caller_disconnects()
    lines_that_cannot_be_opened()
    tcp_ports_that_take_no_connection()
    local_run_naming_a_missing_port()
finally:
    shutil.rmtree(work, ignore_errors=True)

report()
