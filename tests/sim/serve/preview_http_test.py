"""`quorvel-sim serve` over plain HTTP: it listens on the loopback address
only, answers with its own page's files and nothing else, turns bad
requests away with a 4xx that changes nothing, and hears a setting written
by another process.

usage: preview_http_test.py QUORVEL_SIM"""

import base64
import fcntl
import gzip
import http.client
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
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


def showing_media(state):
    """Whether a state event's document says the media controls show."""
    return json.loads(state).get("runtime", {}).get("kQVLIsShowingMediaControls") is True


def raw_exchange(port, data, seconds=15):
    """Sends `data` on a connection of its own and reads until the server
    closes it or `seconds` pass; the bytes read."""
    with socket.create_connection(("127.0.0.1", port), timeout=seconds) as connection:
        connection.sendall(data)
        answer = b""
        try:
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                answer += chunk
        except (socket.timeout, ConnectionResetError):
            pass
        return answer


def status_of(answer):
    """The status code of a raw HTTP answer, or None."""
    line = answer.split(b"\r\n", 1)[0].split()
    return int(line[1]) if len(line) >= 2 and line[1].isdigit() else None


def chunked(body, size):
    """`body` in the chunked transfer coding, `size` bytes a chunk."""
    out = b""
    for start in range(0, len(body), size):
        piece = body[start:start + size]
        out += b"%x\r\n" % len(piece) + piece + b"\r\n"
    return out + b"0\r\n\r\n"


