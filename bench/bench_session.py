#!/usr/bin/env python3
"""scripts/bench session [BUILD_DIR...]: a real session on a private desktop with openbox. A row
of 1,000,000 values from -50..49 offered on the clipboard by an owner that serves it as desktop
programs do (bench/clipboard_owner), Ctrl+V, clicks on "выполнить", the paste again, "random",
each sent from outside with xdotool (bench/session_drive.py). Per step: the CPU time of the
process, all threads, and its minor page faults, against the parse-and-format floor over the same
texts, warm (repeated in one process) and cold (once in a fresh process). Each BUILD_DIR is a
build tree with app/signrow; with several, they run interleaved and print side by side.
SESSION_RUNS (default 7) runs of each; medians. Goals: every step at most 1.0x the warm floor,
the first paste 2.5x.
  bench_session.py TOOLS_BUILD_DIR BUILD_DIR..."""

import os
import subprocess
import sys

from bench_desktop import desktop, fail, load_average, median, realtime_prefix

N = 1_000_000
GROUPS = [("first paste", ["paste1"]), ("repeat paste", ["paste2", "paste3", "paste4"]),
          ("first выполнить", ["run1"]), ("second выполнить", ["run2"]),
          ("later выполнить", ["run3", "run4", "run5", "run6"]),
          ("first random", ["random1"]), ("later random", ["random2", "random3", "random4"]),
          ("выполнить after random", ["run_after_random"])]


def main():
    if len(sys.argv) < 3:
        fail("usage: bench_session.py TOOLS_BUILD_DIR BUILD_DIR...")
    tools, builds = sys.argv[1], sys.argv[2:]
    runs = os.environ.get("SESSION_RUNS", "7")
    if not runs.isdigit() or int(runs) < 1:
        fail(f"SESSION_RUNS must be a number of runs, not '{runs}'")
    runs = int(runs)
    for build in builds:
        if not os.access(f"{build}/app/signrow", os.X_OK):
            fail(f"there is no {build}/app/signrow")
    owner, floor = f"{tools}/bench/clipboard_owner", f"{tools}/bench/session_floor"
    if not os.access(owner, os.X_OK):
        fail(f"{owner} was not built (is libxcb1-dev installed?)")
    drive = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session_drive.py")

    prefix, priority = realtime_prefix()
    session = desktop("bench-session", prefix, window_manager=True)
    samples, warm, cold = {}, [], []

    def run(argv):
        done = subprocess.run(prefix + argv, env=session.env, capture_output=True, text=True)
        if done.returncode != 0:
            fail(f"{' '.join(argv)} failed:\n{done.stderr}")
        return done.stdout

    try:
        row = session.path("row.txt")
        run([floor, "text", str(N), row])
        load_start = load_average()
        for round_ in range(1, runs + 1):
            for k in range(len(builds)):
                # The order turns round each time, so that no build always runs first.
                i = k if round_ % 2 else len(builds) - 1 - k
                for line in run([drive, f"{builds[i]}/app/signrow", owner, row]).splitlines():
                    step, ms, faults = line.split()
                    samples.setdefault((i, step), []).append((float(ms), int(faults)))
            ms, faults = run([floor, "warm", str(N), "5"]).split()
            warm.append((float(ms), int(faults)))
            ms, faults = run([floor, "cold", str(N)]).split()
            cold.append((float(ms), int(faults)))
        load_end = load_average()
    finally:
        session.stop()

    warm_ms, warm_faults = median(s[0] for s in warm), median(s[1] for s in warm)
    cold_ms, cold_faults = median(s[0] for s in cold), median(s[1] for s in cold)
    print(f"session at 1,000,000 values, medians of {runs} interleaved runs, at {priority}; "
          f"load average {load_start} before, {load_end} after")
    print(f"floor (from_chars + to_chars over the same texts): warm {warm_ms:.1f} ms "
          f"{warm_faults:.0f} pf, cold {cold_ms:.1f} ms {cold_faults:.0f} pf "
          f"({cold_ms / warm_ms:.2f}x warm)")
    width = 32
    print(f"{'CPU ms (x warm floor) faults':<24}" +
          "".join(f" | {b[-width:]:>{width}}" for b in builds))
    for label, steps in GROUPS:
        cells = []
        for i in range(len(builds)):
            pooled = [s for step in steps for s in samples.get((i, step), [])]
            ms, faults = median(s[0] for s in pooled), median(s[1] for s in pooled)
            cells.append(f"{ms:8.1f} ({ms / warm_ms:5.2f}x) {faults:7.0f} pf")
        print(f"{label:<24}" + "".join(f" | {c:>{width}}" for c in cells))
    print("goals: every step at most 1.0x the warm floor, the first paste at most 2.5x")


if __name__ == "__main__":
    main()
