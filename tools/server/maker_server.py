#!/usr/bin/python3
"""Local stand-in for the maker's server (and the statistics service) for tests and demos.

Serves a folder of fixtures over HTTP on 127.0.0.1 and records what the game sends:

  GET  /house.php?m=&p=&pn=&l=&c=   the catalogue, fixtures/house.json (or house.<m>.json when
                                    that exists), with "{{BASE}}" replaced by this server's own
                                    address ("http://127.0.0.1:PORT/")
  GET  /FreeLevel/<pkg>/<file>      the daily lists and pictures (plain files)
  GET  /<any other path>            a file under the fixtures root
  POST /submit_error.php            a form-encoded error report, appended to errors.jsonl
  GET|POST /ez, /c, /v              a statistics request, appended to stats.jsonl
Every request is also appended to requests.jsonl.
Paths are matched without regard to case when no file has the exact name (the game asks for
the daily list under a lower-cased address), and ".." segments stop at the root, as a web server
would resolve them.

Test knobs, per path (the path without its query; "*" matches every path), from the command
line or from a JSON knobs file that is read again whenever it changes:
  {"status": {"/a.bin": 500}, "delay": {"/slow.bin": 5.0},
   "garbage": ["/house.php"], "truncate": ["/big.bin"],
   "serve": {"/house.php": "variants/changed.json"},
   "redirect": {"/a.png": "http://localhost:{{PORT}}/b.png"}, "endless": ["/big.bin"],
   "pad": {"/house.php": 3000000}}
status answers that code (with a short body), delay waits that many seconds before answering,
garbage answers 200 with bytes that are not what was asked for, truncate promises the whole file
and closes the connection half-way, serve answers the path with another fixture file (relative
to the root; for /house.php the catalogue file, with its platform twin and "{{BASE}}" as usual),
redirect answers 302 to that address ("{{PORT}}" becomes this server's port), endless answers 200
without a length and sends blanks until the client hangs up, pad adds that many blanks to a 200
reply's body (a JSON file stays valid).

The first line on stdout is the port (useful with --port 0).
"""
import argparse
import json
import os
import posixpath
import sys
import tempfile
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HOUSE_KEYS = ("m", "p", "pn", "l", "c")
STATS_PATHS = ("/ez", "/c", "/v")
GARBAGE = b"\x00\xff<html>not what you asked for" + bytes(range(256))


