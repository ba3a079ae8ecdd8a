"""What the end-to-end scripts share: the built door and its files, the
bookkeeping of failed checks, reading a caller's line, and the sysop's
terminal in tmux.

Not a test itself: the *_test.py scripts import it from their own directory.
"""
import os
import re
import select
import struct
import subprocess
import sys
import time

FAILURES = []

# A GAP configuration: the drop file is in the door's directory, a locked port.
GAP_CFG = b"GAP\r\n.\r\nTest BBS\r\nThe Sysop\r\n0\r\n"
# A word file of the one word "CAT", so the word to guess is known.
CAT_WORDS = struct.pack("<i", 0) + bytes([3]) + b"CAT" + bytes(13)
ANSI_CODE = re.compile(rb"\x1b\[[0-9;]*[A-Za-z]")


def door_sys(baud, terminal):
    """A DOOR.SYS of a caller on COM1 at baud, 45 minutes left; terminal is
    line 20: "GR" for ANSI, "NG" for none."""
    return (b"COM1:\r\n%d\r\n8\r\n1\r\nN\r\nY\r\nY\r\nY\r\nC:\\BBS\r\nJoe Caller\r\nSpringfield\r\n"
            b"555-1234\r\n555-9999\r\nSECRET\r\n50\r\n12\r\n01/01/94\r\n2700\r\n45\r\n%s\r\n" % (baud, terminal))


def door_path():
    """The built door, from the build directory the script was given."""
    return os.path.join(os.path.abspath(sys.argv[1]), "ropequest")


def check(condition, message):
    if not condition:
        FAILURES.append(message)
    return condition


def report():
    """Prints what failed and ends the script: 1 if anything did."""
    for failure in FAILURES:
        print("FAIL:", failure)
    sys.exit(1 if FAILURES else 0)


def write(work, name, data):
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)


def prepare(work, drop_file=None, words=False):
    """The door's directory: the configuration, a DOOR.SYS if given, and the
    word file of "CAT" if asked for."""
    write(work, "door.cfg", GAP_CFG)
    if drop_file is not None:
        write(work, "DOOR.SYS", drop_file)
    if words:
        write(work, "RpQuest.Wrd", CAT_WORDS)


def start_door(work, line, stdin=subprocess.DEVNULL, **popen):
    """Runs the door on door.cfg in work with its caller's line (ROPEQUEST_COM1)
    set to line; standard output and error are pipes."""
    env = dict(os.environ, ROPEQUEST_COM1=line)
    return subprocess.Popen([door_path(), "door.cfg"], cwd=work, env=env, stdin=stdin,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, **popen)


def ended(proc, seconds):
    """Waits for proc to end; one that does not in time is killed."""
    try:
        proc.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return False


def read_until(fd, marker=None, seconds=20, received=b""):
    """Reads fd until marker has arrived (None: until the end), the line ends
    or time is up."""
    deadline = time.time() + seconds
    while (marker is None or marker not in received) and time.time() < deadline:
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


def cpu_seconds(pid):
    """The processor time pid has used so far, user and system."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_until(predicate, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def real48(value):
    """A whole number as the 6-byte real of the data files (positive values)."""
    if value == 0:
        return bytes(6)
    exponent = value.bit_length() - 1
    fraction = (value - (1 << exponent)) << (39 - exponent)
    return bytes([exponent + 129]) + fraction.to_bytes(5, "little")


def text_field(data, offset, size):
    """A length-prefixed string field of size bytes at offset."""
    length = min(data[offset], size - 1)
    return data[offset + 1:offset + 1 + length].decode("cp437")


class Tmux:
    """A tmux server of the script's own, with one window named target."""

    def __init__(self, name, target):
        self.socket = "%s-%d" % (name, os.getpid())
        self.target = target

    def __call__(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=check, capture_output=True, text=True).stdout

    def screen(self, escapes=False):
        return self("capture-pane", "-p", *(["-e"] if escapes else []), "-t", self.target)

    def keys(self, *names):
        self("send-keys", "-t", self.target, *names)

    def typed(self, text):
        self("send-keys", "-t", self.target, "-l", text)

    def wait_for(self, text, timeout=20.0):
        """The screen once it shows text; an AssertionError if it never does."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            shown = self.screen()
            if text in shown:
                return shown
            time.sleep(0.1)
        raise AssertionError("timed out waiting for %r; the screen shows:\n%s" % (text, self.screen()))

    def kill_server(self):
        self("kill-server", check=False)
