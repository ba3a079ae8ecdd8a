#!/usr/bin/env python3
"""A full disk during the door's first write of the data files: the door stops
with exit code 101 and its "Runtime error 101" line, and leaves no busy flag
behind (another node would wait for it). The door's directory is a 2 MB tmpfs
filled to the last byte, mounted in a mount namespace of this test's own
(unshare); a machine that allows no such mount skips the test (exit code 77),
and the unit tests cover the same on the fake file layer.

Arguments: <build dir> <source dir>."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_support as e2e  # noqa: E402


def inside(work):
    """Runs in the new mount namespace: the tmpfs, the door, the checks."""
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", work], check=True)
    e2e.prepare(work, drop_file=e2e.door_sys(2400, b"GR"), words=True)
    os.mkdir(os.path.join(work, "data"))
    # Fill every block that is left.
    with open(os.path.join(work, "fill"), "wb") as f:
        try:
            while True:
                f.write(bytes(65536))
                f.flush()
        except OSError:
            pass
    proc = e2e.start_door(work, "stdio", stdin=subprocess.PIPE)
    # Past the title's pause prompt; the data files come next.
    try:
        proc.stdin.write(b" ")
        proc.stdin.flush()
    except BrokenPipeError:
        pass
    e2e.check(e2e.ended(proc, 60), "the door did not end")
    out, err = proc.stdout.read(), proc.stderr.read()
    e2e.check(proc.returncode == 101, f"exit code {proc.returncode}, not 101")
    e2e.check(b"Runtime error 101" in out + err, f"no runtime error line: {(out + err)[-300:]!r}")
    left = sorted(os.listdir(os.path.join(work, "data")))
    e2e.check("busy.$$$" not in left, f"a busy flag was left behind: {left}")
    subprocess.run(["umount", work], check=False)
    e2e.report()


def main():
    if len(sys.argv) > 3 and sys.argv[3] == "--inside":
        inside(sys.argv[4])
        return
    unshare = ["unshare", "-m"] if os.geteuid() == 0 else ["unshare", "-r", "-m"]
    with tempfile.TemporaryDirectory() as work:
        try:
            probe = subprocess.run(unshare + ["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", work],
                                   capture_output=True, timeout=30)
        except (FileNotFoundError, subprocess.TimeoutExpired):
            probe = None
        if probe is None or probe.returncode != 0:
            print("skipped: this machine allows no tmpfs mount in a mount namespace")
            sys.exit(77)
        result = subprocess.run(unshare + [sys.executable, os.path.abspath(__file__), sys.argv[1], sys.argv[2],
                                           "--inside", work], timeout=120)
        sys.exit(result.returncode)


if __name__ == "__main__":
    main()
