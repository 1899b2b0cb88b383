"""Measures `quorvel-sim serve` under the load of idle and hostile clients:
how long a request waits for its answer while event streams and clients
that never finish their headers are open, and the server's memory after a
header flood and a huge chunked body. Not a test: it prints the figures
docs/RELIABILITY.md gives.

usage: preview_load.py QUORVEL_SIM [ROUNDS]"""

import os
import socket
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview_server import PreviewServer  # noqa: E402
from preview_http_test import EventStream, chunked, raw_exchange, status_of  # noqa: E402


def peak_memory_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return None


def request_seconds(port):
    started = time.monotonic()
    answer = raw_exchange(port, b"GET /api/pane HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % port)
    if status_of(answer) != 200:
        raise RuntimeError("not answered: %r" % answer[:100])
    return time.monotonic() - started


def started_stream(port):
    """An event stream whose first event came. The streams of the round
    before may not all have been seen closing yet, so a stream refused
    (503: too many open) is asked for again."""
    for _ in range(100):
        stream = EventStream(port)
        if stream.next(15) is not None:
            return stream
        refused = status_of(stream.buffer) == 503
        stream.socket.close()
        if not refused:
            break
    raise RuntimeError("a stream did not start")


def latencies(port, streams, slow, rounds):
    opened, trickling = [], []
    try:
        for _ in range(streams):
            opened.append(started_stream(port))
        for _ in range(slow):
            connection = socket.create_connection(("127.0.0.1", port), timeout=10)
            connection.sendall(b"GET /api/pane HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: y" % port)
            trickling.append(connection)
        return [request_seconds(port) for _ in range(rounds)]
    finally:
        for stream in opened:
            stream.socket.close()
        for connection in trickling:
            connection.close()


def main():
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    with PreviewServer(program) as server:
        port = server.port
        for streams, slow in ((0, 0), (100, 20), (250, 500)):
            times = latencies(port, streams, slow, rounds)
            print("%3d streams, %3d slow clients: %d requests, answered in min %.1f / median %.1f / max %.1f ms"
                  % (streams, slow, rounds, min(times) * 1e3, statistics.median(times) * 1e3, max(times) * 1e3))
        before = peak_memory_mb(server.process.pid)
        flood = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % port + (b"X-Line: " + b"y" * 8000 + b"\r\n") * 40000
        print("40,000 header lines of 8 KB: status %s" % status_of(raw_exchange(port, flood)))
        body = b'"' + b"x" * (300 * 1024 * 1024) + b'"'
        head = (b"PUT /api/settings/kQVLTimeFormat0 HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                b"Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" % port)
        print("a chunked body of 300 MB: status %s" % status_of(raw_exchange(port, head + chunked(body, 1 << 20))))
        print("peak memory: %.0f MB before the flood and the body, %.0f MB after"
              % (before, peak_memory_mb(server.process.pid)))


if __name__ == "__main__":
    main()
