#!/usr/bin/env python3
"""Runs every benchmark program pinned to one core and writes the tables of
docs/PERFORMANCE.md (the blocks between <!-- bench:NAME --> and
<!-- /bench:NAME -->; the prose around them is left alone).

    ./dev bench                          (builds Release, then runs this)
    bench/report.py --build build-release [--core 5] [--repetitions 5]

Every figure is the median of the repetitions of one program run, CPU time
(the machine is shared, so wall time also counts waiting for the core);
ratios are taken between rows of that same run."""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import tempfile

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
INTERLEAVED = ("--benchmark_enable_random_interleaving=true",)


def run_interleaved_rounds(program, core, repetitions):
    """Each benchmark's CPU time in every repetition, in seconds, in repetition order."""
    out = subprocess.run(["taskset", "-c", str(core), program, "--benchmark_format=json",
                          f"--benchmark_repetitions={repetitions}", *INTERLEAVED],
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
    t = results["BM_LockScreenFrame"]["seconds"]
    return ["| case | time | against a 60 Hz frame (16.7 ms) |", "|---|---|---|",
            f"| one 750 x 1334 lock screen frame, no module loaded | {fmt_time(t)} | {t / (1 / 60):.2f} |"]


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
    return lines


def labels_table(results):
    lines = ["| pattern | one full refresh | ICU alone | refresh / ICU (target at most 20) |", "|---|---|---|---|"]
    for index, pattern in enumerate(("h:mm", "EEEE, MMMM d")):
        refresh, icu = results[f"BM_LabelRefresh/{index}"]["seconds"], results[f"BM_IcuFormat/{index}"]["seconds"]
        lines.append(f"| `{pattern}` | {fmt_time(refresh)} | {fmt_time(icu)} | {refresh / icu:.1f} |")
    return lines


def long_scenario(cycles):
    lines = ["load"]
    for i in range(cycles):
        lines += [f'notify Messages "Ada" "Message {i}"', "advance 0.25", f'play "Song {i}" "The Harbour Lines"',
                  "advance 0.5", f"set kQVLCellBackgroundAlpha 0.{i % 9 + 1}", "tap shuffle", "pause", "advance 0.25",
                  "battery 0.5 charging", "clear", "unlock", "lock", "advance 0.5"]
    return lines


def simulator_table(sim, core, repetitions):
    rows = ["| scenario | commands | time | commands a second | peak memory (max RSS) |", "|---|---|---|---|---|"]
    with tempfile.TemporaryDirectory() as work:
        for cycles in (50, 200):
            lines = long_scenario(cycles)
            path = os.path.join(work, f"long-{cycles}.scn")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            runs = []
            for _ in range(max(1, min(repetitions, 3))):
                child = subprocess.Popen(["taskset", "-c", str(core), sim, "run", path, "--out", work],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                start = datetime.datetime.now()
                _, status, usage = os.wait4(child.pid, 0)
                if status != 0:
                    sys.exit(f"bench: the simulator failed on {path}")
                runs.append((usage.ru_utime + usage.ru_stime, usage.ru_maxrss, datetime.datetime.now() - start))
            runs.sort()
            seconds, peak, _ = runs[len(runs) // 2]
            rows.append(f"| {cycles} rounds of notify, play, a setting, shuffle, pause, battery, clear, unlock, lock "
                        f"and advances | {len(lines)} | {seconds:.2f} s | {len(lines) / seconds:.0f} | {peak / 1024:.0f} MB |")
    return rows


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
    args = parser.parse_args()
    bin_dir = os.path.join(args.build, "bin")
    text = open(args.doc).read()
    text = replace_block(text, "machine", [machine(args.core)])
    # Each program: its block, its binary, the table it makes, how it runs
    # and the flags the table's command shows.
    aggregated = ("--benchmark_report_aggregates_only=true",)
    programs = [("dispatch", "bench_dispatch", dispatch_table, run_interleaved_rounds, INTERLEAVED),
                ("render", "bench_render", render_table, run_benchmark, aggregated),
                ("coreimage", "bench_coreimage", coreimage_tables, run_benchmark, aggregated),
                ("labels", "bench_labels", labels_table, run_benchmark, aggregated)]
    for name, program, table, run, flags in programs:
        path = os.path.join(bin_dir, program)
        if not os.path.exists(path):
            print(f"bench: {program} is not built here, its table stays as it was", file=sys.stderr)
            continue
        print(f"bench: running {program}", file=sys.stderr)
        command = (f"taskset -c {args.core} {os.path.relpath(path, ROOT)} --benchmark_repetitions={args.repetitions} "
                   + " ".join(flags))
        lines = table(run(path, args.core, args.repetitions))
        text = replace_block(text, name, [f"Measured with `{command}` (medians of CPU time):", ""] + lines)
    sim = os.path.join(bin_dir, "quorvel-sim")
    if os.path.exists(sim):
        print("bench: playing the long scenarios", file=sys.stderr)
        text = replace_block(text, "simulator", ["Measured with `bench/report.py` (it writes the scenarios; `quorvel-sim run` "
                                                  f"pinned to core {args.core}, CPU time and peak memory of the process, "
                                                  "the median of three runs):", ""] + simulator_table(sim, args.core, args.repetitions))
    with open(args.doc, "w") as f:
        f.write(text)
    print(f"bench: wrote {os.path.relpath(args.doc, ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
