"""The page server under odd use: bad ports refused with one line, a port in use said plainly,
every request answered (a NUL in the path too), idle connections closed, 200 parallel requests all
answered, and PORT never run by a shell, from make either.

    python3 serve_test.py SERVE_PY SITE_DIR MAKEFILE_DIR
"""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SERVE, SITE, TOP = sys.argv[1:4]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(port_text, seconds=5):
    env = {**os.environ, "PORT": port_text}
    return subprocess.run([sys.executable, SERVE, SITE], env=env, capture_output=True, text=True,
                          timeout=seconds)


class Serving(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.port = free_port()
        env = {**os.environ, "PORT": str(cls.port), "VEXLO_SERVE_IDLE_SECONDS": "1"}
        cls.server = subprocess.Popen([sys.executable, SERVE, SITE], env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.server.stdout.readline()
        assert line.strip() == f"vexlo: http://127.0.0.1:{cls.port}/", line

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)

    def get(self, path):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request("GET", path)
        r = c.getresponse()
        body = r.read()
        c.close()
        return r.status, r.getheader("Content-Type"), body

    def test_serves_the_site_with_the_types_a_browser_needs(self):
        for path, kind in [("/", "text/html"), ("/page.js", "text/javascript"),
                           ("/melonds-frontend.mjs", "text/javascript"),
                           ("/core/melonds_libretro.wasm", "application/wasm")]:
            status, got, _ = self.get(path)
            self.assertEqual(status, 200, path)
            self.assertEqual(got.split(";")[0], kind, path)

    def test_every_file_is_revalidated_so_a_rebuild_never_mixes_versions(self):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request("GET", "/emulator-worker.js")
        r = c.getresponse()
        r.read()
        self.assertEqual(r.getheader("Cache-Control"), "no-cache")
        modified = r.getheader("Last-Modified")
        c.close()
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request("GET", "/emulator-worker.js", headers={"If-Modified-Since": modified})
        r = c.getresponse()
        r.read()
        c.close()
        self.assertEqual(r.status, 304)

    def test_answers_odd_paths(self):
        for path, status in [("/%00", 400), ("/a%00b.html", 400), ("/no-such-file", 404),
                             ("/../../etc/passwd", 404)]:
            self.assertEqual(self.get(path)[0], status, path)

    def test_closes_idle_connections(self):
        s = socket.create_connection(("127.0.0.1", self.port))
        s.settimeout(10)
        started = time.monotonic()
        self.assertEqual(s.recv(1), b"", "the server should close a silent connection")
        self.assertLess(time.monotonic() - started, 9)
        s.close()

    def test_answers_200_parallel_requests(self):
        results = []
        def one():
            try:
                results.append(self.get("/page.css")[0])
            except OSError as e:
                results.append(str(e))
        threads = [threading.Thread(target=one) for _ in range(200)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(results, [200] * 200)


class Refusing(unittest.TestCase):
    def test_bad_ports_are_refused_with_one_line(self):
        for text in ["abc", "-1", "0", "70000", "", "80 81", "8080; echo X", "\u0663"]:
            r = run(text)
            self.assertEqual(r.returncode, 2, text)
            self.assertEqual(r.stderr.count("\n"), 1, r.stderr)
            self.assertIn("PORT must be a port number from 1 to 65535", r.stderr)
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
            self.assertIn("serve.py build/web", r.stdout)
            self.assertNotIn("touch", r.stdout)
            self.assertFalse(os.path.exists(marker))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
