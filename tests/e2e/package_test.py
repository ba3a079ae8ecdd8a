#!/usr/bin/env python3
"""The Debian package: built with cpack from the build directory, its
control fields and its contents listed with dpkg-deb and checked.

Usage: package_test.py <build dir> <source dir>

Skipped (exit code 77), and says so, where dpkg-deb is missing (a machine
that is not Debian). scripts/package builds the same package from a release build.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

from e2e_support import FAILURES, check, report

build, source = (os.path.abspath(p) for p in sys.argv[1:3])

# Everything the package installs, under /usr.
CONTENTS = {
    "./usr/bin/ropequest", "./usr/bin/chaincnv", "./usr/bin/mkwords", "./usr/bin/rqleague",
    "./usr/share/ropequest/RpQuest.Wrd", "./usr/share/ropequest/WORDLIST-COPYRIGHT",
    "./usr/share/ropequest/door.cfg", "./usr/share/doc/ropequest/SYSOP.md",
    "./usr/share/doc/ropequest/screens/web_page.png",
    "./usr/share/man/man6/ropequest.6.gz", "./usr/share/man/man1/chaincnv.1.gz",
    "./usr/share/man/man1/mkwords.1.gz", "./usr/share/man/man1/rqleague.1.gz",
}


def library_packages():
    """The Debian packages of the shared libraries the programs load."""
    packages = set()
    for program in ("ropequest", "chaincnv", "mkwords", "rqleague"):
        loaded = subprocess.run(["ldd", os.path.join(build, program)], capture_output=True, text=True, check=True).stdout
        for path in re.findall(r"=> (/\S+)", loaded):
            owner = ""
            for candidate in (path, os.path.realpath(path)):
                owner = owner or subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True).stdout
            check(owner != "", "a package owns " + path)
            packages.add(owner.split(":")[0])
    return packages


def dpkg_deb(*args):
    return subprocess.run(["dpkg-deb", *args], capture_output=True, text=True, check=True).stdout


def main():
    if shutil.which("dpkg-deb") is None:
        print("SKIP: dpkg-deb is missing, so the Debian package is not built here")
        sys.exit(77)
    out = tempfile.mkdtemp(prefix="rq-package.")
    result = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                            capture_output=True, text=True, cwd=build)
    check(result.returncode == 0, "cpack: %s%s" % (result.stdout, result.stderr))
    debs = glob.glob(os.path.join(out, "ropequest_*.deb"))
    if not check(len(debs) == 1, "one package: %s" % os.listdir(out)):
        report()
    deb = debs[0]
    version = re.search(r'kVersionText = "v([0-9.]+)"', open(os.path.join(source, "src/support/version.h")).read()).group(1)
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
    check(os.path.basename(deb) == "ropequest_%s_%s.deb" % (version, arch), "the file name: " + os.path.basename(deb))

    fields = {name: dpkg_deb("-f", deb, name).strip() for name in ("Package", "Version", "Architecture", "Depends", "Section")}
    check(fields["Package"] == "ropequest" and fields["Version"] == version, "name and version: %s" % fields)
    check(fields["Section"] == "games", "section games: %s" % fields["Section"])
    depends = fields["Depends"]
    for library in sorted(library_packages()):
        check(re.search(r"(^|, )%s \(>= [^)]+\)" % re.escape(library), depends) is not None,
              "Depends names %s with a version: %s" % (library, depends))

    listing = dpkg_deb("-c", deb)
    entries = [line.split()[-1] for line in listing.splitlines()]
    files = {e for e in entries if not e.endswith("/")}
    check(files == CONTENTS, "the package's files: %s" % sorted(files ^ CONTENTS))
    for line in listing.splitlines():
        mode, owner = line.split()[0:2]
        check(owner == "root/root", "owned by root: " + line)
        name = line.split()[-1]
        if name.endswith("/"):
            check(mode == "drwxr-xr-x", "a directory is 0755: " + line)
        elif name.startswith("./usr/bin/"):
            check(mode == "-rwxr-xr-x", "a program is 0755: " + line)
        else:
            check(mode == "-rw-r--r--", "a data file is 0644: " + line)

    # The programs inside are stripped and run.
    tree = os.path.join(out, "tree")
    dpkg_deb("-x", deb, tree)
    described = subprocess.run(["file", "-b", os.path.join(tree, "usr/bin/ropequest")], capture_output=True, text=True).stdout
    check("ELF" in described and "not stripped" not in described, "ropequest is stripped: " + described)
    version_out = subprocess.run([os.path.join(tree, "usr/bin/ropequest"), "--version"], capture_output=True, text=True).stdout
    check(version_out == "ropequest (RopeQuest) %s\n" % version, "the packaged door runs: %r" % version_out)

    print("package %s: %d bytes" % (os.path.basename(deb), os.path.getsize(deb)))
    if not FAILURES:
        shutil.rmtree(out)
        print("ok")
    report()


if __name__ == "__main__":
    main()