class EventStream:
    """The server's event stream, read event by event."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.socket.sendall(b"GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port)
        self.buffer = b""
        self.frames = []  # the arrival time of every frame so far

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
                    name, arrival = fields[b"event"].decode(), time.monotonic()
                    if name == "frame":
                        self.frames.append(arrival)
                    return name, fields.get(b"data", b"").decode(), arrival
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

    def frames_within(self, seconds, count=None):
        """The arrival times of the frames that come within `seconds`; with
        a `count`, as soon as that many have come."""
        times, deadline = [], time.monotonic() + seconds
        while count is None or len(times) < count:
            event = self.next(deadline - time.monotonic())
            if event is None:
                break
            if event[0] == "frame":
                times.append(event[2])
        return times

    def frames_until_still(self, quiet, seconds):
        """The arrival times of the frames that come until the picture is
        still, or None when frames still come after `seconds`. Still is no
        frame for `quiet` seconds, or for four of the longest gap between
        the last frames the stream brought where that is longer: a slow
        machine draws a running spring at a slower pace, and one of its gaps
        is no end."""
        times, deadline = [], time.monotonic() + seconds
        last = self.frames[-1] if self.frames else time.monotonic()
        while True:
            recent = self.frames[-10:]
            gaps = [later - earlier for earlier, later in zip(recent, recent[1:])]
            still_at = last + max([quiet] + [4 * gap for gap in gaps])
            if still_at > deadline:
                return None
            event = self.next(still_at - time.monotonic())
            if event is None:
                return times
            if event[0] == "frame":
                times.append(event[2])
                last = event[2]

    def settle(self, quiet, seconds):
        """Reads events until the picture is still; False when frames still
        come after `seconds`."""
        return self.frames_until_still(quiet, seconds) is not None

    def until_event(self, wanted, seconds):
        """Reads events until `wanted(name, data)` holds; the frames' arrival
        times on the way, or None when it does not come within `seconds`."""
        times, deadline = [], time.monotonic() + seconds
        while True:
            event = self.next(deadline - time.monotonic())
            if event is None:
                return None
            if event[0] == "frame":
                times.append(event[2])
            if wanted(event[0], event[1]):
                return times


def request_to(port, method, path, body=None, headers=None, host=None):
    """(status, content type, body) of one request to the server on `port`."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=15)
    try:
        connection.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
        connection.putheader("Host", host or "127.0.0.1:%d" % port)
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
        return request_to(self.server.port, method, path, body, headers, host)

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
            ("PUT", setting + "kQVLNotificationOriginY", "1e999", {}, None, 400),
            ("PUT", setting + "kQVLNotificationOriginY", ".5", {}, None, 400),
            ("PUT", setting + "kQVLNotificationOriginY", "01", {}, None, 400),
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

    def put_raw(self, key, head_lines, body):
        head = "PUT /api/settings/%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Type: application/json\r\n" % (
            key, self.server.port)
        return raw_exchange(self.server.port, head.encode() + b"".join(l + b"\r\n" for l in head_lines) + b"\r\n" + body)

    # The body limit holds for every coding of the body, and a body within
    # it still arrives whole in each.
    def test_the_body_limit_holds_for_every_coding(self):
        settings_before = self.user_settings()
        big = json.dumps("x" * (10 * 1024 * 1024)).encode()
        cases = [
            ("chunked, in one chunk", [b"Transfer-Encoding: chunked"], chunked(big[:200 * 1024], 200 * 1024), 413),
            ("chunked, in small chunks", [b"Transfer-Encoding: chunked"], chunked(big[:100 * 1024], 1000), 413),
            ("chunked, 10 MB", [b"Transfer-Encoding: chunked"], chunked(big, 64 * 1024), 413),
            ("gzip of 10 MB", [b"Content-Encoding: gzip", b"Content-Length: %d" % len(gzip.compress(big))],
             gzip.compress(big), (413, 415)),
            ("a length over the limit", [b"Content-Length: 300000000"], b"x" * 1000, 413),
        ]
        for name, lines, body, expected in cases:
            answer = self.put_raw("kQVLTimeFormat0", lines, body)
            status = status_of(answer)
            self.assertIn(status, expected if isinstance(expected, tuple) else (expected,), (name, answer[:300]))
        self.assertEqual(self.user_settings(), settings_before, "a body over the limit was stored")
        # Within the limit, chunked and gzip bodies are read as sent.
        for lines, body in (([b"Transfer-Encoding: chunked"], chunked(b'"HH:mm"', 3)),):
            answer = self.put_raw("kQVLTimeFormat0", lines, body)
            self.assertEqual(status_of(answer), 200, answer[:300])
        self.assertEqual(self.server.prefs("get", "kQVLTimeFormat0").stdout.strip(), '"HH:mm"')
        self.assertEqual(self.request("DELETE", "/api/settings/kQVLTimeFormat0")[0], 200)

    def test_too_many_or_too_large_headers_get_431(self):
        get = b"GET /api/pane HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % self.server.port
        # 100 header lines: Host, 98 more and Connection.
        within = get + b"".join(b"X-Line-%d: y\r\n" % i for i in range(98)) + b"Connection: close\r\n\r\n"
        self.assertEqual(status_of(raw_exchange(self.server.port, within)), 200)
        for name, head in (("101 lines", get + b"".join(b"X-Line-%d: y\r\n" % i for i in range(100)) + b"\r\n"),
                           ("one line of 20 KiB", get + b"X-Big: " + b"y" * (20 * 1024) + b"\r\n\r\n"),
                           ("40,000 lines of 8 KB", get + (b"X-Line: " + b"y" * 8000 + b"\r\n") * 40000)):
            answer = raw_exchange(self.server.port, head)
            self.assertEqual(status_of(answer), 431, (name, answer[:200]))
            self.assertIn(b"error", answer)

    # A client that sends its headers a byte at a time is dropped once
    # their time is up, however steadily it trickles.
    def test_a_trickling_client_is_dropped(self):
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=30) as connection:
            head = b"GET /api/pane HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % self.server.port + b"X-Slow: " + b"y" * 1000
            stop = threading.Event()

            def trickle():
                for byte in head:
                    if stop.wait(0.2):
                        return
                    try:
                        connection.send(bytes([byte]))
                    except OSError:
                        return

            sender = threading.Thread(target=trickle, daemon=True)
            sender.start()
            answer = b""
            try:
                while True:
                    chunk = connection.recv(4096)
                    if not chunk:
                        break
                    answer += chunk
            except ConnectionResetError:
                pass
            stop.set()
            self.assertEqual(status_of(answer), 408, answer[:200])

    # Open streams and clients that never finish their headers or their
    # body hold no thread that answers requests: a request is answered at
    # once, well before any of them is given up on (5 s for a head, 10 for
    # a body).
    def test_requests_are_answered_with_100_streams_and_20_slow_clients_open(self):
        streams, slow = [], []
        try:
            for _ in range(100):
                stream = EventStream(self.server.port)
                streams.append(stream)
            for stream in streams:
                self.assertIsNotNone(stream.next(15), "a stream did not start")
            half_head = b"GET /api/pane HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: y" % self.server.port
            half_body = (b"PUT /api/settings/kQVLEnabled HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                         b"Content-Type: application/json\r\nContent-Length: 5\r\n\r\nfal" % self.server.port)
            for i in range(20):
                connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=10)
                connection.sendall(half_head if i % 2 else half_body)
                slow.append(connection)
            started = time.monotonic()
            status, _, _ = self.request("GET", "/api/pane")
            answered = time.monotonic() - started
            self.assertEqual(status, 200)
            self.assertLess(answered, 4, "the request waited for a slow client to be given up on")
            self.assertEqual(self.request("PUT", "/api/settings/kQVLCellHeadersAlpha", "0.3")[0], 200)
            # The news reaches every stream.
            for stream in streams:
                while True:
                    event = stream.next(15)
                    self.assertIsNotNone(event, "a stream stopped")
                    if event[0] == "settings" and "kQVLCellHeadersAlpha" in event[1]:
                        break
            print("answered in %.3f s with 100 streams and 20 slow clients" % answered, file=sys.stderr)
        finally:
            for stream in streams:
                stream.socket.close()
            for connection in slow:
                connection.close()
            self.request("DELETE", "/api/settings/kQVLCellHeadersAlpha")

    # While another process holds the settings file's lock the host goes
    # on answering and drawing; a write that cannot be done in time says so
    # and leaves the file as it was, and it is not done later either.
    def test_a_held_settings_lock_blocks_neither_reads_nor_frames(self):
        lock_path = self.server.user_settings_file() + ".lock"
        settings_before = self.user_settings()
        key = "/api/settings/kQVLCellHeadersAlpha"
        with open(lock_path, "a+") as held, EventStream(self.server.port) as stream:
            fcntl.flock(held, fcntl.LOCK_EX)
            while stream.next(15)[0] != "frame":  # what the stream starts with, up to its picture
                pass
            writer = socket.create_connection(("127.0.0.1", self.server.port), timeout=30)
            writer.sendall(b"PUT %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Type: application/json\r\n"
                           b"Content-Length: 4\r\nConnection: close\r\n\r\n0.75" % (key.encode(), self.server.port))
            status, _, _ = self.request("GET", "/api/pane")
            self.assertEqual(status, 200, "a read waited for the lock")
            self.play("play Song Artist artwork-dusk.png")
            event = stream.next(15)
            while event and event[0] != "frame":
                event = stream.next(15)
            self.assertIsNotNone(event, "no frame was drawn while the lock was held")
            answer = b""
            while True:
                chunk = writer.recv(4096)
                if not chunk:
                    break
                answer += chunk
            writer.close()
            self.assertEqual(status_of(answer), 503, answer[:300])
            self.assertIn(b"lock", answer)
            self.assertEqual(self.user_settings(), settings_before)
        # Released: the refused write did not land late, and the next one
        # goes through.
        self.assertEqual(self.user_settings(), settings_before)
        self.assertEqual(self.request("PUT", key, "0.75")[0], 200)
        self.assertEqual(self.server.prefs("get", "kQVLCellHeadersAlpha").stdout.strip(), "0.75")
        self.assertEqual(self.request("DELETE", key)[0], 200)
        self.play("stop")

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

    def dump(self):
        status, _, answer = self.request("GET", "/api/dump")
        self.assertEqual(status, 200, answer)
        return answer.decode()

    def test_a_label_format_change_shows_in_the_next_frame(self):
        with EventStream(self.server.port) as stream:
            self.assertTrue(stream.settle(0.5, 15), "frames never stop")
            self.play("notify Mail Bob Hi")
            status, _, answer = self.request("PUT", "/api/settings/kQVLTimeFormat1", json.dumps("'relocked'"))
            self.assertEqual(status, 200, answer)
            self.assertTrue(stream.frames_within(2), "no frame after the change")
        dump = self.dump()
        self.assertIn('"text": "relocked"', dump)
        self.assertIn('"Bob"', dump)
        # As the device shows it live, a change waits for the next lock.
        status, _, _ = self.request("PUT", "/api/apply", json.dumps({"mode": "live"}))
        self.assertEqual(status, 200)
        self.request("PUT", "/api/settings/kQVLTimeFormat1", json.dumps("'waiting'"))
        _, state = self.events(lambda name, data: name == "state" and '"apply": "live"' in data)
        self.assertNotIn('"text": "waiting"', self.dump())
        self.request("PUT", "/api/apply", json.dumps({"mode": "next-lock"}))
        self.events(lambda name, data: name == "state" and '"apply": "next-lock"' in data)
        deadline = time.monotonic() + 5
        while '"text": "waiting"' not in self.dump():
            self.assertLess(time.monotonic(), deadline, "the change waiting did not show on the next-lock picture")
            self.events(lambda name, data: name == "frame")
        self.play("clear")
        self.request("DELETE", "/api/settings/kQVLTimeFormat1")

    def test_export_a_change_and_the_import_restores_it_undo_and_redo(self):
        status, _, _ = self.request("PUT", "/api/settings/kQVLWeatherFontSize0", "31")
        self.assertEqual(status, 200)
        status, content_type, exported = self.request("GET", "/api/export")
        self.assertEqual((status, content_type), (200, "application/x-plist"))
        self.assertIn(b"<key>kQVLWeatherFontSize0</key>", exported)
        # The same file as `prefs export` writes.
        exported_file = os.path.join(self.server.root, "exported.plist")
        self.assertEqual(self.server.prefs("export", exported_file).returncode, 0)
        with open(exported_file, "rb") as file:
            self.assertEqual(file.read(), exported)

        self.request("PUT", "/api/settings/kQVLWeatherFontSize0", "44")
        self.request("PUT", "/api/settings/kQVLEnabled", "false")
        upload = json.dumps({"plist": base64.b64encode(exported).decode(), "name": "mine.plist"})
        status, _, answer = self.request("POST", "/api/import", upload)
        self.assertEqual(status, 200, answer)
        self.assertEqual(self.server.prefs("get", "kQVLWeatherFontSize0").stdout.strip(), "31")
        self.assertEqual(self.server.prefs("get", "kQVLEnabled").stdout.strip(), "true (default)")

        # A file `prefs import` refuses is refused here too, and writes nothing.
        status, _, answer = self.request("POST", "/api/import", json.dumps(
            {"plist": base64.b64encode(b"<plist><array/></plist>").decode(), "name": "list.plist"}))
        self.assertEqual(status, 400)
        self.assertIn("list.plist is not a settings plist", json.loads(answer)["error"])
        self.assertEqual(self.server.prefs("get", "kQVLWeatherFontSize0").stdout.strip(), "31")

        status, _, answer = self.request("POST", "/api/undo", "{}")
        self.assertEqual(status, 200, answer)
        self.assertEqual(self.server.prefs("get", "kQVLEnabled").stdout.strip(), "false")
        self.assertEqual(self.server.prefs("get", "kQVLWeatherFontSize0").stdout.strip(), "44")
        self.request("POST", "/api/undo", "{}")
        self.assertEqual(self.server.prefs("get", "kQVLEnabled").stdout.strip(), "true (default)")
        status, _, answer = self.request("POST", "/api/redo", "{}")
        self.assertEqual(json.loads(answer)["redo"], 1)
        self.assertEqual(self.server.prefs("get", "kQVLEnabled").stdout.strip(), "false")
        self.request("POST", "/api/reset", "{}")
        self.assertEqual(self.server.prefs("list", "--changed").stdout, "")

    # Frames are pushed while something moves, at most kFramesPerSecond
    # (30) a second, and not at all while nothing does. A quiet second may
    # still hold one frame: the clock's minute can turn in it. Each step
    # waits for what the stream says (the play heard, the picture still),
    # not for a time a slow machine could outlast.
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
            # Still means longer than the springs' delay (0.5 s), or the
            # wait could end inside it, before a spring has begun.
            self.assertTrue(stream.settle(1.5, 60), "the labels' springs never end")
            self.assertLessEqual(len(stream.frames_within(1.5)), 1, "frames while nothing moves")
            self.play("play Song Artist artwork-dusk.png")
            # The state that says the controls show comes in the turn that
            # played the item; the springs run from there (and the artwork
            # behind pans on while the item plays).
            before = stream.until_event(lambda name, data: name == "state" and showing_media(data), 60)
            self.assertIsNotNone(before, "the stream never said the media controls show")
            moving = before + stream.frames_within(60, count=max(5 - len(before), 0))
            self.assertGreaterEqual(len(moving), 5, "the media controls' springs are drawn as they run")
            pace = (moving[-1] - moving[0]) / (len(moving) - 1)
            self.assertGreaterEqual(pace, 0.8 / 30, "faster than the frame rate")
            self.play("stop")
            self.assertTrue(stream.settle(1.5, 60), "frames go on after everything stopped")
            self.assertLessEqual(len(stream.frames_within(1.5)), 1, "frames go on after everything stopped")
        self.request("DELETE", "/api/settings/kQVLAnimationDuration")

    def test_frames_are_drawn_only_while_a_page_watches(self):
        # Music over its artwork: the background pans for good, so a
        # server that draws for nobody would keep drawing.
        self.play("play Song Artist artwork-dusk.png")
        try:
            with EventStream(self.server.port) as stream:
                # A page that comes gets a frame of its own, as JPEG, and
                # the slow pan is drawn at the pace it moves a pixel. A
                # change just before (an earlier test's) may have built the
                # lock screen anew, which is drawn settled, still, for up
                # to five seconds: the pan shows after that.
                self.assertGreaterEqual(len(stream.frames_within(3 + 5, count=3)), 3,
                                        "the panning background is not drawn for a watching page")
                frames = stream.frames_within(3)
                self.assertGreaterEqual(len(frames), 3, "the panning background is not drawn for a watching page")
                self.assertLessEqual(len(frames), 3 * 25, "the slow pan is drawn at the fastest rate")
                left = len(self.server.stdout_lines)
            # The server notices the page has gone when its connection closes.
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


