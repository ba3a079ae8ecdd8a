#!/usr/bin/env python3
"""The caller's line of the built door: a pty given as a device, a telnet
socket given as fd:N, hang-ups and SIGHUP as carrier loss, and lines that
cannot be opened.

The caller here has no ANSI, so the door stops at its pause prompt and waits
for a key: the place to look at waits, hang-ups and negotiation.

Usage: caller_line_test.py <build dir> <source dir>
"""
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

build_dir = os.path.abspath(sys.argv[1])
door = os.path.join(build_dir, "ropequest")
work = tempfile.mkdtemp(prefix="rq-line.")
failures = []

NOTICE_END = b"Come back soon!\r\n"
PAUSE = b"[\xfe] PAUSE [\xfe]"

# A caller on COM1 at 2400 whose terminal has no ANSI (line 20 is not "GR").
DOOR_SYS = (b"COM1:\r\n2400\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Caller\r\nSpringfield\r\n"
            b"555-1234\r\n555-9999\r\nSECRET\r\n50\r\n12\r\n01/01/94\r\n2700\r\n45\r\nNG\r\n")

IAC, SB, SE, WILL, DO, NOP = 255, 250, 240, 251, 253, 241
TTYPE, NAWS, SGA, ECHO = 24, 31, 3, 1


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


def start(line, **popen):
    write("door.cfg", b"GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n0\r\n")
    write("DOOR.SYS", DOOR_SYS)
    env = dict(os.environ, ROPEQUEST_COM1=line)
    return subprocess.Popen([door, "door.cfg"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, **popen)


def read_until(fd, marker, seconds=20, received=b""):
    """Reads fd until marker has arrived, the line ends or time is up."""
    deadline = time.time() + seconds
    while marker not in received and time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # EIO: the pty's other side is gone
                break
            if not chunk:
                break
            received += chunk
    return received


def ended(proc, seconds):
    try:
        proc.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return False


def pty_caller_hangs_up():
    master, slave = os.openpty()
    # The test's own end of the slave stays open until the door has opened
    # it: a master with no slave open reads as hung up.
    proc = start(os.ttyname(slave))
    received = read_until(master, PAUSE)
    os.close(slave)
    check(PAUSE in received, "pty: no pause prompt; the caller got %r" % received)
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
    master, slave = os.openpty()
    proc = start(os.ttyname(slave))
    received = read_until(master, PAUSE)
    os.close(slave)
    check(PAUSE in received, "sighup: no pause prompt; the caller got %r" % received)
    proc.send_signal(signal.SIGHUP)
    check(ended(proc, 10), "sighup: the door did not end")
    check(proc.returncode == 0, "sighup: exit code %s" % proc.returncode)
    rest = read_until(master, NOTICE_END, seconds=1)
    check(NOTICE_END not in rest, "sighup: the closing notice was sent after the hang-up: %r" % rest)
    os.close(master)


def telnet_socket():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname(), timeout=10)
    server, _ = listener.accept()
    listener.close()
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
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname(), timeout=10)
    server, _ = listener.accept()
    listener.close()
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


def local_run_naming_a_missing_port():
    # BaudRate 0: a local caller whose drop file still names COM1. The door
    # goes on as a local run instead of stopping.
    write("door.cfg", b"GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n0\r\n")
    write("DOOR.SYS", DOOR_SYS.replace(b"COM1:\r\n2400\r\n", b"COM1:\r\n0\r\n"))
    env = dict(os.environ, ROPEQUEST_COM1=os.path.join(work, "no-such-tty"))
    proc = subprocess.Popen([door, "door.cfg"], cwd=work, env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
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
    local_run_naming_a_missing_port()
finally:
    shutil.rmtree(work, ignore_errors=True)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
