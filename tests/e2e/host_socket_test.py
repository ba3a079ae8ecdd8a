#!/usr/bin/env python3
"""The door started the way BBS hosts on Linux start it with the caller on a
socket: a telnet socket handed down with a DOOR32.SYS naming it (Synchronet,
Mystic), a socket carrying plain bytes (rawfd:), a local port the host
listens on that the door connects to (ENiGMA½'s `io: socket`), and WWIV 5's
caller socket inherited in its exec_mode none. The small host here writes
the drop files as those hosts do, hands the caller over, and plays one word
to the end as the caller.

The settings of each host are the constants below, as a sysop would enter
them; "ropequest" stands for the installed door.

Usage: host_socket_test.py <build dir> <source dir>
"""
import os
import shutil
import socket
import subprocess
import tempfile

from e2e_support import (FAILURES, Caller, check, door_path, ended, host_command, host_door_directory, play_to_the_end,
                         players, put, report, socket_pair)

# ---- ENiGMA½, io: socket ---------------------------------------------------
# ENiGMA½ listens on 127.0.0.1:{srvPort} and waits for the door to connect;
# plain bytes both ways. The menu entry's args (through /usr/bin/env):
ENIGMA_SOCKET = {
    "command": ["ropequest", "door.cfg"],
    "env": {"ROPEQUEST_DROP_PATH": "{dropFileDir}", "ROPEQUEST_COM1": "tcp:{srvPort}",
            "ROPEQUEST_PLAYER_NAME": "alias"},
    "door.cfg": "GAP",            # dropFileType: DOOR
    "drop_dir": "drop/node1",
}

# ---- Synchronet or Mystic: DOOR32.SYS naming the telnet socket -------------
# The door inherits the caller's socket; DOOR32.SYS says comm type 2 (telnet)
# and its descriptor. No setting is needed.
DOOR32_TELNET = {
    "command": ["ropequest", "door.cfg"],
    "env": {"ROPEQUEST_DROP_PATH": "{nodeDir}"},
    "door.cfg": "DOOR32",
    "drop_dir": "node2",
}

# ---- Synchronet socket I/O as the sysop's guide sets it up ------------------
# The socket carries plain bytes: rawfd:%h, where %h is its descriptor.
DOOR32_RAWFD = {
    "command": ["ropequest", "door.cfg"],
    "env": {"ROPEQUEST_DROP_PATH": "{nodeDir}", "ROPEQUEST_COM1": "rawfd:%h"},
    "door.cfg": "DOOR32",
    "drop_dir": "node1",
}

# ---- WWIV 5, a chain with exec_mode none ------------------------------------
# WWIV stops reading the caller's socket and the door inherits it (%H); the
# door also inherits wwivd's listening socket, which it must leave alone.
WWIV_SOCKET_CHAIN = {
    "filename": "cd {doorDir} && ROPEQUEST_DROP_PATH=%I ROPEQUEST_COM1=fd:%H ropequest door.cfg",
    "exec_mode": "none",
    "door.cfg": "WWIV",
    "drop_dir": "e/1/temp",
}

# The drop files as the hosts write them.
ENIGMA_DOOR_SYS_FILE = "\n".join([
    "COM1:", "57600", "8", "1", "57600", "Y", "N", "Y", "Y", "Ann Caller", "Springfield", "000-000-0000",
    "000-000-0000", "", "20", "3", "12/01/26", "3600", "60", "GR", "25", "N", "", "", "12/31/99", "1", "Z",
    "0", "0", "0", "999999", "01/01/80", "/bbs/", "/bbs/", "Sysop", "annc", "00:05", "Y", "Y", "Y", "14", "0",
    "01/01/80", "00:00", "00:00", "32768", "0", "0", "0", "Comment", "0", "0"]) + "\n"


def door32_file(handle, node, line_end):
    return line_end.join([
        "2", str(handle), "38400", "Test BBS 3.20", "7", "Ann Caller", "annc", "20", "60", "1", str(node)]) + line_end


WWIV_CHAIN_FILE = ("1\nannc\nAnn Caller\n\n30\nF\n0\n12/01/26\n80\n25\n20\n0\n0\n1\n1\n   15270.00\n"
                   "/bbs/gfiles/\n/bbs/data/\nsysop.log\n38400\n1\nWWIV BBS\r\nSysop\n0\n0\n0\n0\n0\n0\n0\n0\n")

