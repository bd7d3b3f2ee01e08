#!/usr/bin/env python3
"""scripts/bench session [BUILD_DIR...]: a real session on a private desktop with openbox. A row
of values from -50..49 is put on the clipboard by each kind of owner in turn: one that offers many
text targets as a desktop toolkit does (bench/clipboard_owner), xclip, which offers UTF8_STRING
only as terminals and scripts do, and wl-copy on weston, a Wayland compositor nested in the X
screen. Then Ctrl+V, "выполнить", the paste again, "random", each sent from outside with xdotool
(bench/session_drive.py). Per step: the CPU time of the process, all threads, and its minor page
faults, against the parse-and-format floor over the same texts, warm (repeated in one process),
and the process's peak memory per column. Each BUILD_DIR is a build tree with app/signrow; with
several, they run interleaved and print side by side. SESSION_RUNS (default 5) runs of each;
medians. SESSION_SIZES (default "1000000 10000000") and SESSION_OWNERS (default
"toolkit xclip wl-copy") choose what runs.
Goals: the first paste at most 2.0x the warm floor from every owner on X11 and 2.5x on Wayland;
the first "выполнить" and "random" at most 1.0x, later runs 0.8x; at 10,000,000 values every
ratio within 10% of its ratio at 1,000,000; at most 20 bytes per column at the peak of the first
paste (then two runs add the output's values and the storage it keeps for the next run; the
whole session's peak adds the undo steps of the later pastes and of "random").
  bench_session.py TOOLS_BUILD_DIR BUILD_DIR..."""

import os
import re
import subprocess
import sys

from bench_desktop import desktop, fail, load_average, median, realtime_prefix, wait_for

GROUPS = [("first paste", ["paste1"]), ("repeat paste", ["paste2", "paste3", "paste4"]),
          ("first выполнить", ["run1"]), ("second выполнить", ["run2"]),
          ("later выполнить", ["run3", "run4", "run5", "run6"]),
          ("first random", ["random1"]), ("later random", ["random2", "random3", "random4"]),
          ("выполнить after random", ["run_after_random"])]
OWNERS = ("toolkit", "xclip", "wl-copy")
WAYLAND_SOCKET = "wayland-bench-session"


def start_weston(session):
    """Weston in a window of the X screen; keys typed there reach its focused client."""
    session.env["WAYLAND_DISPLAY"] = WAYLAND_SOCKET
    session.start("weston", ["weston", "--backend=x11-backend.so", "--use-pixman",
                             "--width=1024", "--height=768", "--socket=" + WAYLAND_SOCKET,
                             "--idle-time=0"])
    wait_for("weston's socket", lambda: os.path.exists(session.path("run", WAYLAND_SOCKET)),
             timeout=60)
    return wait_for("weston's window", lambda: re.search(
        r"x11 output \d+x\d+, window id (\d+)", session.log("weston")), timeout=60).group(1)


def main():
    if len(sys.argv) < 3:
        fail("usage: bench_session.py TOOLS_BUILD_DIR BUILD_DIR...")
    tools, builds = sys.argv[1], sys.argv[2:]
    runs = os.environ.get("SESSION_RUNS", "5")
    if not runs.isdigit() or int(runs) < 1:
        fail(f"SESSION_RUNS must be a number of runs, not '{runs}'")
    runs = int(runs)
    sizes = os.environ.get("SESSION_SIZES", "1000000 10000000").split()
    if not sizes or not all(s.isdigit() and int(s) > 0 for s in sizes):
        fail("SESSION_SIZES must be numbers of values")
    sizes = [int(s) for s in sizes]
    owners = os.environ.get("SESSION_OWNERS", " ".join(OWNERS)).split()
    if not owners or any(o not in OWNERS for o in owners):
        fail(f"SESSION_OWNERS must be among {' '.join(OWNERS)}")
    for build in builds:
        if not os.access(f"{build}/app/signrow", os.X_OK):
            fail(f"there is no {build}/app/signrow")
    floor = f"{tools}/bench/session_floor"
    if "toolkit" in owners and not os.access(f"{tools}/bench/clipboard_owner", os.X_OK):
        fail(f"{tools}/bench/clipboard_owner was not built (is libxcb1-dev installed?)")
    drive = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session_drive.py")

    prefix, priority = realtime_prefix()
    session = desktop("bench-session", prefix, window_manager=True)
    samples, warm = {}, {}

    def run(argv):
        done = subprocess.run(prefix + argv, env=session.env, capture_output=True, text=True)
        if done.returncode != 0:
            fail(f"{' '.join(argv)} failed:\n{done.stderr}")
        return done.stdout

    try:
        weston_window = start_weston(session) if "wl-copy" in owners else None
        rows = {}
        for n in sizes:
            rows[n] = session.path(f"row-{n}.txt")
            run([floor, "text", str(n), rows[n]])
        load_start = load_average()
        for round_ in range(1, runs + 1):
            for n in sizes:
                for owner in owners:
                    for k in range(len(builds)):
                        # The order turns round each time, so that no build always runs first.
                        i = k if round_ % 2 else len(builds) - 1 - k
                        if owner == "wl-copy":
                            session.xdotool("windowfocus", "--sync", weston_window)
                        out = run([drive, f"{builds[i]}/app/signrow", owner, tools, rows[n]])
                        for line in out.splitlines():
                            step, *figures = line.split()
                            samples.setdefault((n, owner, i, step), []).append(
                                tuple(float(f) for f in figures))
                ms, faults = run([floor, "warm", str(n), "5"]).split()
                warm.setdefault(n, []).append((float(ms), int(faults)))
        load_end = load_average()
    finally:
        session.stop()

    print(f"session, medians of {runs} interleaved runs, at {priority}; "
          f"load average {load_start} before, {load_end} after")
    width = 30
    for n in sizes:
        warm_ms = median(s[0] for s in warm[n])
        warm_faults = median(s[1] for s in warm[n])
        print(f"\n{n:,} values; floor (from_chars + to_chars over the same texts, warm): "
              f"{warm_ms:.1f} ms {warm_faults:.0f} pf")
        for owner in owners:
            print(f"{'owner ' + owner:<24}" + "".join(f" | {b[-width:]:>{width}}" for b in builds))
            for label, steps in GROUPS:
                cells = []
                for i in range(len(builds)):
                    pooled = [s for step in steps for s in samples.get((n, owner, i, step), [])]
                    ms, faults = median(s[0] for s in pooled), median(s[1] for s in pooled)
                    cells.append(f"{ms:7.1f} ({ms / warm_ms:5.2f}x) {faults:7.0f} pf")
                print(f"  {label:<22}" + "".join(f" | {c:>{width}}" for c in cells))
            for label, step in (("peak, first paste", "peak_paste"),
                                ("peak, paste and 2 runs", "peak_first"),
                                ("peak, whole session", "peak")):
                cells = [f"{median(s[0] for s in samples[(n, owner, i, step)]) / n:.1f} B/column"
                         for i in range(len(builds))]
                print(f"  {label:<22}" + "".join(f" | {c:>{width}}" for c in cells))
    print("\ngoals: first paste at most 2.0x from every owner on X11, 2.5x on Wayland; first "
          "выполнить and random at most 1.0x, later выполнить 0.8x; at 10,000,000 every ratio "
          "within 10% of its ratio at 1,000,000; at most 20 bytes per column at the peak of the "
          "first paste")


if __name__ == "__main__":
    main()
