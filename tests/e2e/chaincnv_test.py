#!/usr/bin/env python3
"""chaincnv run as a sysop runs it: in a WWIV node directory, no arguments.

Args: <build dir> <source dir>. Each case runs the built chaincnv in a fresh
temporary directory (under faketime, so the dates and times it writes are
known) and checks the written Door.Sys line by line.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
CHAINCNV = os.path.join(BUILD, "chaincnv")
FIXTURE = os.path.join(SOURCE, "tests", "data", "drop", "chain.txt")
FAILURES = []


def check(cond, what):
    if not cond:
        FAILURES.append(what)
        print("FAIL:", what)


def chain_lines():
    with open(FIXTURE, "rb") as f:
        return f.read().decode("cp437").split("\n")[:32]


def write_chain(path, lines, name="CHAIN.TXT"):
    with open(os.path.join(path, name), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp437"))


def run(path, env_extra=None, frozen=True):
    env = dict(os.environ)
    env.pop("ROPEQUEST_DOORSYS_PASSWORD", None)
    env.update(env_extra or {})
    cmd = [CHAINCNV]
    if frozen:
        # A standing clock; waits still measure real time.
        env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        cmd = ["faketime", "1994-10-04 12:00:00"] + cmd
    start = time.monotonic()
    p = subprocess.run(cmd, cwd=path, env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    said = (p.stdout + p.stderr).decode("utf-8", "replace")
    return p.returncode, said, time.monotonic() - start


def door_sys(path):
    """Door.Sys as lines; every line must end in CR LF."""
    with open(os.path.join(path, "Door.Sys"), "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n"), "Door.Sys ends with CR LF")
    body = data[:-2] if data.endswith(b"\r\n") else data
    lines = body.split(b"\r\n")
    check(all(b"\r" not in l and b"\n" not in l for l in lines), "no lone CR or LF in Door.Sys")
    return [l.decode("cp437") for l in lines]


EXPECTED = [
    "COM2:", "2400", "8N1", "1", "19200", "Y", "N", "N", "N", "THE WANDERER",
    "Somewhere, USA", "555 555-5555", "555 555-5555", "ZEBRAFOX", "30", "1", "10/04/94", "2700", "45", "GR",
    "25", "N", "1,2,3,4,5", "5", "10/04/94", "7", "Z", "12", "25", "10",
    "10", "10/04/94", "C:\\WWIV\\DATA\\", "C:\\WWIV\\GFILES\\", "Sysop Sam", "THE WANDERER", "12:00:00", "N", "N", "Y",
    "14", "10", "10/04/94", "12:00:00", "12:00:00", "10", "1", "100", "300",
    "Lanternly's CHAINCNV v1.1 is the BEST!!", "1", "10",
]
BANNER = ["≡ Lanternly's CHAINCNV v1.1", "≡ Compiled : 12/05/93"]


def case_full(tmp):
    # A WWIV CHAIN.TXT as WWIV on Linux writes it: LF line ends, lower case.
    shutil.copy(FIXTURE, os.path.join(tmp, "chain.txt"))
    rc, said, _ = run(tmp)
    check(rc == 0, f"full: exit code {rc}")
    lines = door_sys(tmp)
    check(len(lines) == 52, f"full: {len(lines)} lines")
    for n, (got, want) in enumerate(zip(lines, EXPECTED), 1):
        check(got == want, f"full: line {n} is {got!r}, want {want!r}")
    for text in ["≡ Reading Chain.Txt", "≡ Writing Door.Sys"] + BANNER:
        check(text in said, f"full: shows {text!r}")
    check(said.index("Reading") < said.index("Writing") < said.index("Compiled"), "full: message order")


CASES = [
    # (changes to CHAIN.TXT lines (1-based), {Door.Sys line: text})
    ({20: "KB", 21: "2"}, {1: "COM0:", 2: "0"}),
    ({20: "2400", 21: "2"}, {1: "COM2:", 2: "2400"}),
    ({20: "2400", 21: "0"}, {1: "0", 2: "2400"}),
    ({20: "2400", 21: "10"}, {1: "COM10:", 2: "2400"}),
    ({15: "0", 20: "14400", 21: "2"}, {1: "COM0:", 2: "0"}),
    ({16: "3599"}, {18: "3599", 19: "59"}),
    ({16: "-120"}, {18: "120", 19: "2"}),
    ({16: "40000"}, {18: "25536", 19: "425"}),
    ({16: "   2700.000"}, {18: "2700", 19: "45"}),
    ({14: "1"}, {20: "GR"}),
    ({14: "0"}, {20: "NG"}),
    ({14: "01"}, {20: "NG"}),
    ({14: ""}, {20: "NG"}),
]


def case_table(tmp):
    for changes, want in CASES:
        lines = chain_lines()
        for n, text in changes.items():
            lines[n - 1] = text
        write_chain(tmp, lines)
        rc, _, _ = run(tmp)
        got = door_sys(tmp)
        check(rc == 0 and len(got) == 52, f"{changes}: exit {rc}, {len(got)} lines")
        for n, text in want.items():
            check(got[n - 1] == text, f"{changes}: line {n} is {got[n - 1]!r}, want {text!r}")


def case_two_runs(tmp):
    lines = chain_lines()
    lines[1] = "A" * 200
    write_chain(tmp, lines)
    with open(os.path.join(tmp, "DOOR.SYS"), "wb") as f:  # left by a DOS copy
        f.write(b"x" * 5000)
    run(tmp)
    lines[1] = "SECOND"
    write_chain(tmp, lines)
    rc, _, _ = run(tmp)
    got = door_sys(tmp)
    check(rc == 0 and len(got) == 52, f"two runs: exit {rc}, {len(got)} lines")
    check(got[9] == "SECOND" and got[35] == "SECOND", "two runs: the second run's name")
    check(sorted(os.listdir(tmp)) == ["CHAIN.TXT", "Door.Sys"], f"two runs: files {sorted(os.listdir(tmp))}")


def case_no_chain(tmp):
    rc, said, seconds = run(tmp, frozen=False)
    check(rc == 0, f"no Chain.Txt: exit {rc}")
    check("≡ Chain.Txt not found!" in said, "no Chain.Txt: says so")
    check(seconds >= 2.4, f"no Chain.Txt: waited {seconds:.2f} s")
    check(BANNER[0] in said, "no Chain.Txt: banner still shown")
    got = door_sys(tmp)
    check(len(got) == 52, f"no Chain.Txt: {len(got)} lines")
    check(got[0] == "" and got[1] == "" and got[3] == "1", f"no Chain.Txt: lines 1, 2, 4 {got[:4]}")


def case_ctrl_c(tmp):
    # Ctrl-C at the sysop's terminal does not stop the conversion: Door.Sys is
    # still written whole. Without Chain.Txt the converter waits 2.5 s, time
    # enough to interrupt it.
    env = dict(os.environ)
    env.pop("ROPEQUEST_DOORSYS_PASSWORD", None)
    p = subprocess.Popen([CHAINCNV], cwd=tmp, env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(0.5)
    p.send_signal(signal.SIGINT)
    p.communicate(timeout=60)
    check(p.returncode == 0, f"Ctrl-C: exit code {p.returncode}")
    got = door_sys(tmp) if os.path.isfile(os.path.join(tmp, "Door.Sys")) else []
    check(len(got) == 52, f"Ctrl-C: {len(got)} lines in Door.Sys")


def case_cannot_create(tmp):
    shutil.copy(FIXTURE, os.path.join(tmp, "CHAIN.TXT"))
    os.mkdir(os.path.join(tmp, "Door.Sys"))
    rc, said, _ = run(tmp)
    check(rc == 5, f"Door.Sys a directory: exit code {rc}, want 5 (access denied)")
    check("CHAINCNV" not in said and "Writing" not in said, "Door.Sys a directory: no banner")


def case_password(tmp):
    shutil.copy(FIXTURE, os.path.join(tmp, "CHAIN.TXT"))
    run(tmp, {"ROPEQUEST_DOORSYS_PASSWORD": "OPENSESAME"})
    check(door_sys(tmp)[13] == "OPENSESAME", "password setting: line 14")
    run(tmp, {"ROPEQUEST_DOORSYS_PASSWORD": ""})
    check(door_sys(tmp)[13] == "ZEBRAFOX", "empty password setting: default")


def case_colours_on_a_terminal(tmp):
    # On the sysop's terminal the messages keep their colours; each line ends
    # in the terminal's normal colours. Redirected output stays plain text.
    import pty
    shutil.copy(FIXTURE, os.path.join(tmp, "CHAIN.TXT"))
    env = dict(os.environ, TERM="xterm")
    env.pop("ROPEQUEST_DOORSYS_PASSWORD", None)
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(tmp)
        os.execve(CHAINCNV, [CHAINCNV], env)
    out = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    os.waitpid(pid, 0)
    text = out.decode("utf-8", "replace")
    check("\x1b[36m\x1b[40mLanternly's CHAINCNV" in text, "terminal: the banner in cyan")
    for line in text.split("\r\n"):
        if "\x1b[" in line:
            check(line.replace("\r", "").endswith("\x1b[m"),
                  f"terminal: line ends in normal colours: {line!r}")
    _, said, _ = run(tmp)
    check("\x1b" not in said, "redirected: no escape codes")


def main():
    if not os.access(CHAINCNV, os.X_OK):
        print("chaincnv not built at", CHAINCNV)
        return 1
    for case in (case_full, case_table, case_two_runs, case_no_chain, case_ctrl_c, case_cannot_create, case_password,
                 case_colours_on_a_terminal):
        with tempfile.TemporaryDirectory(prefix="rq-chaincnv.") as tmp:
            case(tmp)
    print("FAILED" if FAILURES else "ok", len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
