"""`quorvel-sim serve` over plain HTTP: it listens on the loopback address
only, answers with its own page's files and nothing else, turns bad
requests away with a 4xx that changes nothing, and hears a setting written
by another process.

usage: preview_http_test.py QUORVEL_SIM"""

import http.client
import json
import os
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview_server import PreviewServer  # noqa: E402

PROGRAM = None


def listening_addresses(port):
    """The local addresses of every socket listening on `port`, from the
    kernel's tables."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as lines:
                next(lines)
                for line in lines:
                    fields = line.split()
                    address, hex_port = fields[1].rsplit(":", 1)
                    if int(hex_port, 16) == port and fields[3] == "0A":  # LISTEN
                        found.append((table, address))
        except FileNotFoundError:
            pass
    return found


def outward_address():
    """An address of this machine that is not the loopback, or None."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(("192.0.2.1", 9))  # no packet is sent for a datagram connect
        address = probe.getsockname()[0]
    except OSError:
        return None
    finally:
        probe.close()
    return None if address.startswith("127.") or address == "0.0.0.0" else address


class EventStream:
    """The server's event stream, read event by event."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.socket.sendall(b"GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port)
        self.buffer = b""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.socket.close()
        return False

    def next(self, seconds):
        """(name, data, arrival time) of the next event, or None when none
        comes within `seconds`."""
        deadline = time.monotonic() + max(seconds, 0)
        while True:
            while b"\n\n" in self.buffer:
                event, self.buffer = self.buffer.split(b"\n\n", 1)
                fields = dict(line.split(b": ", 1) for line in event.split(b"\n") if b": " in line)
                if b"event" in fields:
                    return fields[b"event"].decode(), fields.get(b"data", b"").decode(), time.monotonic()
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.socket.settimeout(left)
            try:
                chunk = self.socket.recv(1 << 20)
            except socket.timeout:
                return None
            if not chunk:
                return None
            self.buffer += chunk

    def frames_within(self, seconds):
        """The arrival times of the frames that come within `seconds`."""
        times, deadline = [], time.monotonic() + seconds
        while True:
            event = self.next(deadline - time.monotonic())
            if event is None:
                return times
            if event[0] == "frame":
                times.append(event[2])

    def settle(self, quiet, seconds):
        """Reads events until no frame has come for `quiet` seconds; False
        when frames still come after `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self.frames_within(quiet):
                return True
        return False


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PreviewServer(PROGRAM).__enter__()

    @classmethod
    def tearDownClass(cls):
        status = cls.server.stop()
        cls.server.__exit__(None, None, None)
        if status != 0:
            raise AssertionError("the server exited with %s after SIGTERM" % status)

    def request(self, method, path, body=None, headers=None, host=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=15)
        try:
            connection.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
            connection.putheader("Host", host or "127.0.0.1:%d" % self.server.port)
            all_headers = dict(headers or {})
            if body is not None:
                data = body if isinstance(body, bytes) else body.encode()
                all_headers.setdefault("Content-Type", "application/json")
                all_headers["Content-Length"] = str(len(data))
            for name, value in all_headers.items():
                connection.putheader(name, value)
            connection.endheaders()
            if body is not None:
                connection.send(data)
            response = connection.getresponse()
            return response.status, response.getheader("Content-Type"), response.read()
        finally:
            connection.close()

    def events(self, until, seconds=10):
        """Reads the event stream until `until(name, data)` holds; the pair."""
        with EventStream(self.server.port) as stream:
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                event = stream.next(deadline - time.monotonic())
                if event and until(event[0], event[1]):
                    return event[0], event[1]
        self.fail("the stream did not say what was awaited")

    def play(self, line):
        status, _, answer = self.request("POST", "/api/event", json.dumps({"line": line}))
        self.assertEqual(status, 200, answer)

    def test_listens_on_the_loopback_address_only(self):
        addresses = listening_addresses(self.server.port)
        self.assertEqual(addresses, [("/proc/net/tcp", "0100007F")])  # 127.0.0.1, and no IPv6 socket
        outward = outward_address()
        if outward:
            with self.assertRaises(OSError):
                socket.create_connection((outward, self.server.port), timeout=3).close()

    def test_a_second_server_cannot_take_the_port(self):
        second = subprocess.run([PROGRAM, "serve", "--port", str(self.server.port), "--root", self.server.root],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(second.returncode, 2, second.stderr)
        self.assertIn("cannot listen on 127.0.0.1:%d" % self.server.port, second.stderr)

    def test_serves_its_own_page_files_and_no_other_path(self):
        for path, kind in (("/", "text/html"), ("/preview.js", "text/javascript"), ("/preview.css", "text/css")):
            status, content_type, _ = self.request("GET", path)
            self.assertEqual(status, 200, path)
            self.assertTrue(content_type.startswith(kind), (path, content_type))
        root_file = "/Library/PreferenceBundles/quorvel.bundle/defaults.plist"
        for path in ("/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2f..%2fetc%2fpasswd",
                     "/index.html/../../../etc/passwd", "/api/../../../etc/passwd", "//etc/passwd", "/etc/passwd",
                     "/." + root_file, root_file, "/var/mobile/Media/Samples/artwork-dusk.png", "/preview.js%00.png",
                     "/page/index.html", "/PageFiles.h", "/.."):
            status, _, body = self.request("GET", path)
            self.assertEqual(status, 404, path)
            self.assertNotIn(b"root:", body, path)
            self.assertNotIn(b"<plist", body, path)

    def user_settings(self):
        try:
            with open(self.server.user_settings_file(), "rb") as file:
                return file.read()
        except FileNotFoundError:
            return None

    def test_bad_requests_get_a_4xx_and_change_nothing(self):
        settings_before = self.user_settings()
        setting = "/api/settings/"
        big = json.dumps("x" * (70 * 1024))
        cases = [
            ("PUT", setting + "kQVLNoSuchKey", "true", {}, None, 404),
            ("DELETE", setting + "kQVLNoSuchKey", None, {}, None, 404),
            ("PUT", setting + "kQVLEnabled", '"yes"', {}, None, 400),
            ("PUT", setting + "kQVLEnabled", "1", {}, None, 400),
            ("PUT", setting + "kQVLEnabled", "tru", {}, None, 400),
            ("PUT", setting + "kQVLWeatherUpdateInterval", "1.5", {}, None, 400),
            ("PUT", setting + "kQVLWeatherUpdateInterval", "4294967296", {}, None, 400),
            ("PUT", setting + "kQVLNotificationOriginY", '"0.5"', {}, None, 400),
            ("PUT", setting + "kQVLNotificationOriginY", "null", {}, None, 400),
            ("PUT", setting + "kQVLNotificationOriginY", "nan", {}, None, 400),
            ("PUT", setting + "kQVLTimeFormat0", "5", {}, None, 400),
            ("PUT", setting + "kQVLBatteryLabelColor", '"#12345"', {}, None, 400),
            ("PUT", setting + "kQVLBatteryLabelColor", '"#123456:2"', {}, None, 400),
            ("PUT", setting + "kQVLBatteryLabelColor", "16777215", {}, None, 400),
            ("PUT", setting + "kQVLTimeFormat0", big, {}, None, 413),
            ("PUT", setting + "kQVLEnabled", "false", {"Content-Type": "text/plain"}, None, 415),
            ("PUT", setting + "kQVLEnabled", "false", {"Origin": "http://example.com"}, None, 403),
            ("PUT", setting + "kQVLEnabled", "false", {}, "rebound.example:80", 403),
            ("POST", "/api/event", '{"line": "snapshot x.png"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "set kQVLEnabled false"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "settings com.halvane.quorvel.plist"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "advance 30"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "notify A B C\\nset kQVLEnabled false"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "play A B ../../../../etc/passwd"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "notify A B"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "# nothing"}', {}, None, 400),
            ("POST", "/api/event", '{"text": "clear"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "lock"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "screen sideways"}', {}, None, 400),
            # Events that find nothing to act on.
            ("POST", "/api/event", '{"line": "expand 50"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "swipe 50"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "longpress widget 50"}', {}, None, 400),
            ("POST", "/api/event", '{"line": "release 4"}', {}, None, 400),
        ]
        for method, path, body, headers, host, expected in cases:
            status, content_type, answer = self.request(method, path, body, headers, host)
            self.assertEqual(status, expected, (method, path, body, headers, answer))
            if status != 413:
                self.assertIn("error", json.loads(answer), answer)
        _, _, answer = self.request("POST", "/api/event", '{"line": "expand 50"}')
        self.assertIn("expand: ", json.loads(answer)["error"])
        self.assertIn("listed", json.loads(answer)["error"])
        self.assertEqual(self.user_settings(), settings_before, "a refused write changed the settings")
        self.assertEqual(self.server.prefs("get", "kQVLEnabled").stdout.strip(), "true (default)")
        _, data = self.events(lambda name, data: name == "state")
        self.assertFalse(json.loads(data)["runtime"].get("kQVLHasNotifications", False), "a refused event ran")

    def test_a_setting_written_by_another_process_reaches_the_pane(self):
        self.assertEqual(self.server.prefs("set", "kQVLCellHeadersAlpha", "0.25").returncode, 0)
        _, data = self.events(lambda name, data: name == "settings" and "kQVLCellHeadersAlpha" in data)
        self.assertEqual(json.loads(data)["values"]["kQVLCellHeadersAlpha"], 0.25)
        status, _, _ = self.request("DELETE", "/api/settings/kQVLCellHeadersAlpha")
        self.assertEqual(status, 200)
        self.assertEqual(self.server.prefs("get", "kQVLCellHeadersAlpha").stdout.strip(), "0.5 (default)")

    def test_the_pane_explains_each_setting_and_the_server_keeps_its_range(self):
        status, _, answer = self.request("GET", "/api/pane")
        self.assertEqual(status, 200)
        pane = json.loads(answer)
        settings = {s["key"]: s for g in pane["groups"] for s in g["settings"]}
        font_size = settings["kQVLTimeFontSize1"]
        self.assertEqual((font_size["unit"], font_size["min"], font_size["max"], font_size["choices"]),
                         ("points", 1, 300, None))
        self.assertIn("font", font_size["description"])
        transition = settings["kQVLArtworkAnimationOption"]["choices"]
        self.assertEqual([c["value"] for c in transition], list(range(8)))
        self.assertEqual(transition[5]["label"], "cross dissolve")
        self.assertEqual(settings["kQVLWeatherFontFamily2"]["meaning"], "font")
        self.assertIn("DejaVu Sans", pane["fonts"])

        settings_before = self.user_settings()
        for key, value, named in (("kQVLTimeFontSize1", "100000", "from 1 to 300 (points)"),
                                  ("kQVLNotificationOriginY", "1.5", "from 0 to 1 (share of the screen height)"),
                                  ("kQVLArtworkAnimationOption", "-1", "from 0 to 7")):
            status, _, answer = self.request("PUT", "/api/settings/" + key, value)
            self.assertEqual(status, 400, answer)
            self.assertIn(named, json.loads(answer)["error"])
        self.assertEqual(self.user_settings(), settings_before, "a refused write changed the settings")

    def test_text_past_ascii_arrives_as_sent_through_json_escapes(self):
        # json.dumps sends the degree sign as \u00b0, as many clients do.
        self.play('weather "kCurrentTemperatureForLocale=-7\u00b0"')
        status, _, answer = self.request("GET", "/api/pane")
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(answer)["weather"]["kCurrentTemperatureForLocale"], "-7\u00b0")

    # Frames are pushed while something moves, at most kFramesPerSecond
    # (30) a second, and not at all while nothing does. A quiet second may
    # still hold one frame: the clock's minute can turn in it.
    def test_frames_follow_what_moves(self):
        # Springs of 3 s, so that even a slow (sanitized) build draws several
        # frames of one.
        status, _, _ = self.request("PUT", "/api/settings/kQVLAnimationDuration", "3")
        self.assertEqual(status, 200)
        with EventStream(self.server.port) as stream:
            # What the stream starts with, and the labels springing to the
            # new duration the setting itself gave them: 3 s after the
            # springs' delay, from the turn in which the host heard of the
            # setting, so no fixed wait is sure to outlast them.
            self.assertTrue(stream.settle(0.5, 15), "the labels' springs never end")
            self.assertLessEqual(len(stream.frames_within(1.5)), 1, "frames while nothing moves")
            self.play("play Song Artist artwork-dusk.png")
            moving = stream.frames_within(2.5)
            self.assertGreaterEqual(len(moving), 5, "the media controls' springs are drawn as they run")
            pace = (moving[-1] - moving[0]) / (len(moving) - 1)
            self.assertGreaterEqual(pace, 0.8 / 30, "faster than the frame rate")
            self.play("stop")
            deadline = time.monotonic() + 15
            while len(stream.frames_within(1.5)) > 1:
                self.assertLess(time.monotonic(), deadline, "frames go on after everything stopped")
        self.request("DELETE", "/api/settings/kQVLAnimationDuration")

    def test_frames_are_drawn_only_while_a_page_watches(self):
        # Music over its artwork: the background pans for good, so a
        # server that draws for nobody would keep drawing.
        self.play("play Song Artist artwork-dusk.png")
        try:
            with EventStream(self.server.port) as stream:
                # A page that comes gets a frame of its own, as JPEG, and
                # the slow pan is drawn at the pace it moves a pixel.
                frames = stream.frames_within(3)
                self.assertGreaterEqual(len(frames), 3, "the panning background is not drawn for a watching page")
                self.assertLessEqual(len(frames), 3 * 25, "the slow pan is drawn at the fastest rate")
                left = len(self.server.stdout_lines)
            # The server notices the page has gone at its next write.
            self.assertTrue(self.server.output_after(left, "no page is watching", 20),
                            "the server did not notice the page had gone: %s" % self.server.stdout_lines)
            # A frame the host was drawing when the page went is done by the
            # time the host answers a request.
            self.assertEqual(self.request("GET", "/api/pane")[0], 200)
            window = 3.0
            start, began = self.server.cpu_seconds(), time.monotonic()
            # A quiet stretch of the clock; what is measured is the
            # server's own CPU time over it, not this wait.
            self.assertFalse(self.server.output_after(len(self.server.stdout_lines), "a page is watching", window))
            used = (self.server.cpu_seconds() - start) / (time.monotonic() - began)
            self.assertLessEqual(used, 0.02, "an unwatched server with music playing uses %.1f %% of a core" % (100 * used))
        finally:
            self.play("stop")

    def test_frames_travel_as_jpeg(self):
        _, data = self.events(lambda name, data: name == "frame")
        self.assertTrue(data.startswith("data:image/jpeg;base64,"), data[:40])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
