"""bench/plots.py: from made-up results, each plot is a well-formed SVG that
shows the rows it was given, the same figures give the same bytes, and a
plot with nothing measured is left as it was.

usage: plots_test.py"""

import contextlib
import io
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import plots  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
MS = 1e-3


def seconds(table):
    return {name: {"seconds": value} for name, value in table.items()}


# Radii and sizes other than the benchmark's own, OpenCV for one size only.
COREIMAGE = seconds({"BlurChain/500/1": 7 * MS, "BlurChain/500/5": 3 * MS, "BlurChain/500/60": 3.5 * MS,
                     "BlurChain/900/5": 9 * MS, "OpenCVThreeBlurs/500/5": 40 * MS, "OpenCVThreeBlurs/500/60": 900 * MS,
                     "Memcpy/500": 0.03 * MS, "OneBlur/500/2": 1 * MS})
RENDER = seconds({"HostFrame": 2 * MS, "HostPaint": 0.1 * MS, "ModuleFrame": 8 * MS,
                  "ModuleFramePanning": 12 * MS, "ModulePaint": 0.25 * MS, "PreviewFramePanning": 30 * MS})
NOTIFICATIONS = {"churn": {20: 0.5, 80: 2.0}, "kept": {100: 0.2, 1000: 2.5, 30000: 600.0}}


def texts(path):
    """The SVG's root and every text it shows, in order."""
    root = ElementTree.parse(path).getroot()
    return root, [element.text for element in root.iter(f"{SVG}text") if element.text]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def draw_quietly(measured, folder):
    with contextlib.redirect_stderr(io.StringIO()) as said:
        written = plots.draw(measured, folder)
    return written, said.getvalue()


class PlotsTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_each_plot_is_an_svg_showing_the_rows_it_was_given(self):
        written, _ = draw_quietly({"bench_coreimage": COREIMAGE, "bench_render": RENDER,
                                   "notifications": NOTIFICATIONS}, self.folder)
        self.assertEqual(sorted(map(os.path.basename, written)),
                         ["bench-blur-radius.svg", "bench-frames.svg", "bench-notifications.svg"])

        root, shown = texts(self.path("bench-blur-radius.svg"))
        self.assertEqual(root.tag, f"{SVG}svg")
        for radius in ("1", "5", "60"):  # the radii present, whatever they are
            self.assertIn(radius, shown)
        self.assertIn("chain, 500 x 500", shown)
        self.assertIn("chain, 900 x 900", shown)
        self.assertIn("OpenCV's GaussianBlur x 3, 500 x 500", shown)
        self.assertNotIn("OpenCV's GaussianBlur x 3, 900 x 900", shown)

        _, shown = texts(self.path("bench-frames.svg"))
        # Each frame against its own scene's paint.
        for label in ("2.00 ms, 20.0 x the paint", "8.00 ms, 32.0 x the paint", "12.00 ms, 48.0 x the paint"):
            self.assertIn(label, shown)
        self.assertIn("a 60 Hz frame", shown)

        _, shown = texts(self.path("bench-notifications.svg"))
        for count in ("20", "80", "100", "1,000", "30,000"):
            self.assertIn(count, shown)
        self.assertIn("2 s, 4 x the cost at 20", shown)
        self.assertIn("600 s, 3,000 x the cost at 100", shown)
        self.assertIn("growing in proportion to the count", shown)

    def test_an_axis_spanning_less_than_a_decade_still_shows_numbers(self):
        draw_quietly({"notifications": {"churn": {50: 1.1, 200: 3.7}}}, self.folder)
        _, shown = texts(self.path("bench-notifications.svg"))
        for tick in ("2", "3"):
            self.assertIn(tick, shown)

    def test_the_same_figures_give_the_same_bytes_and_no_date(self):
        measured = {"bench_coreimage": COREIMAGE, "bench_render": RENDER, "notifications": NOTIFICATIONS}
        first, _ = draw_quietly(measured, self.folder)
        before = {path: read(path) for path in first}
        draw_quietly(measured, self.folder)
        for path, data in before.items():
            self.assertEqual(read(path), data, path)
            self.assertNotIn(b"dc:date", data)

    def test_a_plot_with_nothing_measured_stays_as_it_was(self):
        for name in ("bench-blur-radius.svg", "bench-notifications.svg"):
            with open(self.path(name), "w") as f:
                f.write("the last run's plot")
        # The host's scene only (the module's program not run), no chain rows,
        # a scenario kind with no counts.
        written, said = draw_quietly({"bench_render": seconds({"HostFrame": 1 * MS, "HostPaint": 0.2 * MS}),
                                      "bench_coreimage": seconds({"Memcpy/736": 0.04 * MS}),
                                      "notifications": {"churn": {}}}, self.folder)
        self.assertEqual(written, [self.path("bench-frames.svg")])
        _, shown = texts(self.path("bench-frames.svg"))
        self.assertIn("1.00 ms, 5.0 x the paint", shown)
        self.assertFalse(any("module" in text for text in shown))
        for name in ("bench-blur-radius.svg", "bench-notifications.svg"):
            self.assertEqual(read(self.path(name)), b"the last run's plot")
            self.assertIn(f"{name}, it stays as it was", said)

    def test_without_matplotlib_the_report_goes_on_without_plots(self):
        saved, plots.matplotlib = plots.matplotlib, None
        self.addCleanup(setattr, plots, "matplotlib", saved)
        written, said = draw_quietly({"bench_render": RENDER}, self.folder)
        self.assertEqual(written, [])
        self.assertEqual(os.listdir(self.folder), [])
        self.assertIn("python3-matplotlib", said)


if __name__ == "__main__":
    if not plots.available():
        print("matplotlib is not installed (Debian's python3-matplotlib); skipped")
        sys.exit(77)
    unittest.main()
