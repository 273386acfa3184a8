"""The page server as a static host for the page and under odd use: the types a browser needs, gzip
to clients that take it (Accept-Encoding as RFC 9110 reads it), connections kept open after
redirects and revalidations too, every file revalidated by a tag that changes with it (within the
same second too) but content-hashed names cached for good; bad ports and idle times refused with one
line, a port in use said plainly, every request answered (a NUL in the path too, a body refused), no
redirect off the host, nothing outside the folder served (through a link either), idle connections
closed, 200 parallel requests all answered, a new client served at the descriptor limit beside idle
ones, one log line a request and one for a client that goes away, a client's control bytes logged as
text, and PORT never run by a shell, from make either.

    python3 serve_test.py SERVE_PY SITE_DIR MAKEFILE_DIR [TEST...]
"""
import gzip
import http.client
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SERVE, SITE, TOP = sys.argv[1:4]
# How long any answer may take: the test waits for the answer itself, and this bound is only
# there so that a server that never answers fails, on a machine however loaded.
ANSWER = 60


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# The server refuses a bad setting at once; the bound is only for one that would serve instead, and
# is long enough for a Python start on a loaded machine.
def run(port_text, seconds=120, **more):
    env = {**os.environ, "PORT": port_text, **more}
    return subprocess.run([sys.executable, SERVE, SITE], env=env, capture_output=True, text=True,
                          timeout=seconds)


