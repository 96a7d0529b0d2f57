#!/usr/bin/python3
"""A small web server that stands in for the online catalogues in tests.

It answers from hand-written fixture files chosen by a route table and logs
every request with the time its connection was accepted, so tests (and reviewers) can see what
a client sent and when. It listens on the loopback address only.

    /usr/bin/python3 fixture_server.py --fixtures DIR [--routes FILE]
                                       [--log FILE] [--port N]

Prints "PORT <n>" on its first line once it listens (port 0: any free one).

The route table (default: DIR/routes.json) is a JSON list; the first entry
that matches a request answers it:
  "path":      the request path, exactly, after percent-decoding ("/ws/2/artist")
  "query":     parameters that must be present with exactly these values
               (after percent-decoding); "*" matches any value
  "absent":    parameters that must not be present
  "file":      the answer body, relative to DIR
  "status":    the status code (200); "statuses": one per hit, the last
               repeating (503, 503, 200 …)
  "type":      the content type (by the file's extension otherwise)
  "delay_ms":  waits before answering
  "hang":      reads the request and never answers
  "filler":    a body of this many bytes instead of a file
Requests without a route get 404. Each log line is
  <seconds since the epoch>\t<method>\t<path and query>\t<user agent>
"""
import argparse
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

TYPES = {".xml": "application/xml; charset=utf-8", ".json": "application/json", ".txt": "text/plain", ".html": "text/html"}


class Routes:
    def __init__(self, fixtures, routes_file):
        self.fixtures = os.path.abspath(fixtures)
        with open(routes_file, encoding="utf-8") as f:
            self.routes = json.load(f)
        self.hits = [0] * len(self.routes)
        self.lock = threading.Lock()

    def find(self, path, query):
        params = urllib.parse.parse_qs(query, keep_blank_values=True)
        for i, r in enumerate(self.routes):
            if r.get("path") != path:
                continue
            wanted = r.get("query", {})
            if any(k not in params or (v != "*" and v not in params[k]) for k, v in wanted.items()):
                continue
            if any(k in params for k in r.get("absent", [])):
                continue
            with self.lock:
                hit = self.hits[i]
                self.hits[i] += 1
            return r, hit
        return None, 0

    def body(self, route):
        if "filler" in route:
            n = int(route["filler"])
            return b"<metadata>" + b" " * max(0, n - 21) + b"</metadata>"
        if "file" not in route:
            return b""
        path = os.path.abspath(os.path.join(self.fixtures, route["file"]))
        if not path.startswith(self.fixtures + os.sep):
            raise ValueError("fixture outside the fixture folder: " + route["file"])
        with open(path, "rb") as f:
            return f.read()


def make_handler(routes, log, log_lock, stop):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, fmt, *args):
            pass

        def do_GET(self):
            arrived = self.server.accepted_at(self.request)
            parts = urllib.parse.urlsplit(self.path)
            if log:
                with log_lock:
                    log.write("%.6f\t%s\t%s\t%s\n" % (arrived, self.command, self.path, self.headers.get("User-Agent", "")))
                    log.flush()
            route, hit = routes.find(urllib.parse.unquote(parts.path), parts.query)
            if route is None:
                self.answer(404, b"no fixture for " + self.path.encode("utf-8", "replace"), "text/plain")
                return
            if route.get("hang"):
                while not stop.is_set():
                    time.sleep(0.05)
                return
            if route.get("delay_ms"):
                time.sleep(route["delay_ms"] / 1000.0)
            statuses = route.get("statuses")
            status = statuses[min(hit, len(statuses) - 1)] if statuses else route.get("status", 200)
            try:
                body = routes.body(route)
            except (OSError, ValueError) as e:
                self.answer(500, str(e).encode("utf-8"), "text/plain")
                return
            ctype = route.get("type") or TYPES.get(os.path.splitext(route.get("file", ""))[1], "application/octet-stream")
            self.answer(status, body, ctype)

        def answer(self, status, body, ctype):
            try:
                self.send_response(status)
                self.send_header("Content-Type", ctype)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

    return Handler


class Server(ThreadingHTTPServer):
    """Notes when each connection was accepted: that is the time a request
    arrived, before a handler thread gets to read it."""

    daemon_threads = True

    def __init__(self, *args):
        super().__init__(*args)
        self.accepted = {}
        self.accepted_lock = threading.Lock()

    def process_request(self, request, client_address):
        with self.accepted_lock:
            self.accepted[id(request)] = time.time()
        super().process_request(request, client_address)

    def accepted_at(self, request):
        with self.accepted_lock:
            return self.accepted.pop(id(request), time.time())


def main():
    p = argparse.ArgumentParser(description="Fixture server for the online catalogue tests")
    p.add_argument("--fixtures", required=True)
    p.add_argument("--routes")
    p.add_argument("--log")
    p.add_argument("--port", type=int, default=0)
    a = p.parse_args()
    routes = Routes(a.fixtures, a.routes or os.path.join(a.fixtures, "routes.json"))
    log = open(a.log, "a", encoding="utf-8") if a.log else None
    stop = threading.Event()
    server = Server(("127.0.0.1", a.port), make_handler(routes, log, threading.Lock(), stop))
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.05)
    except KeyboardInterrupt:
        pass
    finally:
        stop.set()
        server.server_close()
        if log:
            log.close()


if __name__ == "__main__":
    sys.exit(main())
