#!/usr/bin/env python3
"""make bench: the cost of korvelda --sync against a real Radicale on loopback.

    sync_bench.py PATH/TO/korvelda [APPOINTMENTS]

A book of APPOINTMENTS (7,000: ten years, about 58 a month) is synced first into an empty
collection, then synced again with nothing changed, RUNS times. For each it prints the wall
time and Korvelda's own CPU time (user + system of the korvelda process and its helper,
from wait4); for the first sync also the server's CPU time over it (Radicale's, from
/proc), and for the no-change runs their median, range and the requests they made.
Radicale listens on 127.0.0.1 at a free port with a throwaway storage folder and is stopped
by its PID at the end. (Radicale answers in HTTP/1.0 and closes each connection, so against
it every request has a connection of its own whatever the client keeps.)
"""
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 20


def start_radicale(top):
    store = os.path.join(top, "store")
    os.mkdir(store)
    config = os.path.join(top, "config")
    with open(config, "w") as f:
        f.write("[server]\nhosts = 127.0.0.1:0\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s\n"
                "htpasswd_encryption = plain\ndelay = 0\n[rights]\ntype = owner_only\n"
                "[storage]\nfilesystem_folder = %s\n[web]\ntype = none\n"
                "[logging]\nlevel = info\n" % (os.path.join(top, "users"), store))
    with open(os.path.join(top, "users"), "w") as f:
        f.write("bench:bench-pw\n")
    log_path = os.path.join(top, "log")
    log = open(log_path, "w")
    server = ["/usr/bin/radicale"] if os.path.exists("/usr/bin/radicale") else \
        ["/usr/bin/python3", "-m", "radicale"]
    proc = subprocess.Popen(server + ["--config", config], stdout=log, stderr=log)
    for _ in range(200):
        text = open(log_path).read()
        m = re.search(r"Listening on '\[127\.0\.0\.1\]:(\d+)'", text)
        if m and "server ready" in text:
            return proc, int(m.group(1)), log_path
        time.sleep(0.05)
    proc.kill()
    sys.exit("Radicale did not start:\n" + open(log_path).read())


def write_book(data, count):
    """count appointments from January 2017 on, the same number in every month."""
    months = 120
    per_month = -(-count // months)
    left = count
    for m in range(months):
        year, month = 2017 + m // 12, m % 12 + 1
        name = "%s%dapt.dat" % (["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
                                  "Sep", "Oct", "Nov", "Dec"][month - 1], year)
        records = b""
        for k in range(min(per_month, left)):
            day, slot = k // 4 + 1, (k % 4) * 5 + 1
            index = (day - 1) * 22 + slot
            text = ("Appointment %d-%02d #%d" % (year, month, k)).encode().ljust(32)
            records += index.to_bytes(2, "little") + text
        left -= min(per_month, left)
        with open(os.path.join(data, name), "wb") as f:
            f.write(records)


def run_sync(korvelda, data):
    start = time.monotonic()
    proc = subprocess.Popen([korvelda, "--dir", data, "--sync"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    # korvelda execs its helper korvelda-tools in its own process: one wait4 counts both.
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("korvelda --sync failed (%d):\n%s" % (code, err.decode()))
    return wall, usage.ru_utime + usage.ru_stime, err.decode()


def server_cpu(pid):
    """User + system seconds of the server process so far (all its threads)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def requests(log_path):
    return len(re.findall(r" request for ", open(log_path).read()))


def main():
    # Stopped from outside, it still stops its server and removes its folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    korvelda = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 7000
    top = tempfile.mkdtemp(prefix="korvelda-sync-bench.")
    proc = None
    try:
        proc, port, log_path = start_radicale(top)
        data = os.path.join(top, "data")
        os.mkdir(data)
        write_book(data, count)
        with open(os.path.join(data, "sync.conf"), "w") as f:
            f.write("url = http://127.0.0.1:%d/bench/korvelda/\nuser = bench\n"
                    "password-command = echo bench-pw\ntimeout = 3600\n" % port)
        server_before = server_cpu(proc.pid)
        wall, cpu, report = run_sync(korvelda, data)
        server = server_cpu(proc.pid) - server_before
        uploaded = re.search(r"uploaded: (\d+)", report).group(1)
        print("sync first: %s appointments uploaded in %.2f s wall, %.0f ms of Korvelda's CPU "
              "(%.3f ms each), %.1f s of the server's CPU" %
              (uploaded, wall, cpu * 1000, cpu * 1000 / max(int(uploaded), 1), server))
        walls, cpus, counts = [], [], []
        for _ in range(RUNS):
            before = requests(log_path)
            wall, cpu, _ = run_sync(korvelda, data)
            walls.append(wall)
            cpus.append(cpu)
            counts.append(requests(log_path) - before)
        print("sync no change (%d runs, median): %.1f ms wall, %.1f ms of Korvelda's CPU "
              "(%.1f to %.1f ms), %d request(s) each" %
              (RUNS, statistics.median(walls) * 1000, statistics.median(cpus) * 1000,
               min(cpus) * 1000, max(cpus) * 1000, max(counts)))
    finally:
        if proc:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    main()