class Serving(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A copy of the site, which the tests change, with links out of it.
        cls.work = tempfile.mkdtemp()
        cls.site = os.path.join(cls.work, "site")
        shutil.copytree(SITE, cls.site)
        os.symlink("/etc", os.path.join(cls.site, "etc"))
        os.symlink("/etc/passwd", os.path.join(cls.site, "passwd.txt"))
        # A file inside whose .gz beside it is a link to a file outside.
        with open(os.path.join(cls.work, "secret.gz"), "wb") as f:
            f.write(gzip.compress(b"secret from outside"))
        with open(os.path.join(cls.site, "inside.txt"), "w") as f:
            f.write("inside")
        os.symlink(os.path.join(cls.work, "secret.gz"), os.path.join(cls.site, "inside.txt.gz"))
        # Newer than its file, as a .gz that would be sent.
        stamp = os.stat(os.path.join(cls.site, "inside.txt")).st_mtime_ns + 10**9
        os.utime(os.path.join(cls.work, "secret.gz"), ns=(stamp, stamp))
        # The page's files are named by their content; index.html names them.
        with open(os.path.join(cls.site, "index.html")) as f:
            index = f.read()
        named = lambda stem, ext: "/" + re.search(rf"{stem}\.[0-9a-f]{{16}}\.{ext}", index)[0]
        cls.wasm = named("core/melonds_libretro", "wasm")
        cls.script, cls.style = named("page", "js"), named("page", "css")
        cls.module = named("page-layout", "js")
        cls.port = free_port()
        env = {**os.environ, "PORT": str(cls.port), "VEXLO_SERVE_IDLE_SECONDS": "1"}
        cls.server = subprocess.Popen([sys.executable, SERVE, cls.site], env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.server.stdout.readline()
        assert line.strip() == f"vexlo: http://127.0.0.1:{cls.port}/", line

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        shutil.rmtree(cls.work)

    def request(self, path, headers=None, connection=None):
        c = connection or http.client.HTTPConnection("127.0.0.1", self.port, timeout=ANSWER)
        c.request("GET", path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        if not connection:
            c.close()
        return r, body

    def get(self, path):
        r, body = self.request(path)
        return r.status, r.getheader("Content-Type"), body

    def test_serves_the_site_with_the_types_a_browser_needs(self):
        for path, kind in [("/", "text/html"), (self.script, "text/javascript"),
                           (self.module, "text/javascript"), (self.style, "text/css"),
                           (self.wasm, "application/wasm")]:
            status, got, _ = self.get(path)
            self.assertEqual(status, 200, path)
            self.assertEqual(got.split(";")[0], kind, path)

    def test_gzip_goes_only_to_clients_that_take_it(self):
        with open(self.site + self.wasm, "rb") as f:
            whole = f.read()
        # As RFC 9110 reads Accept-Encoding: "*" only for codings not named, q in any case, an
        # element with a malformed weight counted as absent.
        for accept, coded in [("gzip, deflate", True), ("br;q=1.0, gzip;q=0.5", True),
                              ("gzip;q=0", False), ("identity", False), (None, False),
                              ("GZIP", True), ("*", True), ("*;q=0", False), ("br, *;q=0.1", True),
                              ("*, gzip;q=0", False), ("gzip;Q=0", False), ("gzip;q=.", False),
                              ("gzip;q=1.2.3", False), ("gzip;q=1.0001", False),
                              ("gzip;q=0.001", True), ("gzip;q=2", False), ("x-gzip", True),
                              ("x-gzip;q=0", False), ("gzip;q=0, x-gzip", False)]:
            r, body = self.request(self.wasm, {"Accept-Encoding": accept} if accept else {})
            self.assertEqual(r.getheader("Content-Encoding"), "gzip" if coded else None, accept)
            self.assertEqual(r.getheader("Content-Type"), "application/wasm", accept)
            self.assertEqual(int(r.getheader("Content-Length")), len(body), accept)
            self.assertIn("Accept-Encoding", r.getheader("Vary"), accept)
            self.assertEqual(gzip.decompress(body) if coded else body, whole, accept)
            if coded:
                self.assertLess(len(body), len(whole) / 2)

    def test_keeps_the_connection_for_the_next_request(self):
        # After every kind of answer, a redirect and a revalidation too: one whose end the client
        # cannot tell would hold the connection until the server closes it, and bytes after its
        # end would be read as the next answer.
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=ANSWER)
        r, index = self.request("/", connection=c)
        tag = r.getheader("ETag")
        for path, headers, status in [(self.style, None, 200), ("/licences", None, 301),
                                      ("/", {"If-None-Match": tag}, 304), (self.script, None, 200)]:
            r, _ = self.request(path, headers, connection=c)
            self.assertEqual((r.version, r.status), (11, status), path)
            self.assertFalse(r.will_close, f"{path}: an answer that ends the connection")
        self.assertEqual(self.request("/", connection=c)[1], index)
        # An error closes it, said in its headers.
        r, _ = self.request("/no-such-file", connection=c)
        self.assertEqual((r.version, r.status, r.getheader("Connection")), (11, 404, "close"))
        c.close()

    def test_a_changed_file_is_never_served_stale(self):
        # No-cache: revalidated on every load, by a tag that changes with every write, two
        # writes within one second too, where a modification time in seconds would not change.
        path = "/index.html"
        r, first = self.request(path)
        self.assertEqual(r.getheader("Cache-Control"), "no-cache")
        tag = r.getheader("ETag")
        r, _ = self.request(path, {"If-None-Match": tag})
        self.assertEqual(r.status, 304)
        # The same size, a microsecond later.
        stamp = os.stat(self.site + path)
        with open(self.site + path, "wb") as f:
            f.write(first.upper())
        os.utime(self.site + path, ns=(stamp.st_atime_ns, stamp.st_mtime_ns + 1000))
        r, body = self.request(path, {"If-None-Match": tag,
                                      "If-Modified-Since": r.getheader("Date")})
        self.assertEqual(r.status, 200)
        self.assertEqual(body, first.upper())
        self.assertNotEqual(r.getheader("ETag"), tag)

    def test_tags_match_whole_and_differ_for_the_gzip(self):
        r, _ = self.request(self.script)
        plain = r.getheader("ETag")
        r, _ = self.request(self.script, {"Accept-Encoding": "gzip"})
        packed = r.getheader("ETag")
        self.assertNotEqual(plain, packed, "a cache must not take the one for the other")
        for match, status in [(plain, 304), (f'"x", {plain}', 304), (plain[:-2] + '"', 200),
                              (plain[:-1] + 'f"', 200), (f'"a{plain[1:]}', 200), (packed, 200),
                              # "*" is any tag; W/ compares weakly (RFC 9110, 13.1.2).
                              ("*", 304), (f"W/{plain}", 304), (f'"x", W/{plain}', 304),
                              (f"W/{packed}", 200), (f"{plain[:-1]}", 200),
                              # A tag inside another is no match.
                              (f'"{plain}"', 200), (f"x{plain}", 200)]:
            r, _ = self.request(self.script, {"If-None-Match": match})
            self.assertEqual(r.status, status, match)

    def test_a_gz_as_old_and_as_long_as_its_file_gets_a_tag_of_its_own(self):
        # Its tag is its own even where time and size alone are its file's.
        path = os.path.join(self.site, "twin.txt")
        packed = gzip.compress(b"twin")
        with open(path, "wb") as f:
            f.write(b"x" * len(packed))
        with open(path + ".gz", "wb") as f:
            f.write(packed)
        stamp = os.stat(path).st_mtime_ns
        os.utime(path + ".gz", ns=(stamp, stamp))
        plain, _ = self.request("/twin.txt")
        coded, _ = self.request("/twin.txt", {"Accept-Encoding": "gzip"})
        self.assertEqual(coded.getheader("Content-Encoding"), "gzip")
        self.assertNotEqual(plain.getheader("ETag"), coded.getheader("ETag"))

    def test_a_folder_without_its_slash_is_sent_there_with_its_query(self):
        for path, where in [("/licences", "/licences/"), ("/licences?a=1&b", "/licences/?a=1&b")]:
            r, _ = self.request(path)
            self.assertEqual((r.status, r.getheader("Location")), (301, where), path)

    def test_content_hashed_names_are_cached_for_good(self):
        # With gzip too, as every browser asks: the rule is the name's, not its .gz's.
        for path in [self.wasm, self.script, self.style]:
            for accept in [None, "gzip"]:
                r, _ = self.request(path, {"Accept-Encoding": accept} if accept else {})
                self.assertEqual(r.getheader("Content-Encoding"), accept, path)
                self.assertIn("immutable", r.getheader("Cache-Control"), (path, accept))
                self.assertIn("max-age=31536000", r.getheader("Cache-Control"), (path, accept))
        r, _ = self.request("/index.html", {"Accept-Encoding": "gzip"})
        self.assertEqual(r.getheader("Cache-Control"), "no-cache")

    def test_a_gz_older_than_its_file_is_never_sent(self):
        path = os.path.join(self.site, "stale.txt")
        with open(path, "w") as f:
            f.write("new text")
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(b"old text"))
        stamp = os.stat(path).st_mtime_ns
        os.utime(path + ".gz", ns=(stamp - 1000, stamp - 1000))
        r, body = self.request("/stale.txt", {"Accept-Encoding": "gzip"})
        self.assertEqual((r.getheader("Content-Encoding"), body), (None, b"new text"))
        os.utime(path + ".gz", ns=(stamp, stamp))
        r, body = self.request("/stale.txt", {"Accept-Encoding": "gzip"})
        self.assertEqual((r.getheader("Content-Encoding"), gzip.decompress(body)), ("gzip", b"old text"))

    def test_nothing_outside_the_folder_is_served(self):
        for path in ["/etc/passwd", "/passwd.txt", "/etc/", "/%2e%2e/%2e%2e/etc/passwd",
                     "/core/../../../etc/passwd"]:
            r, body = self.request(path)
            self.assertEqual(r.status, 404, path)
            self.assertNotIn(b"root:", body, path)
        r, body = self.request("/inside.txt", {"Accept-Encoding": "gzip"})
        self.assertEqual((r.status, r.getheader("Content-Encoding"), body), (200, None, b"inside"))

    def raw(self, request):
        """What the server answers to request's bytes, until it closes or a minute passes."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=ANSWER) as s:
            s.sendall(request)
            answer = b""
            while chunk := s.recv(65536):
                answer += chunk
                if b"\r\n\r\n" in answer and b"Connection: close" not in answer and (
                        answer.startswith(b"HTTP/1.1 301")):
                    break
            return answer

    def test_redirects_never_leave_the_host(self):
        for target in [b"//licences", b"http://127.0.0.1//licences", b"///licences"]:
            answer = self.raw(b"GET " + target + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            location = re.search(rb"\r\nLocation: (\S*)", answer)
            self.assertTrue(answer.startswith(b"HTTP/1.1 301"), answer[:80])
            self.assertEqual(location[1], b"/licences/", target)

    def test_odd_request_lines_are_answered_at_once(self):
        # HTTP/0.9's line, and one of four words: 400 with a status line, not a wait or a bare
        # body; an empty line before a request is skipped; an absolute target with no path is the
        # root, never a Location of "//".
        for request in [b"GET /\r\n", b"GET / HTTP/1.1 more\r\nHost: 127.0.0.1\r\n\r\n",
                        b"GET\r\n\r\n"]:
            answer = self.raw(request)
            self.assertTrue(answer.startswith(b"HTTP/1.1 400"), (request, answer[:80]))
        for request in [b"\r\nGET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                        b"GET http://127.0.0.1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"]:
            answer = self.raw(request)
            self.assertTrue(answer.startswith(b"HTTP/1.1 200"), (request, answer[:80]))
            self.assertNotIn(b"Location", answer.split(b"\r\n\r\n")[0], request)

    def test_refuses_a_request_with_a_body(self):
        for extra in [b"Content-Length: 5\r\n\r\nGET /", b"Content-Length: 0\r\nContent-Length: 0\r\n\r\n",
                      b"Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n"]:
            answer = self.raw(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra)
            self.assertTrue(answer.startswith(b"HTTP/1.1 400"), (extra, answer[:80]))
            # The body is never taken for a second request.
            self.assertEqual(answer.count(b"HTTP/1.1 "), 1, extra)

    def test_answers_odd_paths(self):
        for path, status in [("/%00", 400), ("/a%00b.html", 400), ("/no-such-file", 404),
                             ("/../../etc/passwd", 404)]:
            self.assertEqual(self.get(path)[0], status, path)

    def test_closes_idle_connections(self):
        s = socket.create_connection(("127.0.0.1", self.port))
        s.settimeout(ANSWER)
        self.assertEqual(s.recv(1), b"", "the server should close a silent connection")
        s.close()

    def test_answers_200_parallel_requests(self):
        results = []
        def one():
            try:
                results.append(self.get("/icon.png")[0])
            except OSError as e:
                results.append(str(e))
        threads = [threading.Thread(target=one) for _ in range(200)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(results, [200] * 200)


class AtItsDescriptorLimit(unittest.TestCase):
    def test_serves_a_new_client_in_the_oldest_idle_ones_place_without_spinning(self):
        import resource
        port = free_port()
        limit = 64
        # Idle connections that would stay for ten minutes: the new client is served in their
        # place, not once they time out.
        env = {**os.environ, "PORT": str(port), "VEXLO_SERVE_IDLE_SECONDS": "600"}
        server = subprocess.Popen(
            [sys.executable, SERVE, SITE], env=env, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit)))
        idle = []
        try:
            server.stdout.readline()
            # More idle connections than it has descriptors.
            for _ in range(limit + 40):
                idle.append(socket.create_connection(("127.0.0.1", port), timeout=ANSWER))
            def cpu():
                with open(f"/proc/{server.pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
            before = cpu()
            time.sleep(2)
            self.assertLess(cpu() - before, 1.0, "the server spins at its descriptor limit")
            # With every idle connection still open, new clients are answered, each at once.
            for _ in range(5):
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=ANSWER)
                c.request("GET", "/")
                self.assertEqual(c.getresponse().status, 200)
                c.close()
            # Room is made from the oldest: the first connection is the one ended.
            idle[0].settimeout(ANSWER)
            self.assertEqual(idle[0].recv(1), b"", "the oldest idle connection is still open")
        finally:
            for s in idle:
                s.close()
            server.terminate()
            server.wait(10)
            server.stdout.close()


class Logging(unittest.TestCase):
    def test_one_line_a_request_and_a_line_for_a_client_that_goes_away(self):
        port = free_port()
        env = {**os.environ, "PORT": str(port)}
        server = subprocess.Popen([sys.executable, SERVE, SITE], env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        try:
            server.stdout.readline()
            with open(os.path.join(SITE, "index.html")) as f:
                wasm = "/" + re.search(r"core/melonds_libretro\.[0-9a-f]{16}\.wasm", f.read())[0]
            # Clients that ask for the 5 MB core and go away (a reset) after its first bytes.
            for _ in range(5):
                s = socket.create_connection(("127.0.0.1", port), timeout=ANSWER)
                s.sendall(f"GET {wasm} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
                s.recv(1000)
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
                s.close()
            # A client that reads its answer whole and stays until then: it never goes away.
            c = http.client.HTTPConnection("127.0.0.1", port, timeout=ANSWER)
            c.request("GET", "/")
            answer = c.getresponse()
            answer.read()
            self.assertEqual(answer.status, 200)
            c.close()
            # A path with a terminal's control bytes (a window title set), which must reach the
            # log as text, never as commands to whoever reads it.
            with socket.create_connection(("127.0.0.1", port), timeout=ANSWER) as s:
                s.sendall(b"GET /\x1b]0;owned\x07 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                self.assertTrue(s.recv(1000).startswith(b"HTTP/1.1 404"))
        finally:
            server.terminate()
            _, log = server.communicate(timeout=60)
        self.assertNotIn("Traceback", log)
        for byte in "\x1b\x07":
            self.assertNotIn(byte, log, "a control byte reached the log")
        lines = log.splitlines()
        self.assertEqual(sum('"GET / HTTP/1.1" 200' in line for line in lines), 1, log[-2000:])
        self.assertEqual(sum(wasm in line for line in lines), 5, log[-2000:])
        self.assertEqual(sum("]0;owned" in line for line in lines), 1, log[-2000:])
        went = sum("went away" in line for line in lines)
        self.assertTrue(1 <= went <= 5, log[-2000:])
        self.assertEqual(len(lines), 8 + went, log[-2000:])


class Refusing(unittest.TestCase):
    def test_bad_ports_are_refused_with_one_line(self):
        for text in ["abc", "-1", "0", "70000", "", "80 81", "8080; echo X", "\u0663"]:
            r = run(text)
            self.assertEqual(r.returncode, 2, text)
            self.assertEqual(r.stderr.count("\n"), 1, r.stderr)
            self.assertIn("PORT must be a port number from 1 to 65535", r.stderr)
            self.assertNotIn("Traceback", r.stderr)

    def test_bad_idle_times_are_refused_with_one_line(self):
        for text in ["-1", "0", "nan", "inf", "abc", ""]:
            r = run(str(free_port()), VEXLO_SERVE_IDLE_SECONDS=text)
            self.assertEqual(r.returncode, 1, text)
            self.assertIn("VEXLO_SERVE_IDLE_SECONDS must be a number of seconds above 0", r.stderr)
            self.assertNotIn("Traceback", r.stderr)

    def test_a_port_in_use_is_said_plainly(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            s.listen()
            r = run(str(s.getsockname()[1]))
        self.assertEqual(r.returncode, 1)
        self.assertIn("cannot listen on 127.0.0.1:", r.stderr)
        self.assertNotIn("Traceback", r.stderr)

    def test_make_passes_port_through_the_environment_only(self):
        # make -n prints the recipe it would run: PORT's text must not be in it.
        with tempfile.TemporaryDirectory() as d:
            marker = os.path.join(d, "ran")
            r = subprocess.run(["make", "-n", "-C", TOP, "web-serve", f"PORT=1; touch {marker}"],
                               capture_output=True, text=True, timeout=60)
            self.assertIn("serve.py build/host/web", r.stdout)
            self.assertNotIn("touch", r.stdout)
            self.assertFalse(os.path.exists(marker))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