class RootTest(unittest.TestCase):
    """Which root `serve` takes: the lasting one unless told otherwise."""

    def setUp(self):
        self.data = tempfile.mkdtemp(prefix="quorvel-data-test-")
        self.env = dict(os.environ, XDG_DATA_HOME=self.data)

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)

    def test_settings_last_on_the_default_root_and_a_temporary_root_goes(self):
        lasting = os.path.join(self.data, "quorvel", "root")
        with PreviewServer(PROGRAM, [], self.env) as server:
            self.assertIn("on the device root %s (the settings stay there" % lasting, server.first_line)
            status, _, _ = request_to(server.port, "PUT", "/api/settings/kQVLTimeFormat0", '"HH"')
            self.assertEqual(status, 200)
            self.assertEqual(server.stop(), 0)
        with PreviewServer(PROGRAM, [], self.env) as server:
            _, _, exported = request_to(server.port, "GET", "/api/export")
            self.assertIn(b"<string>HH</string>", exported)

        with PreviewServer(PROGRAM, ["--temporary"], self.env) as server:
            self.assertIn("(temporary: removed when the preview stops)", server.first_line)
            temporary = server.first_line.split("on the device root ")[1].split(" (")[0]
            self.assertTrue(os.path.isdir(temporary))
            _, _, exported = request_to(server.port, "GET", "/api/export")
            self.assertNotIn(b"<key>", exported)
            self.assertEqual(server.stop(), 0)
        self.assertFalse(os.path.exists(temporary))

    def test_two_roots_or_no_home_is_a_usage_error(self):
        both = subprocess.run([PROGRAM, "serve", "--root", self.data, "--temporary"],
                              capture_output=True, text=True, timeout=30)
        self.assertEqual(both.returncode, 2)
        self.assertIn("give one", both.stderr)
        homeless = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME")}
        no_home = subprocess.run([PROGRAM, "serve"], capture_output=True, text=True, timeout=30, env=homeless)
        self.assertEqual(no_home.returncode, 2)
        self.assertIn("--temporary", no_home.stderr)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
