"""What the end-to-end scripts share: the built door and its files, the
bookkeeping of failed checks, reading a caller's line, and the sysop's
terminal in tmux.

Not a test itself: the *_test.py scripts import it from their own directory.
"""
import fcntl
import os
import re
import select
import socket
import struct
import subprocess
import sys
import tempfile
import termios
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


NOTICE_END = b"Come back soon!"


class Caller:
    """The caller's end of the line: reads what the door sends, sends keys."""

    def __init__(self, read_fd, write_fd, name):
        self.read_fd, self.write_fd, self.name = read_fd, write_fd, name
        self.received = b""
        self.seen = 0  # what earlier waits have matched stays behind

    def pump(self, seconds):
        ready, _, _ = select.select([self.read_fd], [], [], seconds)
        if not ready:
            return True
        try:
            chunk = os.read(self.read_fd, 65536)
        except OSError:
            return False
        self.received += chunk
        return bool(chunk)

    def text(self):
        return ANSI_CODE.sub(b"", self.received)

    def wait_for(self, marker, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            plain = self.text()
            at = plain.find(marker, self.seen)
            if at >= 0:
                self.seen = at + len(marker)
                return True
            if not self.pump(0.2):
                break
        FAILURES.append("%s: no %r; the caller saw at the end: %r" % (self.name, marker, self.text()[-300:]))
        raise RuntimeError(self.name)

    def send(self, keys):
        os.write(self.write_fd, keys)
        time.sleep(0.05)


def play_to_the_end(caller, first_key=b"x", at_menu=None, at_limit_menu=None):
    """From the title to the closing notice: one word of the word file "CAT"
    played and won, then back to the BBS. first_key answers the title's
    pause; at_menu(caller), if given, runs once the main menu is shown, and
    at_limit_menu(caller) once the limit menu is."""
    caller.wait_for(b"PAUSE")  # the title
    caller.send(first_key)
    caller.wait_for(b"Play RopeQuest")
    if at_menu:
        at_menu(caller)
    caller.send(b"p")
    caller.wait_for(b"Today's High")
    caller.send(b"x")
    caller.wait_for(b"Your word has 3 letters")
    caller.send(b"z")  # wrong: the first stage of the figure
    time.sleep(0.6)
    caller.send(b"c")
    caller.send(b"a")
    caller.send(b"t")
    caller.wait_for(b"You got it!")
    caller.wait_for(b"Play another word")
    caller.send(b"n")
    caller.wait_for(b"Quit to BBS")  # the limit menu
    if at_limit_menu:
        at_limit_menu(caller)
    caller.send(b"q")
    caller.wait_for(NOTICE_END, seconds=30)


def run_visit(name, proc, caller, body):
    """body(caller) against the door started as proc (a failed wait of the
    caller ends it early); then the door must end, with exit code 0."""
    try:
        body(caller)
    except RuntimeError:
        pass
    finally:
        if not ended(proc, 30):
            FAILURES.append("%s: the door did not end" % name)
    check(proc.returncode == 0, "%s: exit code %s" % (name, proc.returncode))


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


def start_on_pty(argv, cwd, env, stderr=None):
    """Starts a program the way a BBS runs a door on a pty (ENiGMA½'s
    node-pty, WWIV's STDIO mode, Synchronet's forkpty): a session of its own
    whose controlling terminal is the pty, which is its standard input,
    output and error (stderr, if given, instead: a host's log).
    Returns the process and the pty's master, the caller's end."""
    master, slave = os.openpty()

    def on_the_pty():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave,
                            stderr=slave if stderr is None else stderr, preexec_fn=on_the_pty)
    os.close(slave)
    return proc, master


def players(work):
    """The player file's records as (name, minutes left today)."""
    path = os.path.join(work, "data", "RpQuest.Dat")
    if not os.path.exists(path):
        return []
    data = open(path, "rb").read()
    return [(text_field(data, at + 2, 31), struct.unpack_from("<h", data, at + 49)[0])
            for at in range(0, len(data) - 159, 160)]


def host_door_directory(config_type, prefix="rq-host."):
    """A door directory as a host test sets it up: door.cfg naming the BBS
    type (its line 2 points nowhere useful: the host's ROPEQUEST_DROP_PATH
    wins) and a word file of "CAT"."""
    work = tempfile.mkdtemp(prefix=prefix)
    write(work, "door.cfg", ("%s\r\nC:\\NOWHERE\r\nTest BBS\r\nThe Sysop\r\n0\r\n" % config_type).encode())
    write(work, "RpQuest.Wrd", CAT_WORDS)
    return work


def put(directory, name, text):
    """Writes a drop file as a host does: CP437, in a directory it makes."""
    os.makedirs(directory, exist_ok=True)
    write(directory, name, text.encode("cp437"))


def host_command(argv):
    """A host's command line with "ropequest" standing for the built door."""
    return [door_path() if word == "ropequest" else word for word in argv]


def socket_pair():
    """A connected pair of TCP sockets on 127.0.0.1: the caller's end and the
    door's."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname(), timeout=10)
    server, _ = listener.accept()
    listener.close()
    return client, server
