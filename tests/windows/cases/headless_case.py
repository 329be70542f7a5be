#!/usr/bin/env python3
"""Runs a headless script (tests/windows/headless/SCRIPT) with the Linux build and with Tarvelin.exe
under Wine, each in a folder of its own with the shipped data files, and compares everything they
leave: exit status, transcript, snapshot texts and pixels, UserInfo.dat bytes. Prints what differs
and ends with status 1 when anything does.

    headless_case.py SCRIPT [--status N] [--records FILE.dat [--linked]] [--expect FILE.dat]

--status     the exit status both must end with (0 by default)
--records    a UserInfo.dat to start from (from tests/windows/headless/)
--linked     UserInfo.dat is a link into a folder of its own, and must stay one
--expect     the bytes Tarvelin.exe's UserInfo.dat must hold at the end

The case's folder is $TARVELIN_WINE_WORK/$TARVELIN_WINE_CASE (set by tools/windows/test_wine.sh)."""
import argparse
import difflib
import os
import shutil
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
from png_pixels import pixels  # noqa: E402

root = os.path.abspath(os.path.join(here, "..", "..", ".."))
headless = os.path.join(root, "tests", "windows", "headless")
problems = []


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def prepare(folder, options):
    """A folder with the shipped data files, the script, and UserInfo.dat when the case brings one."""
    os.makedirs(folder)
    data = os.path.join(root, "assets", "data")
    for name in os.listdir(data):
        shutil.copy(os.path.join(data, name), folder)
    if options.records:
        records = os.path.join(folder, "UserInfo.dat")
        if options.linked:
            os.makedirs(os.path.join(folder, "kept"))
            shutil.copy(os.path.join(headless, options.records), os.path.join(folder, "kept", "UserInfo.dat"))
            os.symlink(os.path.join("kept", "UserInfo.dat"), records)
        else:
            shutil.copy(os.path.join(headless, options.records), records)
    shutil.copy(os.path.join(headless, options.script), os.path.join(folder, "script.txt"))


def run(command, folder):
    """Runs the program in its folder and keeps its status beside its transcript."""
    with open(os.path.join(folder, "transcript"), "wb") as out, open(os.path.join(folder, "errors"), "wb") as err:
        status = subprocess.run(command + ["--headless", "script.txt"], cwd=folder, stdout=out, stderr=err).returncode
    with open(os.path.join(folder, "status"), "w") as f:
        f.write(f"{status}\n")
    return status


def pixels_of(path):
    try:
        return pixels(path)
    except (Exception, SystemExit) as e:  # a missing or unreadable PNG differs from any other
        return f"{path}: {e}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("script")
    parser.add_argument("--status", type=int, default=0)
    parser.add_argument("--records")
    parser.add_argument("--linked", action="store_true")
    parser.add_argument("--expect")
    options = parser.parse_args()
    folder = os.path.join(os.environ["TARVELIN_WINE_WORK"], os.environ["TARVELIN_WINE_CASE"])
    linux, windows = os.path.join(folder, "linux"), os.path.join(folder, "windows")
    prepare(linux, options)
    prepare(windows, options)
    run([os.path.join(root, "build", "app", "tarvelin")], linux)
    status = run(["wine", os.path.join(root, "build-windows", "app", "Tarvelin.exe")], windows)

    for name in ("status", "transcript"):
        left, right = read(os.path.join(linux, name)), read(os.path.join(windows, name))
        if left != right:
            diff = difflib.unified_diff((left or b"").decode(errors="replace").splitlines(),
                                        (right or b"").decode(errors="replace").splitlines(), lineterm="", n=0)
            problems.append(f"{name} differs: " + " ".join(list(diff)[2:7]))
    for txt in sorted(os.listdir(linux)):
        name, ext = os.path.splitext(txt)
        if ext != ".txt" or name == "script":
            continue
        if read(os.path.join(linux, txt)) != read(os.path.join(windows, txt)):
            problems.append(f"{txt} differs")
        if pixels_of(os.path.join(linux, name + ".png")) != pixels_of(os.path.join(windows, name + ".png")):
            problems.append(f"{name}.png pixels differ")
    linux_records, windows_records = (read(os.path.join(f, "UserInfo.dat")) for f in (linux, windows))
    if (linux_records is not None or windows_records is not None) and linux_records != windows_records:
        problems.append("UserInfo.dat differs")
    if options.expect and windows_records != read(os.path.join(headless, options.expect)):
        problems.append("UserInfo.dat is not the expected bytes")
    if status != options.status:
        problems.append(f"status {status}, not {options.status}")
    if options.linked:
        for side, f in (("Linux", linux), ("Windows", windows)):
            if not os.path.islink(os.path.join(f, "UserInfo.dat")):
                problems.append(f"the {side} build replaced the link to UserInfo.dat")

    if problems:
        print("\n".join(problems))
        for line in (read(os.path.join(windows, "errors")) or b"").decode(errors="replace").splitlines()[:5]:
            print("     " + line)
        sys.exit(1)


if __name__ == "__main__":
    main()
