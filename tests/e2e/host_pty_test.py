#!/usr/bin/env python3
"""The door started the way BBS hosts on Linux start it with the caller on a
pty: ENiGMA½ (`io: stdio`, its abracadabra module), WWIV 5 (a chain in
STDIO mode) and Synchronet (Standard I/O with DOOR32.SYS). WWIV and
Synchronet write DOOR32.SYS with comm type 0 here: the door reads it as its
caller on the pty whose session it leads. The small host here writes the drop files as those hosts do
(lower-case names, LF line ends, a drop directory per node), runs the door
on a pty that is its standard input, output, error and controlling terminal,
and plays one word to the end as the caller. Then a misconfigured pty host:
its caller presses Alt+D and F6 and gets neither a shell nor time.

The settings of each host are the constants below, as a sysop would enter
them; "ropequest" stands for the installed door.

Usage: host_pty_test.py <build dir> <source dir>
"""
import os
import shutil
import tempfile
import time

from e2e_support import (FAILURES, Caller, check, door_path, ended, host_command, host_door_directory, play_to_the_end,
                         players, put, read_until, report, start_on_pty)

# ---- ENiGMA½, io: stdio ----------------------------------------------------
# The menu entry's config: cmd, args, dropFileType. ENiGMA½ expands
# {dropFileDir} in args only, so the setting goes through /usr/bin/env there,
# as in the sysop's guide; the door sees that, PWD and TERM. Each node's drop
# files are in drop/node<N>/ of the BBS, deleted after the door ends.
ENIGMA_STDIO_COMMAND = ["/usr/bin/env", "ROPEQUEST_DROP_PATH={dropFileDir}", "ropequest", "door.cfg"]
ENIGMA_DOOR_SYS = {  # dropFileType: DOOR, door.cfg line 1 GAP, node 1
    "door.cfg": "GAP",
    "drop_dir": "drop/node1",
}
ENIGMA_DORINFO = {  # dropFileType: DORINFO, door.cfg line 1 RBBS, node 2
    "door.cfg": "RBBS",
    "drop_dir": "drop/node2",
}
ENIGMA_DOOR32 = {  # dropFileType: DOOR32, door.cfg line 1 DOOR32, node 3
    "door.cfg": "DOOR32",
    "drop_dir": "drop/node3",
}

# ---- WWIV 5, a chain with exec_mode STDIO ----------------------------------
# WWIV runs `/bin/bash -c "<filename>"` and writes chain.txt, door.sys,
# door32.sys and dorinfo1.def in e/<node>/temp/ (%I).
WWIV_STDIO_CHAIN = {  # door.cfg line 1 WWIV, node 2
    "filename": "cd {doorDir} && ROPEQUEST_DROP_PATH=%I ropequest door.cfg",
    "exec_mode": "STDIO",
    "door.cfg": "WWIV",
    "drop_dir": "e/2/temp",
}
WWIV_STDIO_DOOR32 = dict(WWIV_STDIO_CHAIN, **{"door.cfg": "DOOR32"})  # the same chain, door.cfg line 1 DOOR32

# ---- Synchronet 3.22a, Standard I/O with DOOR32.SYS ------------------------
# forkpty: the door leads the session of the caller's pty, its standard input
# and output; standard error is the BBS's log. The Command Line (split at
# blanks, run without a shell, 100 characters at most) runs in the Start-up
# Directory, which holds a link "ropequest" to the installed door; %n is the
# node directory. Synchronet sets TERM=pc3 and writes DOOR32.SYS with comm
# type 0 and handle -1 in this mode.
SYNCHRONET_STDIO = {
    "command_line": "env ROPEQUEST_DROP_PATH=%n ./ropequest door32.cfg",
    "door32.cfg": "DOOR32",
    "env": {"TERM": "pc3", "SBBSNODE": "%n", "SBBSNNUM": "1"},
    "node_dir": "node1/",
}
SYNCHRONET_DOOR32_FILE = "\n".join([
    "0", "-1", "38400", "Synchronet BBS for Linux  Version 3.22a", "2", "Rope Tester", "RQTester", "50", "239", "1",
    "1"]) + "\n"
# What only the sysop's status line shows.
STATUS_LINE_TEXTS = [b"Security Level", b"[HOME] For Help", b"Time Left", b"(LOCAL)"]

# ---- A misconfigured pty host -------------------------------------------
# The sysop turned the shell on, as for a local terminal, under a host that
# runs the door on the caller's pty; once more with the line named as the
# door's own terminal.
MISCONFIGURED = [
    {"env": {"ROPEQUEST_SHELL": "1"}},
    {"env": {"ROPEQUEST_SHELL": "1", "ROPEQUEST_COM1": "/dev/tty"}},
]