IAC, WILL, DO = 255, 251, 253
TTYPE, NAWS, SGA, ECHO = 24, 31, 3, 1
TELNET_HELLO = bytes([IAC, WILL, TTYPE, IAC, WILL, NAWS, IAC, DO, SGA, IAC, DO, ECHO])


def environment(host, **values):
    env = dict(os.environ)
    env.pop("ROPEQUEST_COM1", None)
    for key, value in host["env"].items():
        for name, text in values.items():
            value = value.replace(name, str(text))
        env[key] = value
    return env


def play(name, proc, caller_socket, work, expect_name, first_key=b"x"):
    caller = Caller(caller_socket.fileno(), caller_socket.fileno(), name)
    try:
        play_to_the_end(caller, first_key=first_key)
    except RuntimeError:
        pass
    if not ended(proc, 30):
        FAILURES.append("%s: the door did not end" % name)
    check(proc.returncode == 0, "%s: exit code %s" % (name, proc.returncode))
    out, err = proc.communicate(timeout=10)
    check(b"ERROR" not in out + err, "%s: the door said %r" % (name, out + err))
    caller_socket.close()
    found = players(work)
    check([p[0] for p in found] == [expect_name], "%s: the player file holds %r" % (name, found))
    return caller


def enigma_socket():
    host = ENIGMA_SOCKET
    work = host_door_directory(host["door.cfg"], "rq-host-socket.")
    bbs = tempfile.mkdtemp(prefix="rq-enigma.")
    drop_dir = os.path.join(bbs, host["drop_dir"])
    put(drop_dir, "door.sys", ENIGMA_DOOR_SYS_FILE)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(30)
    env = environment(host, **{"{dropFileDir}": drop_dir, "{srvPort}": listener.getsockname()[1]})
    proc = subprocess.Popen(host_command(host["command"]), cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        caller_socket, _ = listener.accept()
    except socket.timeout:
        FAILURES.append("ENiGMA socket: the door did not connect")
        proc.kill()
        proc.wait()
        return
    listener.close()
    # Plain bytes: 0xFF is an ordinary key, not a telnet command.
    play("ENiGMA socket", proc, caller_socket, work, "annc", first_key=b"\xff")
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(bbs, ignore_errors=True)


def door32_socket(name, host, drop_name, node, line_end, caller_says=b"", first_key=b"x"):
    work = host_door_directory(host["door.cfg"], "rq-host-socket.")
    bbs = tempfile.mkdtemp(prefix="rq-door32.")
    node_dir = os.path.join(bbs, host["drop_dir"])
    client, server = socket_pair()
    put(node_dir, drop_name, door32_file(server.fileno(), node, line_end))
    env = environment(host, **{"{nodeDir}": node_dir, "%h": server.fileno()})
    client.sendall(caller_says)
    proc = subprocess.Popen(host_command(host["command"]), cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, pass_fds=(server.fileno(),))
    server.close()
    play(name, proc, client, work, "Ann Caller", first_key=first_key)
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(bbs, ignore_errors=True)


def wwiv_socket():
    host = WWIV_SOCKET_CHAIN
    work = host_door_directory(host["door.cfg"], "rq-host-socket.")
    bbs = tempfile.mkdtemp(prefix="rq-wwiv.")
    temp = os.path.join(bbs, host["drop_dir"])
    put(temp, "chain.txt", WWIV_CHAIN_FILE)
    client, server = socket_pair()
    wwivd = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    wwivd.bind(("127.0.0.1", 0))
    wwivd.listen(1)
    filename = (host["filename"].replace("{doorDir}", work).replace("%I", temp)
                .replace("%H", str(server.fileno())).replace("ropequest", door_path()))
    env = dict(os.environ)
    env.pop("ROPEQUEST_COM1", None)
    client.sendall(TELNET_HELLO)
    proc = subprocess.Popen(["/bin/bash", "-c", filename], cwd=bbs, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, pass_fds=(wwivd.fileno(), server.fileno()))
    server.close()
    wwivd.close()
    play("WWIV socket chain", proc, client, work, "Ann Caller")
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(bbs, ignore_errors=True)


enigma_socket()
door32_socket("DOOR32.SYS naming a telnet socket", DOOR32_TELNET, "DOOR32.SYS", 2, "\r\n", caller_says=TELNET_HELLO)
door32_socket("DOOR32.SYS, a plain socket as rawfd", DOOR32_RAWFD, "door32.sys", 1, "\n", first_key=b"\xff")
wwiv_socket()

report()
