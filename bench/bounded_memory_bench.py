#!/usr/bin/env python3
"""Peak memory of the real program fed what no real user has: huge files, floods of input.

Each case runs build/app/tarvelin under /usr/bin/time -v in a scratch folder and prints its peak
resident memory, its exit status and the first line it said on standard error. The inputs are
made here at run time (the large files sparse where they can be) and removed afterwards. Exits 1
when any case peaks at 64 MB or more, or ends by a signal.

Run: python3 bench/bounded_memory_bench.py [build/app/tarvelin]
"""
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/app/tarvelin"))
DATA = os.path.join(ROOT, "assets/data")
LIMIT_KB = 64 * 1024
GIB = 1 << 30
HEADER = "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n"
ROW = "2024 01 01,1990,남자,학사,900,800,100\n"
ADD = "click 10 5\nline 1\nline Y\nline 2024 02 29\nline 1999\nline 여자\nline 석사\nline 955\nline 870\nline 111\nline 2\n"


def folder():
    path = tempfile.mkdtemp(prefix="bounded-memory-")
    for name in os.listdir(DATA):
        shutil.copy(os.path.join(DATA, name), path)
    return path


def sparse(path, head, size):
    with open(path, "wb") as out:
        out.write(head.encode())
        out.truncate(size)


def measured(argv, cwd, stdin=subprocess.DEVNULL, prefix=()):
    report = os.path.join(cwd, "time.out")
    run = subprocess.run(["/usr/bin/time", "-v", "-o", report, *prefix, EXE, *argv], cwd=cwd,
                         stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return peak_of(report), run.returncode, run.stderr.decode(errors="replace")


def peak_of(report):
    text = open(report).read()
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    status = re.search(r"Exit status: (\d+)", text)
    signal = re.search(r"Command terminated by signal (\d+)", text)
    return peak, (int(status.group(1)) if status else None), (int(signal.group(1)) if signal else None)


def on_terminal(cwd, feed):
    """The program on a pseudo-terminal; `feed(write)` is called once it asks the device
    attributes, which are answered after what it wrote. Ends it with Ctrl+C once the menu shows."""
    report = os.path.join(cwd, "time.out")
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ["TERM"] = "xterm-256color"
        os.environ.pop("DISPLAY", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
        os.environ["TARVELIN_GRAPHICS"] = "none"
        os.execv("/usr/bin/time", ["/usr/bin/time", "-v", "-o", report, EXE, "--terminal", "--mute"])
    os.set_blocking(master, False)
    seen = b""
    outgoing = b""
    asked = False
    fed_at = None
    deadline = time.time() + 60
    while time.time() < deadline:
        readable, writable, _ = select.select([master], [master] if outgoing else [], [], 0.1)
        if readable:
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:
                break
            if not chunk:
                break
            seen = (seen + chunk)[-4096:]
            if not asked and b"\x1b[c" in seen:
                asked = True
                outgoing += feed() + b"\x1b[?62c"
                fed_at = time.time()
        if writable and outgoing:
            try:
                sent = os.write(master, outgoing[:1 << 16])
                outgoing = outgoing[sent:]
            except BlockingIOError:
                pass
        if fed_at and not outgoing and time.time() - fed_at > 3:
            os.write(master, b"\x03")
            fed_at = None
            deadline = time.time() + 10
    try:
        os.waitpid(pid, 0)
    except ChildProcessError:
        pass
    os.close(master)
    peak = peak_of(report)
    return peak, peak[1], ""


def cases():
    def added_to_huge_records(cwd):
        sparse(os.path.join(cwd, "UserInfo.dat"), "", GIB)
        with open(os.path.join(cwd, "script.txt"), "w") as script:
            script.write(ADD)
        return measured(["--headless", "script.txt"], cwd)

    def added_to_largest_records(cwd):
        line = "2000 01 01 1990 male   BA 900 800 100"
        count = (1 << 20) // (len(line) + 2)
        with open(os.path.join(cwd, "UserInfo.dat"), "w", newline="") as out:
            out.write("\r\n".join([line] * count))
        with open(os.path.join(cwd, "script.txt"), "w") as script:
            script.write(ADD)
        return measured(["--headless", "script.txt"], cwd)

    def import_one_line(cwd):
        sparse(os.path.join(cwd, "big.csv"), HEADER, GIB)
        return measured(["--import", "big.csv"], cwd)

    def million_rows(cwd):
        with open(os.path.join(cwd, "rows.csv"), "w") as out:
            out.write(HEADER + ROW * 1_000_000)
        return measured(["--import", "rows.csv"], cwd)

    def million_rows_limited(cwd):
        with open(os.path.join(cwd, "rows.csv"), "w") as out:
            out.write(HEADER + ROW * 1_000_000)
        return measured(["--import", "rows.csv"], cwd, prefix=("prlimit", "--as=%d" % (256 << 20)))

    def largest_import(cwd):
        with open(os.path.join(cwd, "rows.csv"), "w") as out:
            out.write(HEADER + ROW * ((1 << 20) // len(ROW.encode()) - 2))
        return measured(["--import", "rows.csv"], cwd)

    def probe_junk(cwd):
        return on_terminal(cwd, lambda: b"\x1b[1;1R" + b"junk " * (1 << 20))

    def key_flood(cwd):
        # The flood comes with the answers and goes on while the menu waits for the mouse.
        return on_terminal(cwd, lambda: b"\x1b[1;1R" + b"\x1b[?62c" + b"k" * (20 << 20))

    return [
        ("a record added to a 1 GB one-line UserInfo.dat", added_to_huge_records),
        ("a record added to a 1 MiB UserInfo.dat (the largest read)", added_to_largest_records),
        ("--import of a 1 GB one-line CSV", import_one_line),
        ("--import of 1,000,000 rows (42 MB)", million_rows),
        ("the same under an address-space limit of 256 MB", million_rows_limited),
        ("--import of 1 MiB of rows (the largest taken)", largest_import),
        ("5 MB of junk answering the terminal's probe", probe_junk),
        ("a flood of 20 MB of keys at the menu", key_flood),
    ]


def main():
    failed = False
    for name, case in cases():
        cwd = folder()
        try:
            (peak, status, signal), _, errors = case(cwd)
        finally:
            shutil.rmtree(cwd, ignore_errors=True)
        bad = peak >= LIMIT_KB or signal is not None
        failed = failed or bad
        said = errors.strip().splitlines()[0] if errors.strip() else ""
        print("%-62s peak %6.1f MB  status %s%s%s" % (
            name, peak / 1024, status, " signal %d" % signal if signal else "",
            "  TOO MUCH" if bad else ""))
        if said:
            print("    " + said[:150])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
