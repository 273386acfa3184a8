#!/usr/bin/env python3
"""make web-serve: a folder served on 127.0.0.1 only, until interrupted.

    PORT=8000 serve.py DIR

A preview server, kept small, that still behaves: PORT is checked (a whole number from 1 to
65535) and never reaches a shell; every request gets an answer, a malformed path too; idle
connections are closed after IDLE_SECONDS; many parallel requests queue instead of waiting for
retries.
"""
import functools
import http.server
import os
import re
import sys

IDLE_SECONDS = float(os.environ.get("VEXLO_SERVE_IDLE_SECONDS", "15"))


class Handler(http.server.SimpleHTTPRequestHandler):
    timeout = IDLE_SECONDS
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".mjs": "text/javascript", ".wasm": "application/wasm"}

    def end_headers(self):
        # The page is several files that must come from one build: every one is revalidated on
        # each load (a 304 where it has not changed), so that a rebuild never meets a stale one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        # A path with a NUL byte (%00) makes the file functions raise ValueError.
        try:
            return super().send_head()
        except ValueError:
            self.send_error(400, "Bad path")
            return None


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 128
    daemon_threads = True


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: PORT=8000 serve.py DIR")
    folder = sys.argv[1]
    text = os.environ.get("PORT", "8000")
    if not re.fullmatch(r"[0-9]{1,5}", text) or not 1 <= int(text) <= 65535:
        print(f"serve.py: PORT must be a port number from 1 to 65535, not {text[:40]!r}",
              file=sys.stderr)
        return 2
    port = int(text)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve.py: {folder} has no site (make web first)", file=sys.stderr)
        return 1
    try:
        server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder))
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
