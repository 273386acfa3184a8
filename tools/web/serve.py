#!/usr/bin/env python3
"""make web-serve: a folder served on 127.0.0.1 only, until interrupted.

    PORT=8000 serve.py DIR

A preview server, kept small, that behaves as a static host should for this page: HTTP/1.1 with
connections kept open; a FILE.gz beside a file sent in its place, with Content-Encoding, to a
client that accepts gzip; files whose names carry a content hash (NAME.0123456789abcdef.EXT)
cached for a year, every other file revalidated on each load by its ETag, so that a reload after
a rebuild gets every changed file and no stale one. PORT is checked (a whole number from 1 to
65535) and never reaches a shell; every request gets an answer, a malformed path too; nothing
outside DIR is served, through a symbolic link either (a FILE.gz's too); a request with a body is
refused, as one
that redirects off the host is never made; idle connections are closed after
VEXLO_SERVE_IDLE_SECONDS (15), and at the descriptor limit the oldest idle one makes room for a
new client; many parallel requests queue instead of waiting for retries. One line is logged a
request, and one for each client that goes away.
"""
import errno
import functools
import http.server
import math
import mimetypes
import os
import re
import socket
import sys
import threading
import time
import urllib.parse

# A name that changes whenever the content does may be kept as long as a browser likes.
HASHED = re.compile(r"\.[0-9a-f]{16}\.[A-Za-z0-9]+$")
LONG_CACHE = "public, max-age=31536000, immutable"


# A weight as RFC 9110 writes one: 0 to 1, at most three decimals.
QVALUE = re.compile(r"(0(\.[0-9]{0,3})?|1(\.0{0,3})?)")


def accepts_gzip(header):
    """Whether Accept-Encoding takes gzip (RFC 9110, 12.5.3): named, or by "*" when it is not
    named, with a weight above 0. An element whose weight is malformed counts as absent."""
    weights = {}
    for item in (header or "").split(","):
        name, *params = [part.strip() for part in item.split(";")]
        q = 1.0
        for param in params:
            key, _, value = param.partition("=")
            if key.strip().lower() == "q":
                value = value.strip()
                q = float(value) if QVALUE.fullmatch(value) else None
        if name and q is not None:
            weights.setdefault(name.lower(), q)
    # "x-gzip" is gzip (RFC 9110, 8.4.1.3).
    q = weights.get("gzip", weights.get("x-gzip", weights.get("*", 0.0)))
    return q > 0


