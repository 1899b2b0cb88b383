#!/usr/bin/env python3
"""Runs every benchmark program pinned to one core and writes the tables of
docs/PERFORMANCE.md (the blocks between <!-- bench:NAME --> and
<!-- /bench:NAME -->; the prose around them is left alone).

    ./dev bench                          (builds Release, then runs this)
    bench/report.py --build build-release [--core 5] [--repetitions 5] [--only TABLE ...]

Every figure is the median of the repetitions of one program run, CPU time
(the machine is shared, so wall time also counts waiting for the core);
ratios are taken between rows of that same run. bench/plots.py then draws
the plots beside the tables (docs/images/bench-*.svg) from the same figures."""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import tempfile

import plots

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_benchmark(program, core, repetitions, extra=()):
    out = subprocess.run(["taskset", "-c", str(core), program, "--benchmark_format=json",
                          f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                          *extra], check=True, capture_output=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
            medians[b["run_name"]] = {"seconds": b["cpu_time"] * scale, "bytes": b.get("bytes_per_second")}
    return medians


def run_rounds(program, core, repetitions):
    """Each repetition's CPU time, per benchmark, the repetitions of all the
    program's benchmarks interleaved at random: repetition i of each is
    round i, and a ratio is taken within each round."""
    out = subprocess.run(["taskset", "-c", str(core), program, "--benchmark_format=json",
                          f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true"],
                         check=True, capture_output=True, text=True).stdout
    rounds = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
            rounds.setdefault(b["run_name"], []).append(b["cpu_time"] * scale)
    return rounds


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def spread(ratios):
    return f"{min(ratios):.1f} / {median(ratios):.1f} / {max(ratios):.1f}"


def fmt_time(seconds):
    if seconds >= 1:
        return f"{seconds:.3g} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.3g} ms"
    if seconds >= 1e-6:
        return f"{seconds * 1e6:.3g} µs"
    return f"{seconds * 1e9:.3g} ns"


def machine(core):
    model = "unknown processor"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True, text=True).stdout.strip()
    load = open("/proc/loadavg").read().split()[0] if os.path.exists("/proc/loadavg") else "?"
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    return (f"{model}, {os.cpu_count()} logical cores, {platform.system()} {platform.release()}; {compiler}; "
            f"pinned to core {core}; load average {load} at the start (the machine is shared); "
            f"commit {commit}; {when}.")


# Every repetition of every row run in one shuffled order, so that no row's
# state depends on which benchmark ran before it. A row's i-th repetition is
# then set against the i-th of its reference: rounds of pairs, each pair
# measured in the same run.
def dispatch_table(rounds):
    virtual = rounds["BM_VirtualCall/0"]
    rows = [("direct call (not inlined)", "BM_DirectCall", ""),
            ("C++ virtual call (not inlined)", "BM_VirtualCall/0", ""),
            ("cached `send` at a site that only ever sees one class", "BM_CachedSend", "1.5"),
            ("the same, the message constant having met one other class first", "BM_CachedSendAfterOtherClasses/1", "1.5"),
            ("the same, three other classes first (the site's fourth record)", "BM_CachedSendAfterOtherClasses/3", "1.5"),
            ("the same, after the site's method was replaced (hooked after first use)",
             "BM_CachedSendAfterMethodChange", "1.5"),
            ("`send` at a site that sees two classes in turn", "BM_PolymorphicSend", ""),
            ("`send` at a site that sees eight classes in turn (more than its records)", "BM_MegamorphicSend", ""),
            ("`send` to nil", "BM_NilSend", ""),
            ("`send` to a replaced method that calls its saved slot", "BM_HookedSendCallingSlot", "3"),
            ("the same, the slot following an inherited method", "BM_HookedSendCallingInheritedSlot", "")]
    lines = [f"{len(virtual)} rounds, shuffled; against a virtual call: min / median / max of the rounds' ratios "
             "(each row's i-th repetition over the virtual call's i-th). The virtual call's own repetitions ran from "
             f"{fmt_time(min(virtual))} to {fmt_time(max(virtual))}.", "",
             "| case | time | against a virtual call | target |", "|---|---|---|---|"]
    for label, name, target in rows:
        ratios = sorted(t / v for t, v in zip(rounds[name], virtual))
        spread = f"{ratios[0]:.2f} / {median(ratios):.2f} / {ratios[-1]:.2f}"
        lines.append(f"| {label} | {fmt_time(median(rounds[name]))} | {spread} | {target and 'at most ' + target} |")
    return lines


def render_table(results):
    host, host_paint = results["HostFrame"]["seconds"], results["HostPaint"]["seconds"]
    module, panning, module_paint, preview = (results[n]["seconds"] for n in
                                              ("ModuleFrame", "ModuleFramePanning", "ModulePaint", "PreviewFramePanning"))
    return ["| 750 x 1334 lock screen frame | time | against a 60 Hz frame (16.7 ms) | cairo painting the frame | frame / paint (target) |",
            "|---|---|---|---|---|",
            f"| host alone, 1 notification, still | {fmt_time(host)} | {host / (1 / 60):.2f} | {fmt_time(host_paint)} "
            f"| {host / host_paint:.1f} (at most 10) |",
            f"| module, 3 notifications, music, still | {fmt_time(module)} | {module / (1 / 60):.2f} | {fmt_time(module_paint)} "
            f"| {module / module_paint:.1f} (at most 20) |",
            f"| the same, the artwork panning | {fmt_time(panning)} | {panning / (1 / 60):.2f} | {fmt_time(module_paint)} "
            f"| {panning / module_paint:.1f} |",
            "", "| live preview, module, 3 notifications, the artwork panning | time a frame | frames a second on one core "
            "| one core at 29 frames a second (target at most 50 %) |", "|---|---|---|---|",
            f"| frame drawn and written as PNG (fast) | {fmt_time(preview)} | {1 / preview:.0f} | {29 * preview * 100:.0f} % |"]


def coreimage_tables(results):
    bandwidth = results["MemoryBandwidth"]["bytes"]
    have_opencv = any(name.startswith("OpenCVThreeBlurs") for name in results)
    targets = {10: 0.1, 20: 0.05, 40: 0.02}
    lines = [f"Memory bandwidth, a 64 MB copy (bytes read plus bytes written): {bandwidth / 1e9:.1f} GB/s.", "",
             "| artwork | radius | chain | memcpy of the artwork | chain / memcpy (target at most 10) "
             "| floor: 8 bytes a pixel at the bandwidth | chain / floor |"
             + (" OpenCV x 3 | chain / OpenCV (target) |" if have_opencv else ""),
             "|---|---|---|---|---|---|---|" + ("---|---|" if have_opencv else "")]
    for size in (736, 1334):
        copy = results[f"Memcpy/{size}"]["seconds"]
        floor = 8 * size * size / bandwidth
        for radius in (10, 20, 40):
            chain = results[f"BlurChain/{size}/{radius}"]["seconds"]
            row = (f"| {size} x {size} | {radius} | {fmt_time(chain)} | {fmt_time(copy)} | {chain / copy:.1f} "
                   f"| {fmt_time(floor)} | {chain / floor:.1f} |")
            if have_opencv:
                cv = results[f"OpenCVThreeBlurs/{size}/{radius}"]["seconds"]
                row += f" {fmt_time(cv)} | {chain / cv:.3f} ({targets[radius]}) |"
            lines.append(row)
    if not have_opencv:
        lines += ["", "OpenCV is not installed here, so the OpenCV comparison was not built."]
    lines += ["", "| artwork | chain at radius 2 | at radius 3 | at radius 10 | radius 2 / radius 10 (target at most 1.2) "
              "| radius 3 / radius 10 (target at most 1.2) |", "|---|---|---|---|---|---|"]
    for size in (736, 1334):
        r2, r3, r10 = (results[f"BlurChain/{size}/{r}"]["seconds"] for r in (2, 3, 10))
        lines.append(f"| {size} x {size} | {fmt_time(r2)} | {fmt_time(r3)} | {fmt_time(r10)} | {r2 / r10:.2f} | {r3 / r10:.2f} |")
    lines += ["", "| bitmap | sigma | one CIGaussianBlur |" + (" OpenCV's GaussianBlur | ours / OpenCV (target at most 1) |"
                                                              if have_opencv else ""),
              "|---|---|---|" + ("---|---|" if have_opencv else "")]
    for size in (736, 1334):
        for sigma in (2, 3, 4):
            ours = results[f"OneBlur/{size}/{sigma}"]["seconds"]
            row = f"| {size} x {size} | {sigma} | {fmt_time(ours)} |"
            if have_opencv:
                cv = results[f"OpenCVOneBlur/{size}/{sigma}"]["seconds"]
                row += f" {fmt_time(cv)} | {ours / cv:.1f} |"
            lines.append(row)
    path = results["BackgroundPath/736"]["seconds"]
    lines += ["", "| from published 736 x 736 artwork to its background | time | against a 60 Hz frame (16.7 ms) |"
              + (" against OpenCV x 3 at radius 20 (target at most 0.05) |" if have_opencv else ""),
              "|---|---|---|" + ("---|" if have_opencv else ""),
              f"| decode, compare, scale, dominant colour, blur chain | {fmt_time(path)} | {path / (1 / 60):.2f} |"
              + (f" {path / results['OpenCVThreeBlurs/736/20']['seconds']:.3f} |" if have_opencv else "")]
    lines += ["", "| artwork | `dominantColor` | memcpy | dominantColor / memcpy throughput (target at least 0.5) |",
              "|---|---|---|---|"]
    for size in (736, 1334):
        d, m = results[f"DominantColor/{size}"], results[f"Memcpy/{size}"]
        lines.append(f"| {size} x {size} | {d['bytes'] / 1e9:.1f} GB/s | {m['bytes'] / 1e9:.1f} GB/s "
                     f"| {d['bytes'] / m['bytes']:.2f} |")
    lines += ["", "| artwork scaled to a height | ours | OpenCV's INTER_AREA |" + (" ours / OpenCV (target at most 1.5 for a half) |"
                                                                             if have_opencv else ""),
              "|---|---|---|" + ("---|" if have_opencv else "")]
    for source, height in ((1334, 667), (1200, 736)):
        ours = results[f"ScaleToHeight/{source}/{height}"]["seconds"]
        row = f"| {source} to {height} | {fmt_time(ours)} |"
        if have_opencv:
            cv = results[f"OpenCVAreaResize/{source}/{height}"]["seconds"]
            row += f" {fmt_time(cv)} | {ours / cv:.2f} |"
        else:
            row += " not built |"
        lines.append(row)
    return lines


def labels_table(rounds):
    lines = ["| pattern | one full refresh with its deferred work | ICU alone "
             "| refresh / ICU, min / median / max of the rounds (target at most 10) |", "|---|---|---|---|"]
    for index, pattern in enumerate(("h:mm", "EEEE, MMMM d")):
        refresh, icu = rounds[f"BM_LabelRefresh/{index}"], rounds[f"BM_IcuFormat/{index}"]
        ratios = [r / i for r, i in zip(refresh, icu)]
        lines.append(f"| `{pattern}` | {fmt_time(median(refresh))} | {fmt_time(median(icu))} | {spread(ratios)} |")
    return lines


def frames_table(program, core, repetitions):
    """The preview's frame formats side by side: every repetition of every
    format interleaved in one run, min, median and max of each."""
    out = subprocess.run(["taskset", "-c", str(core), program, "--benchmark_format=json",
                          f"--benchmark_repetitions={max(repetitions, 5)}", "--benchmark_enable_random_interleaving=true"],
                         check=True, capture_output=True, text=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        entry = runs.setdefault(b["run_name"], {"label": b.get("label", ""), "seconds": [], "bytes": b.get("bytes", 0)})
        entry["seconds"].append(b["cpu_time"] * scale)
    median = lambda values: sorted(values)[len(values) // 2]
    png = median(runs["BM_EncodeFrame/0"]["seconds"])
    lines = ["| format | time: min / median / max | size | median against PNG | within 5 ms and 100 KB (the target) |",
             "|---|---|---|---|---|"]
    for name in sorted(runs):
        entry = runs[name]
        times = entry["seconds"]
        within = max(times) <= 5e-3 and entry["bytes"] <= 100_000
        lines.append(f"| {entry['label']} | {fmt_time(min(times))} / {fmt_time(median(times))} / {fmt_time(max(times))} "
                     f"| {entry['bytes'] / 1000:.1f} KB | {median(times) / png:.2f} | {'yes' if within else 'no'} |")
    return lines


def long_scenario(cycles):
    lines = ["load"]
    for i in range(cycles):
        lines += [f'notify Messages "Ada" "Message {i}"', "advance 0.25", f'play "Song {i}" "The Harbour Lines"',
                  "advance 0.5", f"set kQVLCellBackgroundAlpha 0.{i % 9 + 1}", "tap shuffle", "pause", "advance 0.25",
                  "battery 0.5 charging", "clear", "unlock", "lock", "advance 0.5"]
    return lines


def notifications_scenario(count):
    lines = ["load"]
    for i in range(count):
        lines += [f'notify Messages "Ada" "Message {i}"', "advance 0.1"]
    return lines


def play(sim, core, path, out):
    """CPU time and peak memory of one `quorvel-sim run`."""
    child = subprocess.Popen(["taskset", "-c", str(core), sim, "run", path, "--out", out],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"bench: the simulator failed on {path}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def scaling_table(sim, core, repetitions):
    """The cost of a scenario against the number of its notifications: the
    two runs of each round follow each other, the rounds alternate which
    goes first. The table's rows, and each count's median CPU time."""
    counts = (1000, 10000)
    with tempfile.TemporaryDirectory() as work:
        paths = {}
        for count in counts:
            paths[count] = os.path.join(work, f"notifications-{count}.scn")
            with open(paths[count], "w") as f:
                f.write("\n".join(notifications_scenario(count)) + "\n")
        times = {count: [] for count in counts}
        for round_ in range(repetitions):
            for count in (counts if round_ % 2 == 0 else counts[::-1]):
                times[count].append(play(sim, core, paths[count], work)[0])
    small, large = times[counts[0]], times[counts[1]]
    ratios = [b / a for a, b in zip(small, large)]
    rows = ["| scenario | 1,000 notifications | 10,000 notifications | 10,000 / 1,000, min / median / max "
            "(target at most 12) |", "|---|---|---|---|",
            f"| `notify` then `advance 0.1`, repeated | {median(small):.2f} s | {median(large):.2f} s | {spread(ratios)} |"]
    return rows, {count: median(runs) for count, runs in times.items()}


def simulator_table(sim, core, repetitions):
    """The table's rows, and the CPU time of each scenario by the number of
    notifications it posts (one a round)."""
    costs = {}
    rows = ["| scenario | commands | time | commands a second | peak memory (max RSS) |", "|---|---|---|---|---|"]
    with tempfile.TemporaryDirectory() as work:
        for cycles in (50, 200):
            lines = long_scenario(cycles)
            path = os.path.join(work, f"long-{cycles}.scn")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            runs = sorted(play(sim, core, path, work) for _ in range(max(1, min(repetitions, 3))))
            seconds, peak = runs[len(runs) // 2]
            rows.append(f"| {cycles} rounds of notify, play, a setting, shuffle, pause, battery, clear, unlock, lock "
                        f"and advances | {len(lines)} | {seconds:.2f} s | {len(lines) / seconds:.0f} | {peak / 1024:.0f} MB |")
            costs[cycles] = seconds
    return rows, costs


TABLES = ["dispatch", "render", "coreimage", "labels", "simulator", "scaling"]


def replace_block(text, name, lines):
    block = f"<!-- bench:{name} -->\n" + "\n".join(lines) + f"\n<!-- /bench:{name} -->"
    pattern = re.compile(rf"<!-- bench:{name} -->.*?<!-- /bench:{name} -->", re.S)
    if not pattern.search(text):
        sys.exit(f"bench: docs/PERFORMANCE.md has no block for {name}")
    return pattern.sub(lambda _: block, text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build-release"))
    parser.add_argument("--core", type=int, default=5)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--doc", default=os.path.join(ROOT, "docs", "PERFORMANCE.md"))
    parser.add_argument("--only", nargs="+", choices=TABLES, default=TABLES,
                        help="measure these tables only; the others stay as they were")
    args = parser.parse_args()
    bin_dir = os.path.join(args.build, "bin")
    measured = {}  # what the plots are drawn from: each program's results, the scenarios' costs
    text = open(args.doc).read()
    text = replace_block(text, "machine", [machine(args.core)])
    programs = [("dispatch", "bench_dispatch", dispatch_table, True), ("render", "bench_render", render_table, False),
                ("coreimage", "bench_coreimage", coreimage_tables, False), ("labels", "bench_labels", labels_table, True)]
    for name, program, table, in_rounds in programs:
        if name not in args.only:
            continue
        path = os.path.join(bin_dir, program)
        if not os.path.exists(path):
            print(f"bench: {program} is not built here, its table stays as it was", file=sys.stderr)
            continue
        print(f"bench: running {program}", file=sys.stderr)
        if in_rounds:
            command = (f"taskset -c {args.core} {os.path.relpath(path, ROOT)} --benchmark_repetitions={args.repetitions} "
                       "--benchmark_enable_random_interleaving=true")
            lines = table(run_rounds(path, args.core, args.repetitions))
            text = replace_block(text, name, [f"Measured with `{command}` (CPU time; each repetition a round, "
                                              "the rounds of all benchmarks interleaved at random; times are medians):", ""] + lines)
            continue
        command = (f"taskset -c {args.core} {os.path.relpath(path, ROOT)} --benchmark_repetitions={args.repetitions} "
                   "--benchmark_report_aggregates_only=true")
        results = run_benchmark(path, args.core, args.repetitions)
        # bench_render boots one scene a process: the host alone, or with "module" the module's.
        if program == "bench_render":
            results.update(run_benchmark(path, args.core, args.repetitions, ["module"]))
            command = f"{command}`, and again with `{command} module"
        measured[program] = results
        lines = table(results)
        text = replace_block(text, name, [f"Measured with `{command}` (medians of CPU time):", ""] + lines)
    frames = os.path.join(bin_dir, "bench_serve")
    if os.path.exists(frames):
        print("bench: running bench_serve", file=sys.stderr)
        text = replace_block(text, "frames", [f"Measured with `taskset -c {args.core} {os.path.relpath(frames, ROOT)} "
                                              "--benchmark_enable_random_interleaving=true` (CPU time of each "
                                              "repetition, the formats' repetitions interleaved):", ""]
                             + frames_table(frames, args.core, args.repetitions))
    else:
        print("bench: bench_serve is not built here, its table stays as it was", file=sys.stderr)
    sim = os.path.join(bin_dir, "quorvel-sim")
    if not os.path.exists(sim):
        print("bench: quorvel-sim is not built here, its tables stay as they were", file=sys.stderr)
    if os.path.exists(sim) and "simulator" in args.only:
        print("bench: playing the long scenarios", file=sys.stderr)
        rows, costs = simulator_table(sim, args.core, args.repetitions)
        measured.setdefault("notifications", {})["rounds of notify, play, ..., clear, lock (one shown at a time)"] = costs
        text = replace_block(text, "simulator", ["Measured with `bench/report.py` (it writes the scenarios; `quorvel-sim run` "
                                                  f"pinned to core {args.core}, CPU time and peak memory of the process, "
                                                  "the median of three runs):", ""] + rows)
    if os.path.exists(sim) and "scaling" in args.only:
        print("bench: playing the notification scenarios", file=sys.stderr)
        rows, costs = scaling_table(sim, args.core, args.repetitions)
        measured.setdefault("notifications", {})["notify then advance 0.1, every one kept"] = costs
        text = replace_block(text, "scaling", ["Measured with `bench/report.py` (it writes the scenarios; `quorvel-sim run` "
                                                f"pinned to core {args.core}, CPU time of the whole process, start and end "
                                                f"included; {args.repetitions} rounds, each running both scenarios, "
                                                "the rounds alternating which goes first):", ""] + rows)
    with open(args.doc, "w") as f:
        f.write(text)
    print(f"bench: wrote {os.path.relpath(args.doc, ROOT)}", file=sys.stderr)
    for path in plots.draw(measured, os.path.join(os.path.dirname(args.doc), "images")):
        print(f"bench: drew {os.path.relpath(path, ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
