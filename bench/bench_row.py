#!/usr/bin/env python3
"""scripts/bench: the arrangement's goals from one run of bench/row_bench in which the benchmarks
are interleaved at random, as medians of 9 repetitions, on texts of values from -1000 to 1000
(the same ratio on other texts follows; see bench/row_bench.cpp):
 - RunArrangement at 1,000,000 cells against the parse-and-format floor (goal: at most 0.9x;
   both read the same 32 MB of input strings and write and free 32 MB of result strings, some
   20 of the floor's 45-50 ms here, so 0.8x would need the command's own work at two thirds
   of the floor's; it is about three quarters, and the ratio moves by 0.05 from run to run);
 - its growth from 100,000 to 1,000,000 cells against the floor's own growth (goal: at most
   1.05x).
Both on memory the allocator has already touched; the same ratio on fresh memory follows for
comparison. "faults" is the minor page faults per run (see bench/row_bench.cpp).
  bench_row.py BUILD_DIR"""

import csv
import io
import re
import subprocess
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench_row.py BUILD_DIR")
    done = subprocess.run([f"{sys.argv[1]}/bench/row_bench", "--benchmark_repetitions=9",
                           "--benchmark_enable_random_interleaving=true",
                           "--benchmark_report_aggregates_only=true",
                           "--benchmark_format=csv"],
                          capture_output=True, text=True, check=True)
    # The CSV starts at its header line; Google Benchmark may print its context before it.
    text = done.stdout[done.stdout.index("name,"):]
    cpu, faults = {}, {}
    rows = []
    for row in csv.DictReader(io.StringIO(text)):
        if not row["name"].endswith("_median"):
            continue
        name = re.sub(r"/iterations:\d+", "", row["name"][:-len("_median")])
        cpu[name], faults[name] = float(row["cpu_time"]), row["faults"]
        rows.append(f"{name:<40} {cpu[name]:9.3f} {row['time_unit']} {faults[name]:>12}")
    print(f"{'median of 9':<40} {'CPU':>12} {'faults/run':>12}")
    print("\n".join(sorted(rows)))

    def ratio(a, b):
        return cpu[a] / cpu[b]

    def pair(a, b):
        return f"{float(faults[a]):.0f} / {float(faults[b]):.0f}"

    run, floor = "BM_RunArrangement/", "BM_ParseFormatFloor/"
    fresh_run, fresh_floor = "BM_RunArrangementFreshMemory/", "BM_ParseFormatFloorFreshMemory/"
    print()
    print("RunArrangement against the floor, memory already touched "
          "(faults per run: command / floor):")
    print(f"  at 1,000,000 cells: {ratio(run + '1000000', floor + '1000000'):.2f}x "
          f"(goal <= 0.9x; faults {pair(run + '1000000', floor + '1000000')})")
    run_growth = ratio(run + "1000000", run + "100000")
    floor_growth = ratio(floor + "1000000", floor + "100000")
    print(f"  growth from 100,000 to 1,000,000 cells: {run_growth:.2f}x against the floor's "
          f"{floor_growth:.2f}x: {run_growth / floor_growth:.3f}x (goal <= 1.05x; faults "
          f"{pair(run + '100000', floor + '100000')} at 100,000)")
    print("The same at 1,000,000 cells on other texts:")
    for label, kind in (('as "random" writes them (-50..49)', "Random"),
                        ("the whole 32-bit range, every length", "Wide")):
        a = f"BM_OtherTexts/RunArrangement{kind}/1000000"
        b = f"BM_OtherTexts/ParseFormatFloor{kind}/1000000"
        print(f"  {label}: {ratio(a, b):.2f}x (faults {pair(a, b)})")
    print("The same on fresh memory, for comparison:")
    for n, label in (("100000", "100,000"), ("1000000", "1,000,000")):
        print(f"  at {label} cells: {ratio(fresh_run + n, fresh_floor + n):.2f}x "
              f"(faults {pair(fresh_run + n, fresh_floor + n)})")


if __name__ == "__main__":
    main()
