#!/usr/bin/python3
"""A stand-in for the AcoustID lookup service in tests, on the loopback address.

    /usr/bin/python3 acoustid_server.py --answers FILE --log FILE

Answers POST /v2/lookup by the "duration" form value: the answers file is a
JSON object from duration text (or "*") to {"status": code, "body": text or
JSON value}. Each request is logged as one line:
    <seconds since the epoch>\t<path>\t<request body>
Prints "PORT <n>" once it listens.
"""
import argparse
import json
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--answers", required=True)
    p.add_argument("--log", required=True)
    a = p.parse_args()
    with open(a.answers, encoding="utf-8") as f:
        answers = json.load(f)
    lock = threading.Lock()

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, fmt, *args):
            pass

        def do_POST(self):
            arrived = time.time()
            n = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(n).decode("utf-8", "replace")
            with lock:
                with open(a.log, "a", encoding="utf-8") as log:
                    log.write("%.6f\t%s\t%s\n" % (arrived, self.path, body))
            form = urllib.parse.parse_qs(body, keep_blank_values=True)
            duration = form.get("duration", [""])[0]
            entry = answers.get(duration, answers.get("*"))
            if entry is None:
                entry = {"status": 200, "body": {"status": "ok", "results": []}}
            out = entry.get("body", "")
            if not isinstance(out, str):
                out = json.dumps(out)
            data = out.encode("utf-8")
            self.send_response(entry.get("status", 200))
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.05)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
