"""Starts `quorvel-sim serve` on a free loopback port of a fresh device root
and stops it again, within bounded time, for the preview's tests."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading

START_SECONDS = 30
STOP_SECONDS = 10


class PreviewServer:
    """On a fresh root of its own; with `root_options` (for example
    ["--temporary"], or [] for the default root) and `env` instead, on the
    root those name."""

    def __init__(self, program, root_options=None, env=None):
        self.program = program
        self.root = tempfile.mkdtemp(prefix="quorvel-serve-test-")
        self.root_options = ["--root", self.root] if root_options is None else root_options
        self.env = env
        self.process = None
        self.port = None
        self.first_line = None
        self.stderr_lines = []
        self.stdout_lines = []
        self.stdout_changed = threading.Condition()

    def __enter__(self):
        self.process = subprocess.Popen(
            [self.program, "serve", "--port", "0", *self.root_options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=self.env)
        threading.Thread(target=self._keep_stderr, daemon=True).start()
        found = {}

        def read_first_line():
            line = self.process.stdout.readline()
            found["line"] = line
            match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
            if match:
                found["port"] = int(match.group(1))

        reader = threading.Thread(target=read_first_line, daemon=True)
        reader.start()
        reader.join(START_SECONDS)
        threading.Thread(target=self._keep_stdout, daemon=True).start()
        if "port" not in found:
            self.stop()
            raise RuntimeError("the server did not say where it serves within %d s; stderr:\n%s"
                               % (START_SECONDS, "".join(self.stderr_lines)))
        self.port = found["port"]
        self.first_line = found["line"]
        return self

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def _keep_stderr(self):
        for line in self.process.stderr:
            self.stderr_lines.append(line)

    def _keep_stdout(self):
        for line in self.process.stdout:
            with self.stdout_changed:
                self.stdout_lines.append(line.rstrip("\n"))
                self.stdout_changed.notify_all()

    def output_after(self, index, text, seconds):
        """Waits up to `seconds` for a line of standard output, after the
        first `index` lines that followed the first, that holds `text`;
        True when one came."""
        with self.stdout_changed:
            return self.stdout_changed.wait_for(
                lambda: any(text in line for line in self.stdout_lines[index:]), seconds)

    def cpu_seconds(self):
        """The CPU time the server has used so far, user and system, from
        /proc."""
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.port

    def prefs(self, *words):
        """`quorvel-sim prefs ... --root ROOT`, as another shell runs it."""
        return subprocess.run([self.program, "prefs", *words, "--root", self.root],
                              capture_output=True, text=True, timeout=30)

    def user_settings_file(self):
        return os.path.join(self.root, "var/mobile/Library/Preferences/com.halvane.quorvel.plist")

    def stop(self):
        """SIGTERM, then the exit status; a server still running after
        STOP_SECONDS is killed and reported."""
        if not self.process or self.process.poll() is not None:
            return self.process.returncode if self.process else None
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(STOP_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("the server did not stop within %d s of SIGTERM" % STOP_SECONDS)
