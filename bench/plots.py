"""Draws docs/PERFORMANCE.md's plots from the figures bench/report.py has
just measured, as SVG files beside the doc (docs/images/bench-*.svg):

- bench-blur-radius.svg: the artwork chain's cost against its radius, for
  every BlurChain/SIZE/RADIUS row, beside OpenCV's three blurs where the
  run has them;
- bench-notifications.svg: the simulator's cost against the number of
  notifications a scenario posts, one line per kind of scenario, with a
  guide for what growing in proportion would cost;
- bench-frames.svg: the cost of a lock-screen frame per scene beside
  cairo's painting of the same pixels and the 60 Hz budget.

`draw(measured, folder)` takes what report.py gathered:

    {"bench_coreimage": {run name: {"seconds": ...}, ...},
     "bench_render": {run name: {"seconds": ...}, ...},
     "notifications": {scenario kind: {notification count: seconds}}}

Any of the three may be missing (a program not built, a table not run):
that plot is left as it was. The same figures give the same bytes: the
SVG's ids come from a fixed salt and it carries no date."""

import itertools
import math
import os
import re
import sys

try:
    import matplotlib
    matplotlib.use("svg")
    from matplotlib.figure import Figure
    from matplotlib.ticker import FixedLocator, NullLocator, FuncFormatter
except ImportError:  # report.py still writes its tables
    matplotlib = None

STYLE = {
    "svg.hashsalt": "quorvel-bench",
    "svg.fonttype": "none",  # text stays text: smaller files, diffs that read
    "font.family": "DejaVu Sans",
    "font.size": 9,
    "axes.spines.top": False,
    "axes.spines.right": False,
    "axes.grid": True,
    "grid.color": "#dddddd",
    "grid.linewidth": 0.6,
}
# One colour per artwork size, per scenario kind, per bar: the order they appear in.
COLOURS = ["#1f5fa8", "#c8501e", "#3c8c3c", "#7a4aa0", "#a0802a"]
MILLISECOND = 1e-3
# Behind a value written over the lines, so that it stays legible.
LABEL_BOX = {"boxstyle": "square,pad=0.1", "facecolor": "white", "edgecolor": "none", "alpha": 0.85}

# bench_render's scenes: (label, frame row, paint row). The paint row is
# cairo painting that scene's finished frame, the least a frame costs.
RENDER_SCENES = [
    ("host alone,\n1 notification, still", "HostFrame", "HostPaint"),
    ("module, 3 notifications,\nmusic, still", "ModuleFrame", "ModulePaint"),
    ("module, 3 notifications,\nmusic, artwork panning", "ModuleFramePanning", "ModulePaint"),
]


def available():
    return matplotlib is not None


def colours():
    return itertools.cycle(COLOURS)


def rows_by_size(results, name):
    """{size: [(radius, seconds), ...]} for the rows NAME/SIZE/RADIUS, sorted."""
    found = {}
    for run, figures in results.items():
        match = re.fullmatch(rf"{name}/(\d+)/(\d+)", run)
        if match:
            found.setdefault(int(match[1]), []).append((int(match[2]), figures["seconds"]))
    return {size: sorted(points) for size, points in sorted(found.items())}


def times_text(ratio):
    return f"{ratio:,.0f}" if ratio >= 100 else f"{ratio:.3g}"


def plain_log_axis(axis, unit=1.0):
    """Ticks of a log axis as plain numbers in UNIT. An axis spanning less
    than two decades also labels some ticks between the powers of ten (at 2
    and 5 times one; also 3 and 7 under a decade), so that it shows more
    than one number; those next to a power of ten would crowd it."""
    def minor(value, _):
        low, high = sorted(axis.get_view_interval())
        if low <= 0 or high / low >= 100:
            return ""
        mantissa = round(value / 10 ** math.floor(math.log10(value) + 1e-9))
        return f"{value / unit:g}" if mantissa in ((2, 3, 5, 7) if high / low < 10 else (2, 5)) else ""
    axis.set_major_formatter(FuncFormatter(lambda value, _: f"{value / unit:g}"))
    axis.set_minor_formatter(FuncFormatter(minor))


def legend_below(ax, columns=2):
    """Under the axes, where it hides no line, whatever the figures."""
    ax.legend(frameon=False, fontsize=8, loc="upper center", bbox_to_anchor=(0.5, -0.16), ncol=columns)


def blur_radius_figure(coreimage):
    chain = rows_by_size(coreimage, "BlurChain")
    if not chain:
        return None
    opencv = rows_by_size(coreimage, "OpenCVThreeBlurs")
    figure = Figure(figsize=(7, 4.4))
    ax = figure.add_subplot()
    radii = set()
    for colour, (size, points) in zip(colours(), chain.items()):
        xs, ys = zip(*points)
        radii.update(xs)
        ax.plot(xs, ys, marker="o", color=colour, label=f"chain, {size} x {size}")
        if size in opencv:
            cx, cy = zip(*opencv[size])
            radii.update(cx)
            ax.plot(cx, cy, marker="s", linestyle="--", color=colour, alpha=0.7,
                    label=f"OpenCV's GaussianBlur x 3, {size} x {size}")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.xaxis.set_major_locator(FixedLocator(sorted(radii)))
    ax.xaxis.set_major_formatter(FuncFormatter(lambda value, _: f"{value:g}"))
    ax.xaxis.set_minor_locator(NullLocator())
    plain_log_axis(ax.yaxis, MILLISECOND)
    ax.set_xlabel("blur radius (points)")
    ax.set_ylabel("time (ms, log scale)")
    ax.set_title("The artwork's blur chain against its radius (median CPU time, one core)")
    legend_below(ax)
    return figure