# The drop files as the hosts write them: LF line ends, lower-case names.
ENIGMA_DOOR_SYS_FILE = "\n".join([
    "COM1:", "57600", "8", "1", "57600", "Y", "N", "Y", "Y", "Ann Caller", "Springfield", "000-000-0000",
    "000-000-0000", "", "20", "3", "12/01/26", "3600", "60", "GR", "25", "N", "", "", "12/31/99", "1", "Z",
    "0", "0", "0", "999999", "01/01/80", "/bbs/", "/bbs/", "Sysop", "annc", "00:05", "Y", "Y", "Y", "14", "0",
    "01/01/80", "00:00", "00:00", "32768", "0", "0", "0", "Comment", "0", "0"]) + "\n"
ENIGMA_DORINFO2_FILE = "\n".join([
    "ENiGMA BBS", "Joe", "Sysop", "COM1", "57600 BAUD,N,8,1", "0", "Ann", "Caller", "Springfield", "2", "20",
    "60", "-1"]) + "\n"
ENIGMA_DOOR32_FILE = "\n".join([
    "2", "-1", "115200", "ENiGMA 1/2 BBS", "1", "Ann Caller", "annc", "20", "60", "1", "3"]) + "\n"
# door32.sys: WWIV on Linux writes comm type 0 for every caller, and its
# minutes left in seconds.
WWIV_DOOR32_FILE = "\n".join([
    "0", "0", "38400", "WWIV 5.9.0", "1", "Ann Caller", "annc", "20", "15240", "1", "2"]) + "\n"
# chain.txt: mostly LF with one CR LF, the seconds left with a fraction.
WWIV_CHAIN_FILE = ("1\nannc\nAnn Caller\n\n30\nF\n0\n12/01/26\n80\n25\n20\n0\n0\n1\n1\n   15270.00\n"
                   "/bbs/gfiles/\n/bbs/data/\nsysop.log\n38400\n1\nWWIV BBS\r\nSysop\n0\n0\n0\n0\n0\n0\n0\n0\n")

ALT_D = b"\x1bd"
F6 = b"\x1b[17~"


