#!/usr/bin/env python3
"""A fault proxy for the sync's end-to-end tests, on loopback only.

    fault_proxy.py UPSTREAM_PORT MODE_FILE PORT_FILE

Listens on 127.0.0.1 at a free port (written to PORT_FILE once it listens), forwards every
request to 127.0.0.1:UPSTREAM_PORT, and adds the fault that MODE_FILE names (read at every
request, so that a test changes it between runs; "pass" when there is none):
    pass        nothing added
    401         every request answered 401
    403         every request answered 403 Forbidden
    503-once    the first request answered 503 with Retry-After: 1, the rest passed
    503         every request answered 503 with Retry-After: 1
    silent      requests are read and never answered
    trickle     an answer of 207 whose body comes a byte every half second
    cut         the upstream's answer cut short: a Content-Length beyond what is sent
    badxml      every REPORT and PROPFIND answered 207 with text that is no XML
    412-once    the first PUT with If-Match answered 412 Precondition Failed
    slow-put    every PUT passed on 20 ms late (at most 50 a second, however fast the server)
Each request is appended to PORT_FILE.log: the mode, the method, whether it carried
credentials, its Expect header, whether it had a body and whether a Content-Type, and the
client's port (its connection). Connections are kept open between requests (HTTP/1.1). Stops at SIGTERM; ends by itself after
120 seconds whatever happens.
"""
import http.client
import http.server
import os
import signal
import sys
import threading
import time

UPSTREAM = int(sys.argv[1])
MODE_FILE = sys.argv[2]
PORT_FILE = sys.argv[3]
LOCK = threading.Lock()
STATE = {"mode": None, "seen": 0, "put412": 0}


def current_mode():
    try:
        with open(MODE_FILE) as f:
            return f.read().strip() or "pass"
    except OSError:
        return "pass"


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with LOCK:
            mode = current_mode()
            if mode != STATE["mode"]:  # counts start again with each new fault
                STATE.update(mode=mode, seen=0, put412=0)
            STATE["seen"] += 1
            seen = STATE["seen"]
            with open(PORT_FILE + ".log", "a") as log:
                log.write("%s %s auth=%s expect=%s body=%s type=%s conn=%d\n" % (
                    mode, self.command, "yes" if self.headers.get("Authorization") else "no",
                    self.headers.get("Expect") or "none", "yes" if body else "no",
                    "yes" if self.headers.get("Content-Type") else "none",
                    self.client_address[1]))
        if mode == "401":
            return self.reply(401, b"no", [("WWW-Authenticate", 'Basic realm="x"')])
        if mode == "403":
            return self.reply(403, b"forbidden")
        if mode == "503" or (mode == "503-once" and seen == 1):
            return self.reply(503, b"busy", [("Retry-After", "1")])
        if mode == "silent":
            time.sleep(60)
            self.close_connection = True
            return
        if mode == "trickle":
            self.send_response(207)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            for _ in range(240):
                self.wfile.write(b" ")
                self.wfile.flush()
                time.sleep(0.5)
            self.close_connection = True
            return
        if mode == "badxml" and self.command in ("REPORT", "PROPFIND"):
            return self.reply(207, b"<multistatus xmlns='DAV:'><response>", [
                ("Content-Type", "application/xml")])
        if mode == "412-once" and self.command == "PUT" and self.headers.get("If-Match"):
            with LOCK:
                STATE["put412"] += 1
                first = STATE["put412"] == 1
            if first:
                return self.reply(412, b"precondition failed")
        if mode == "slow-put" and self.command == "PUT":
            time.sleep(0.02)
        conn = http.client.HTTPConnection("127.0.0.1", UPSTREAM, timeout=30)
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in ("host", "connection", "content-length")}
        conn.request(self.command, self.path, body=body, headers=headers)
        answer = conn.getresponse()
        data = answer.read()
        self.send_response(answer.status)
        for name, value in answer.getheaders():
            if name.lower() not in ("content-length", "connection", "transfer-encoding"):
                self.send_header(name, value)
        if mode == "cut" and self.command in ("REPORT", "PROPFIND"):
            self.send_header("Content-Length", str(len(data) + 1000))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        conn.close()

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_MKCALENDAR = handle_any
    do_OPTIONS = do_POST = handle_any


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    threading.Timer(120, lambda: os._exit(0)).start()
    with open(PORT_FILE + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(PORT_FILE + ".tmp", PORT_FILE)
    server.serve_forever()


if __name__ == "__main__":
    main()