def notifications_figure(notifications):
    series = {kind: sorted(costs.items()) for kind, costs in notifications.items() if costs}
    if not series:
        return None
    figure = Figure(figsize=(7, 4.4))
    ax = figure.add_subplot()
    counts = set()
    guide_drawn = False
    for colour, (kind, points) in zip(colours(), series.items()):
        xs, ys = zip(*points)
        counts.update(xs)
        ax.plot(xs, ys, marker="o", color=colour, label=kind)
        ax.annotate(f"{ys[0]:.3g} s", points[0], textcoords="offset points", xytext=(6, -10), fontsize=7.5,
                    color=colour, bbox=LABEL_BOX)
        for x, y in points[1:]:
            ax.annotate(f"{y:.3g} s, {times_text(y / ys[0])} x the cost at {xs[0]:,}", (x, y), textcoords="offset points",
                        xytext=(-6, 4), ha="right", fontsize=7.5, color=colour, bbox=LABEL_BOX)
        if len(points) > 1:
            # What the scenario would cost were each notification as dear as
            # those of its smallest run.
            ax.plot([xs[0], xs[-1]], [ys[0], ys[0] * xs[-1] / xs[0]], linestyle=":", color=colour, alpha=0.6,
                    label=None if guide_drawn else "growing in proportion to the count")
            guide_drawn = True
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.margins(y=0.12)  # the values written below and above the points stay off the axes
    ax.xaxis.set_major_locator(FixedLocator(sorted(counts)))
    ax.xaxis.set_major_formatter(FuncFormatter(lambda value, _: f"{value:,.0f}"))
    ax.xaxis.set_minor_locator(NullLocator())
    plain_log_axis(ax.yaxis)
    ax.set_xlabel("notifications posted in the scenario (log scale)")
    ax.set_ylabel("CPU time of the run (s, log scale)")
    ax.set_title("quorvel-sim run against the number of notifications (median, one core)")
    legend_below(ax)
    return figure


def frames_figure(render):
    scenes = [scene for scene in RENDER_SCENES if scene[1] in render and scene[2] in render]
    if not scenes:
        return None
    figure = Figure(figsize=(7, 0.9 + 0.8 * len(scenes)))
    ax = figure.add_subplot()
    height = 0.36
    positions = range(len(scenes))
    frames = [render[frame]["seconds"] for _, frame, _ in scenes]
    paints = [render[paint]["seconds"] for _, _, paint in scenes]
    ax.barh([p - height / 2 for p in positions], frames, height, color=COLOURS[0], label="the frame")
    ax.barh([p + height / 2 for p in positions], paints, height, color=COLOURS[1], label="cairo painting its pixels")
    for position, frame, paint in zip(positions, frames, paints):
        ax.annotate(f"{frame / MILLISECOND:.2f} ms, {frame / paint:.1f} x the paint", (frame, position - height / 2),
                    textcoords="offset points", xytext=(4, 0), va="center", fontsize=7.5)
    budget = 1 / 60
    ax.axvline(budget, color="#888888", linestyle="--", linewidth=1, label="a 60 Hz frame")
    ax.set_yticks(list(positions), [label for label, _, _ in scenes])
    ax.invert_yaxis()
    ax.set_xscale("log")
    ax.set_xlim(min(paints) / 2, max(frames + [budget]) * 2)
    plain_log_axis(ax.xaxis, MILLISECOND)
    ax.grid(axis="y", visible=False)
    ax.set_axisbelow(True)
    ax.set_xlabel("time (ms, log scale)")
    ax.set_title("A 750 x 1334 lock-screen frame per scene (median CPU time, one core)")
    legend_below(ax, columns=3)
    return figure


PLOTS = [("bench-blur-radius.svg", "bench_coreimage", blur_radius_figure),
         ("bench-notifications.svg", "notifications", notifications_figure),
         ("bench-frames.svg", "bench_render", frames_figure)]


def save(figure, path):
    figure.tight_layout()
    temporary = path + ".part"
    figure.savefig(temporary, format="svg", metadata={"Date": None})
    os.replace(temporary, path)


def draw(measured, folder):
    """Writes every plot whose figures were measured; returns the paths written."""
    if not available():
        print("bench: matplotlib is not installed (Debian's python3-matplotlib), the plots stay as they were",
              file=sys.stderr)
        return []
    os.makedirs(folder, exist_ok=True)
    written = []
    with matplotlib.rc_context(STYLE):
        for file_name, source, make in PLOTS:
            figure = make(measured[source]) if measured.get(source) else None
            if figure is None:
                print(f"bench: nothing measured for {file_name}, it stays as it was", file=sys.stderr)
                continue
            path = os.path.join(folder, file_name)
            save(figure, path)
            written.append(path)
    return written
