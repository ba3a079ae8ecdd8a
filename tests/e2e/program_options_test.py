#!/usr/bin/env python3
"""--help and --version of ropequest, chaincnv, mkwords and rqleague, and the command
lines that keep their old meaning beside them.

Usage: program_options_test.py <build dir> <source dir>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from e2e_support import FAILURES, check, report

build, source = (os.path.abspath(p) for p in sys.argv[1:3])
work = tempfile.mkdtemp(prefix="rq-options.")


def run(program, *args):
    """Runs a built program in the scratch directory, with no caller and no
    terminal; returns (exit code, standard output, standard error)."""
    result = subprocess.run([os.path.join(build, program), *args], cwd=work, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def version_text():
    """The version as src/support/version.h holds it, without its "v"."""
    header = open(os.path.join(source, "src/support/version.h")).read()
    return re.search(r'kVersionText = "v([0-9.]+)"', header).group(1)


def main():
    version = version_text()
    for program in ("ropequest", "chaincnv", "mkwords", "rqleague"):
        code, out, err = run(program, "--help")
        check(code == 0, "%s --help exits 0, not %d" % (program, code))
        check(out.startswith("Usage: %s" % program) and err == "", "%s --help prints its usage:\n%s%s" % (program, out, err))
        code, out, err = run(program, "--version")
        check((code, out, err) == (0, "%s (RopeQuest) %s\n" % (program, version), ""),
              "%s --version: %d %r %r" % (program, code, out, err))
    check(os.listdir(work) == [], "--help and --version leave no file behind: %s" % os.listdir(work))

    # The door's first argument is still its configuration file ...
    code, out, err = run("ropequest", "missing.cfg")
    check(code == 0 and "Unable to open file 'missing.cfg'" in out + err, "ropequest missing.cfg: %r %r" % (out, err))
    code, out, err = run("ropequest")
    check(code == 0 and "Config file name not specified" in out + err, "ropequest alone: %r %r" % (out, err))
    # ... and an option after it is the second argument, as always.
    code, out, err = run("ropequest", "missing.cfg", "--help")
    check("Unable to open file 'missing.cfg'" in out + err, "ropequest missing.cfg --help reads the file")

    # The converter ignores arguments other than the two options: it converts.
    code, out, err = run("chaincnv", "extra", "--help")
    check(code == 0 and os.path.exists(os.path.join(work, "Door.Sys")), "chaincnv extra --help converts")

    # mkwords: an unknown option and a missing list are still usage errors.
    code, out, err = run("mkwords", "--longest")
    check(code == 2 and err.startswith("Usage: mkwords") and out == "", "mkwords --longest: %d %r" % (code, err))
    code, out, err = run("mkwords")
    check(code == 2 and err.startswith("Usage: mkwords"), "mkwords alone: %d" % code)
    # rqleague: anything but "hub HUB.CFG" is a usage error; a missing HUB.CFG is said.
    for args in ((), ("hub",), ("merge", "hub.cfg"), ("hub", "a", "b")):
        code, out, err = run("rqleague", *args)
        check(code == 2 and err.startswith("Usage: rqleague") and out == "", "rqleague %s: %d %r" % (args, code, err))
    code, out, err = run("rqleague", "hub", "missing.cfg")
    check((code, out, err) == (1, "", "rqleague: missing.cfg: cannot read missing.cfg (file not found)\n"),
          "rqleague hub missing.cfg: %d %r %r" % (code, out, err))

    if not FAILURES:
        shutil.rmtree(work)
        print("ok")
    report()


if __name__ == "__main__":
    main()