def none_match(header, tag):
    """Whether If-None-Match matches tag (RFC 9110, 13.1.2): "*", or a tag equal to it by the weak
    comparison, W/ aside."""
    tags = [t.strip() for t in header.split(",")]
    return "*" in tags or any(t.removeprefix("W/") == tag for t in tags)


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".mjs": "text/javascript", ".wasm": "application/wasm"}

    def __init__(self, *args, root, idle, **kwargs):
        self.root = root
        self.timeout = idle
        super().__init__(*args, directory=root, **kwargs)

    def handle_one_request(self):
        # Between requests a connection is idle: at the descriptor limit the oldest such one is
        # closed to let a new client in.
        self.server.idle(self.connection)
        try:
            super().handle_one_request()
        finally:
            self.server.busy(self.connection)

    def parse_request(self):
        # Empty lines before a request line are skipped (RFC 9112, 2.2), a few of them.
        for _ in range(4):
            if self.raw_requestline not in (b"\r\n", b"\n"):
                break
            self.raw_requestline = self.rfile.readline(65537)
        # A request line is a method, a target and a version (RFC 9112, 3): anything else (HTTP/0.9's
        # two words among it, whose client would wait for an answer that parse_request gives only
        # after the headers it never sends) is answered 400 at once, with a status line.
        if len(self.raw_requestline.split()) != 3:
            self.request_version = "HTTP/1.1"
            self.command = None
            self.requestline = str(self.raw_requestline, "iso-8859-1").rstrip("\r\n")
            self.close_connection = True
            self.send_error(400, "Bad request line")
            return False
        if not super().parse_request():
            return False
        self.server.busy(self.connection)
        # This server takes no bodies: a GET or HEAD with one, or with two lengths, would leave its
        # bytes to be read as the next request.
        lengths = self.headers.get_all("Content-Length") or []
        if len(lengths) > 1 or self.headers.get("Transfer-Encoding") or (
                lengths and lengths[0].strip() != "0"):
            self.close_connection = True
            self.send_error(400, "A request with a body")
            return False
        return True

    def resolve(self):
        """The file a request names, within the served folder, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path:
            raise ValueError("NUL in path")
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if ".." in parts:
            return None
        full = os.path.join(self.root, *parts)
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        return self.inside(full)

    def inside(self, path):
        """The regular file path reaches, if it lies inside the served folder: a link may point
        anywhere."""
        real = os.path.realpath(path)
        if os.path.commonpath([real, self.root]) != self.root or not os.path.isfile(real):
            return None
        return real

    def send_head(self):
        try:
            real = self.resolve()
        except ValueError:
            self.send_error(400, "Bad path")
            return None
        if real is None:
            self.send_error(404, "File not found")
            return None
        url = urllib.parse.urlsplit(self.path)
        # An absolute-form target without a path (GET http://host) names the root itself.
        if (os.path.basename(real) == "index.html" and url.path
                and not url.path.endswith(("/", ".html"))):
            self.send_response(301)
            # One slash first: "//name" would send the browser to the host "name".
            where = "/" + url.path.lstrip("/") + "/"
            self.send_header("Location", where + (f"?{url.query}" if url.query else ""))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        kind = self.guess_type(real)
        coding = None
        # A .gz older than its file is left over from before a change: never sent for it.
        packed = self.inside(real + ".gz")
        if (accepts_gzip(self.headers.get("Accept-Encoding")) and packed
                and os.stat(packed).st_mtime_ns >= os.stat(real).st_mtime_ns):
            real, coding = packed, "gzip"
        try:
            f = open(real, "rb")
        except OSError as e:
            if e.errno in (errno.EMFILE, errno.ENFILE):
                self.send_error(503, "Too busy: try again")
            else:
                self.send_error(404, "File not found")
            return None
        st = os.fstat(f.fileno())
        # Nanoseconds and size: a file rewritten within the same second still gets a new tag.
        tag = f'"{st.st_mtime_ns:x}-{st.st_size:x}{"-gz" if coding else ""}"'
        match = self.headers.get("If-None-Match")
        status = 304 if match and none_match(match, tag) else 200
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control",
                         LONG_CACHE if HASHED.search(os.path.basename(url.path)) else "no-cache")
        if coding:
            self.send_header("Content-Encoding", coding)
        if status == 304:
            f.close()
            self.end_headers()
            return None
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        return f

    def log_error(self, format, *args):
        self.log_message(format, *args)

    def log_message(self, format, *args):
        # One line a request, with the client's bytes made printable.
        sys.stderr.write("%s %s\n" % (self.log_date_time_string(),
                                      (format % args).encode("unicode_escape").decode("ascii")))


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 128
    daemon_threads = True

    def server_activate(self):
        super().server_activate()
        # A descriptor kept in reserve, to take and refuse a connection at the descriptor limit.
        self.spare = os.open(os.devnull, os.O_RDONLY)
        # Connections waiting for their next request, oldest first.
        self.waiting = {}
        self.lock = threading.Lock()

    def idle(self, conn):
        with self.lock:
            self.waiting[conn] = time.monotonic()

    def busy(self, conn):
        with self.lock:
            self.waiting.pop(conn, None)

    def get_request(self):
        try:
            return super().get_request()
        except OSError as e:
            if e.errno not in (errno.EMFILE, errno.ENFILE):
                raise
        # At the limit the waiting client cannot be taken. The oldest quarter of the idle
        # connections (two at least) are ended, their threads then closing them: room for this
        # client, the file it asks for and the clients queued behind it. The client is taken once
        # that frees a descriptor, within a second; with no idle connection to end, it is taken
        # with the spare descriptor and refused, so that the listening socket is not left ready
        # for ever (a busy loop).
        with self.lock:
            oldest = sorted(self.waiting, key=self.waiting.get)[:max(2, len(self.waiting) // 4)]
            for conn in oldest:
                self.waiting.pop(conn, None)
        for conn in oldest:
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        if oldest:
            deadline = time.monotonic() + 1
            while time.monotonic() < deadline:
                try:
                    return super().get_request()
                except OSError as e:
                    if e.errno not in (errno.EMFILE, errno.ENFILE):
                        raise
                time.sleep(0.01)
        os.close(self.spare)
        try:
            conn, _ = self.socket.accept()
            conn.close()
        except OSError:
            pass
        self.spare = os.open(os.devnull, os.O_RDONLY)
        time.sleep(0.05)
        raise OSError(errno.EMFILE, "at the descriptor limit")

    def handle_error(self, request, client_address):
        # A client that goes away mid-answer is one line, not a traceback.
        kind, value = sys.exc_info()[:2]
        if kind is not None and issubclass(kind, (ConnectionError, TimeoutError)):
            sys.stderr.write(f"{time.strftime('%d/%b/%Y %H:%M:%S')} {client_address[0]}: the client "
                             f"went away ({kind.__name__})\n")
            return
        super().handle_error(request, client_address)


def idle_seconds():
    text = os.environ.get("VEXLO_SERVE_IDLE_SECONDS", "15")
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not math.isfinite(value) or value <= 0:
        raise SystemExit(f"serve.py: VEXLO_SERVE_IDLE_SECONDS must be a number of seconds above 0, "
                         f"not {text[:40]!r}")
    return value


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: PORT=8000 serve.py DIR")
    folder = os.path.realpath(sys.argv[1])
    text = os.environ.get("PORT", "8000")
    if not re.fullmatch(r"[0-9]{1,5}", text) or not 1 <= int(text) <= 65535:
        print(f"serve.py: PORT must be a port number from 1 to 65535, not {text[:40]!r}",
              file=sys.stderr)
        return 2
    port = int(text)
    idle = idle_seconds()
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve.py: {sys.argv[1]} has no site (make web first)", file=sys.stderr)
        return 1
    # The type tables and the log's codec are read now, not at the first request, which may come
    # at the descriptor limit.
    mimetypes.init()
    "".encode("unicode_escape")
    try:
        server = Server(("127.0.0.1", port), functools.partial(Handler, root=folder, idle=idle))
    except OSError as e:
        print(f"serve.py: cannot listen on 127.0.0.1:{port}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"vexlo: http://127.0.0.1:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