class Knobs:
    """Per-path test knobs: fixed ones from the command line, plus an optional file."""

    def __init__(self, fixed, path):
        self.fixed = fixed
        self.path = path
        self.loaded = {}
        self.stamp = None
        self.lock = threading.Lock()

    def current(self):
        if not self.path:
            return self.fixed
        with self.lock:
            try:
                st = os.stat(self.path)
                # Two quick writes can share a coarse mtime; the size and inode tell them apart.
                stamp = (st.st_ino, st.st_mtime_ns, st.st_size)
            except OSError:
                stamp = None
            if stamp != self.stamp:
                self.stamp = stamp
                self.loaded = {}
                if stamp is not None:
                    try:
                        with open(self.path, encoding="utf-8") as f:
                            self.loaded = json.load(f)
                    except (OSError, ValueError) as e:
                        print("knobs file unreadable: %s" % e, file=sys.stderr)
            merged = {k: dict(v) if isinstance(v, dict) else list(v) for k, v in self.fixed.items()}
            for key, value in self.loaded.items():
                if isinstance(value, dict):
                    merged.setdefault(key, {}).update(value)
                elif isinstance(value, list):
                    merged.setdefault(key, []).extend(value)
            return merged

    def lookup(self, kind, path):
        table = self.current().get(kind, {})
        if isinstance(table, dict):
            return table.get(path, table.get("*"))
        return path in table or "*" in table


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        os.makedirs(folder, exist_ok=True)

    def append(self, name, record):
        line = json.dumps(record, ensure_ascii=False, sort_keys=True)
        with self.lock, open(os.path.join(self.folder, name), "a", encoding="utf-8") as f:
            f.write(line + "\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "MakerServer/1"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("%s\n" % (fmt % args))

    def do_GET(self):
        self.handle_request("GET")

    def do_POST(self):
        self.handle_request("POST")

    def do_DELETE(self):
        self.handle_request("DELETE")

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def handle_request(self, method):
        parts = urllib.parse.urlsplit(self.path)
        path = posixpath.normpath("/" + urllib.parse.unquote(parts.path))
        if path.startswith("//"):
            path = "/" + path.lstrip("/")
        query = urllib.parse.parse_qs(parts.query, keep_blank_values=True)
        body = self.read_body()
        self.server.recorder.append("requests.jsonl", {
            "method": method, "path": path, "query": parts.query, "time": time.time()})

        knobs = self.server.knobs
        self.pad = int(knobs.lookup("pad", path) or 0)
        delay = knobs.lookup("delay", path)
        if delay:
            time.sleep(float(delay))
        status = knobs.lookup("status", path)
        if status:
            return self.reply(int(status), b"status set by a test knob\n", "text/plain")
        if knobs.lookup("garbage", path):
            return self.reply(200, GARBAGE, "application/octet-stream")
        redirect = knobs.lookup("redirect", path)
        if redirect:
            return self.redirect(redirect.replace("{{PORT}}", str(self.server.server_address[1])))
        if knobs.lookup("endless", path):
            return self.endless()

        served = knobs.lookup("serve", path)
        if path == "/house.php" and method == "GET":
            return self.house(query, served or "house.json")
        if path == "/submit_error.php" and method == "POST":
            return self.error_report(body)
        if path in STATS_PATHS:
            return self.stats(method, path, query)
        if method == "GET":
            return self.file(served or path, knobs.lookup("truncate", path))
        return self.reply(405, b"method not allowed\n", "text/plain")

    def house(self, query, name):
        unknown = sorted(set(query) - set(HOUSE_KEYS))
        if unknown:
            return self.reply(400, ("unknown query keys: %s\n" % ",".join(unknown)).encode(),
                              "text/plain")
        data = None
        platform = (query.get("m") or [""])[0]
        if platform.isalnum():
            # The store links differ per platform, so a catalogue may have a twin per platform.
            stem, ext = os.path.splitext(name)
            data = self.fixture_bytes("%s.%s%s" % (stem, platform, ext))
        if data is None:
            data = self.fixture_bytes(name)
        if data is None:
            return self.reply(404, b"no catalogue\n", "text/plain")
        base = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.reply(200, data.replace(b"{{BASE}}", base.encode()), "application/json")

    def error_report(self, body):
        ctype = (self.headers.get("Content-Type") or "").split(";")[0].strip().lower()
        if ctype != "application/x-www-form-urlencoded":
            return self.reply(415, b"form-encoded body expected\n", "text/plain")
        fields = urllib.parse.parse_qs(body.decode("utf-8", "replace"), keep_blank_values=True)
        self.server.recorder.append("errors.jsonl", {
            "fields": {k: v[0] if len(v) == 1 else v for k, v in fields.items()},
            "body": body.decode("utf-8", "replace"),
            "contentType": self.headers.get("Content-Type"),
            "acceptLanguage": self.headers.get("Accept-Language"),
        })
        self.reply(200, b"OK", "text/plain")

    def stats(self, method, path, query):
        self.server.recorder.append("stats.jsonl", {
            "method": method, "path": path,
            "query": {k: v[0] if len(v) == 1 else v for k, v in query.items()},
        })
        self.reply(200, b'{"status":200,"msg":"ok"}', "application/json")

    def fixture_path(self, rel):
        root = self.server.root
        full = os.path.realpath(os.path.join(root, rel.lstrip("/")))
        if full != root and not full.startswith(root + os.sep):
            return None
        if not os.path.exists(full):
            full = self.case_insensitive(root, rel) or full
        return full

    @staticmethod
    def case_insensitive(root, rel):
        """The fixture whose path equals rel but for case, when exactly one does."""
        here = root
        for part in [p for p in rel.split("/") if p]:
            if part in (".", ".."):
                return None
            try:
                names = os.listdir(here)
            except OSError:
                return None
            found = [n for n in names if n.lower() == part.lower()]
            if len(found) != 1:
                return None
            here = os.path.join(here, found[0])
        full = os.path.realpath(here)
        if not full.startswith(root + os.sep):
            return None
        return full

    def fixture_bytes(self, rel):
        full = self.fixture_path(rel)
        if not full or not os.path.isfile(full):
            return None
        with open(full, "rb") as f:
            return f.read()

    def file(self, path, truncate):
        data = self.fixture_bytes(path)
        if data is None:
            return self.reply(404, b"not found\n", "text/plain")
        ctype = "application/json" if path.endswith(".json") else "application/octet-stream"
        if truncate:
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return None
        return self.reply(200, data, ctype)

    def redirect(self, target):
        try:
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def endless(self):
        self.close_connection = True
        block = b" " * 65536
        give_up = time.time() + 60
        try:
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            while time.time() < give_up:
                self.wfile.write(block)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def reply(self, status, data, ctype):
        if status == 200 and getattr(self, "pad", 0):
            data = data + b" " * self.pad
        try:
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            # The client gave up (a timeout or a cancel in a test); nothing to answer.
            self.close_connection = True


def path_value(text, convert):
    path, sep, value = text.rpartition("=")
    if not sep or not path:
        raise argparse.ArgumentTypeError("expected PATH=VALUE, got %r" % text)
    return path, convert(value)


def main():
    here = os.path.dirname(os.path.realpath(__file__))
    ap = argparse.ArgumentParser(description="Local stand-in for the maker's server.")
    ap.add_argument("--port", type=int, default=8765, help="0 picks a free port")
    ap.add_argument("--root", default=os.path.join(here, "fixtures"), help="fixtures folder")
    ap.add_argument("--record", help="folder for requests/errors/stats .jsonl "
                                     "(default: a new temporary folder)")
    ap.add_argument("--knobs", help="JSON knobs file, read again when it changes")
    ap.add_argument("--status", action="append", default=[], metavar="PATH=CODE",
                    type=lambda s: path_value(s, int))
    ap.add_argument("--delay", action="append", default=[], metavar="PATH=SECONDS",
                    type=lambda s: path_value(s, float))
    ap.add_argument("--garbage", action="append", default=[], metavar="PATH")
    ap.add_argument("--truncate", action="append", default=[], metavar="PATH")
    ap.add_argument("--serve", action="append", default=[], metavar="PATH=FILE",
                    type=lambda s: path_value(s, str),
                    help="answer PATH with FILE (relative to the root), e.g. "
                         "/house.php=variants/changed.json")
    ap.add_argument("--redirect", action="append", default=[], metavar="PATH=URL",
                    type=lambda s: path_value(s, str))
    ap.add_argument("--endless", action="append", default=[], metavar="PATH")
    ap.add_argument("--pad", action="append", default=[], metavar="PATH=BYTES",
                    type=lambda s: path_value(s, int))
    ap.add_argument("--verbose", action="store_true", help="log each request on stderr")
    args = ap.parse_args()

    fixed = {"status": dict(args.status), "delay": dict(args.delay),
             "garbage": list(args.garbage), "truncate": list(args.truncate),
             "serve": dict(args.serve), "redirect": dict(args.redirect),
             "endless": list(args.endless), "pad": dict(args.pad)}
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.root = os.path.realpath(args.root)
    server.knobs = Knobs(fixed, args.knobs)
    server.recorder = Recorder(args.record or tempfile.mkdtemp(prefix="maker_server_"))
    server.verbose = args.verbose
    print(server.server_address[1], flush=True)
    print("serving %s, records in %s" % (server.root, server.recorder.folder),
          file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