def children_of(pid):
    """The processes whose parent is pid."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        found.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    return found


def play(name, proc, master, work, expect_name, **play_options):
    caller = Caller(master, master, name)
    try:
        play_to_the_end(caller, **play_options)
    except RuntimeError:
        pass
    if not ended(proc, 30):
        FAILURES.append("%s: the door did not end" % name)
    check(proc.returncode == 0, "%s: exit code %s" % (name, proc.returncode))
    os.close(master)
    found = players(work)
    check([p[0] for p in found] == [expect_name], "%s: the player file holds %r" % (name, found))
    return caller, found


def enigma_stdio(name, host, drop_name, drop_text, expect_name="Ann Caller"):
    work = host_door_directory(host["door.cfg"], "rq-host-pty.")
    bbs = tempfile.mkdtemp(prefix="rq-enigma.")
    drop_dir = os.path.join(bbs, host["drop_dir"])
    put(drop_dir, drop_name, drop_text)
    argv = [word.replace("{dropFileDir}", drop_dir) for word in ENIGMA_STDIO_COMMAND]
    proc, master = start_on_pty(host_command(argv), work, {"PWD": work, "TERM": "ansi"})
    play(name, proc, master, work, expect_name)
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(bbs, ignore_errors=True)


def wwiv_stdio(name, host):
    work = host_door_directory(host["door.cfg"], "rq-host-pty.")
    bbs = tempfile.mkdtemp(prefix="rq-wwiv.")
    temp = os.path.join(bbs, host["drop_dir"])
    put(temp, "chain.txt", WWIV_CHAIN_FILE)
    put(temp, "door32.sys", WWIV_DOOR32_FILE)
    filename = host["filename"].replace("{doorDir}", work).replace("%I", temp).replace("ropequest", door_path())
    env = dict(os.environ, TERM="ansi")
    env.pop("ROPEQUEST_COM1", None)
    proc, master = start_on_pty(["/bin/bash", "-c", filename], bbs, env)
    play(name, proc, master, work, "Ann Caller")
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(bbs, ignore_errors=True)


def misconfigured(host):
    name = "misconfigured pty host %r" % host["env"]
    work = host_door_directory("GAP", "rq-host-pty.")
    put(work, "door.sys", ENIGMA_DOOR_SYS_FILE)
    env = dict(host["env"], ROPEQUEST_DROP_PATH=work, PWD=work, TERM="xterm", COMSPEC="/bin/sh", SHELL="/bin/sh")
    proc, master = start_on_pty(host_command(["ropequest", "door.cfg"]), work, env)

    def sysop_keys_from_the_caller(caller):
        at = len(caller.received)
        caller.send(ALT_D)
        caller.send(F6)
        caller.send(ALT_D)
        time.sleep(2)
        caller.pump(0.5)
        check(children_of(proc.pid) == [], "%s: the door started %r" % (name, children_of(proc.pid)))
        check(b"dropped to DOS" not in caller.received[at:], "%s: the caller was told of a shell" % name)

    _, found = play(name, proc, master, work, "Ann Caller", at_menu=sysop_keys_from_the_caller)
    # A new player has 30 minutes today; F6 would have taken 5 of them.
    if found:
        check(found[0][1] >= 29, "%s: the player has %d minutes left, not 30" % (name, found[0][1]))
    shutil.rmtree(work, ignore_errors=True)


def synchronet_door_directory():
    """The door directory of a Synchronet entry: door32.cfg, the word file and
    the link the Command Line starts; and the BBS with its node directory."""
    host = SYNCHRONET_STDIO
    work = host_door_directory(host["door32.cfg"], "rq-host-pty.")
    os.rename(os.path.join(work, "door.cfg"), os.path.join(work, "door32.cfg"))
    os.symlink(door_path(), os.path.join(work, "ropequest"))
    bbs = tempfile.mkdtemp(prefix="rq-sbbs.")
    node_dir = os.path.join(bbs, host["node_dir"])
    put(node_dir, "DOOR32.SYS", SYNCHRONET_DOOR32_FILE)
    return work, bbs, node_dir


def synchronet_stdio_door32():
    name = "Synchronet Standard I/O DOOR32.SYS"
    host = SYNCHRONET_STDIO
    work, bbs, node_dir = synchronet_door_directory()
    argv = host["command_line"].replace("%n", node_dir).split(" ")
    env = dict(os.environ, **{key: value.replace("%n", node_dir) for key, value in host["env"].items()})
    for port in range(1, 5):
        env.pop("ROPEQUEST_COM%d" % port, None)
    log_read, log_write = os.pipe()
    proc, master = start_on_pty(argv, work, env, stderr=log_write)
    os.close(log_write)

    def sysop_keys_from_the_caller(caller):
        caller.send(F6)  # would take 5 of the player's minutes
        caller.send(ALT_D)
        time.sleep(1)
        caller.pump(0.5)

    caller, found = play(name, proc, master, work, "Rope Tester", at_menu=sysop_keys_from_the_caller)
    for text in STATUS_LINE_TEXTS:
        check(text not in caller.received, "%s: the caller saw the sysop's %r" % (name, text))
    if found:
        check(found[0][1] >= 29, "%s: the player has %d minutes left, not 30" % (name, found[0][1]))
    log = read_until(log_read, None, 5)
    os.close(log_read)
    check(b"ERROR" not in log, "%s: the BBS's log got %r" % (name, log))
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(bbs, ignore_errors=True)


def door32_local_at_the_sysops_terminal():
    # The same entry started by the sysop in a terminal whose session a shell
    # leads: DOOR32.SYS comm type 0 keeps its meaning, the sysop's own logon
    # with the local screen and its status line.
    name = "DOOR32.SYS comm type 0 at the sysop's terminal"
    work, bbs, node_dir = synchronet_door_directory()
    env = dict(os.environ, TERM="xterm", ROPEQUEST_DROP_PATH=node_dir)
    for port in range(1, 5):
        env.pop("ROPEQUEST_COM%d" % port, None)
    proc, master = start_on_pty(["/bin/sh", "-c", "./ropequest door32.cfg; :"], work, env)
    shown = read_until(master, b"(LOCAL)", 20)
    check(b"(LOCAL)" in shown, "%s: no local status line; the terminal showed %r" % (name, shown[-300:]))
    os.close(master)  # the terminal goes away: a hang-up
    if not ended(proc, 20):
        FAILURES.append("%s: the door did not end" % name)
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(bbs, ignore_errors=True)


enigma_stdio("ENiGMA stdio DOOR.SYS", ENIGMA_DOOR_SYS, "door.sys", ENIGMA_DOOR_SYS_FILE)
enigma_stdio("ENiGMA stdio DORINFO node 2", ENIGMA_DORINFO, "DORINFO2.DEF", ENIGMA_DORINFO2_FILE)
enigma_stdio("ENiGMA stdio DOOR32", ENIGMA_DOOR32, "door32.sys", ENIGMA_DOOR32_FILE)
wwiv_stdio("WWIV STDIO chain", WWIV_STDIO_CHAIN)
wwiv_stdio("WWIV STDIO chain, door32.sys", WWIV_STDIO_DOOR32)
synchronet_stdio_door32()
door32_local_at_the_sysops_terminal()
for host in MISCONFIGURED:
    misconfigured(host)

report()
