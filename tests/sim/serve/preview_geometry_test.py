"""`quorvel-sim serve` with settings whose geometry no screen can hold: the
preview goes on drawing, answering and stopping at SIGTERM. A media scale
of 1e18 once held the host's thread inside one stroke for good (the pane
answered 503 and SIGTERM went unheard); a notification height of 1e40
once ended the process at the next notification.

usage: preview_geometry_test.py QUORVEL_SIM"""

import http.client
import json
import os
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview_server import PreviewServer  # noqa: E402

PROGRAM = None


class GeometryBeyondTheScreenTest(unittest.TestCase):
    def request(self, server, method, path, body=None):
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=15)
        try:
            headers = {"Host": "127.0.0.1:%d" % server.port}
            if body is not None:
                headers["Content-Type"] = "application/json"
            connection.request(method, path, body=body, headers=headers)
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def play(self, server, line):
        status, answer = self.request(server, "POST", "/api/event", json.dumps({"line": line}))
        self.assertEqual(status, 200, answer)

    def set_from_another_process(self, server, key, value):
        """`prefs set`, as the pane would write it were its range not
        checked; returns once the server's event stream shows the value."""
        stream = socket.create_connection(("127.0.0.1", server.port), timeout=15)
        try:
            stream.sendall(b"GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % server.port)
            written = server.prefs("set", key, value)
            self.assertEqual(written.returncode, 0, written.stderr)
            seen, deadline = b"", time.monotonic() + 15
            while b'"%s":' % key.encode() not in seen.rsplit(b"event: settings", 1)[-1]:
                self.assertLess(time.monotonic(), deadline, "the server did not hear the setting")
                chunk = stream.recv(1 << 20)
                self.assertTrue(chunk, "the event stream ended")
                seen += chunk
        finally:
            stream.close()

    def play_until_still(self, server, line):
        """Plays an event, then reads the event stream for five seconds or
        until no picture has come for one (the host is held up): long
        enough for the controls' springs to reach the scale."""
        stream = socket.create_connection(("127.0.0.1", server.port), timeout=15)
        try:
            stream.sendall(b"GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % server.port)
            self.play(server, line)
            deadline = time.monotonic() + 5
            stream.settimeout(1)
            while time.monotonic() < deadline:
                try:
                    if not stream.recv(1 << 20):
                        return
                except socket.timeout:
                    return
        finally:
            stream.close()

    def check_still_serving_and_stops(self, server):
        status, answer = self.request(server, "GET", "/api/pane")
        self.assertEqual(status, 200, answer)
        self.assertIsNone(server.process.poll(), "the server ended: " + "".join(server.stderr_lines))
        self.assertEqual(server.stop(), 0)

    def test_media_scaled_beyond_the_screen(self):
        with PreviewServer(PROGRAM) as server:
            self.set_from_another_process(server, "kQVLMediaControlsTransformScale", "1e18")
            self.play_until_still(server, "play Song Artist")
            self.check_still_serving_and_stops(server)

    def test_notifications_taller_than_any_screen(self):
        with PreviewServer(PROGRAM) as server:
            self.set_from_another_process(server, "kQVLNotificationWithMediaHeight", "1e40")
            self.play(server, "play Song Artist")
            self.play(server, "notify Mail Hello World")
            self.play(server, "notify Mail Again World")
            self.check_still_serving_and_stops(server)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
