#!/usr/bin/env python3
"""Runs primitives_bench once and prints time ratios against the peers
measured in the same run (median of the repetitions).

    bench/primitives_ratios.py [path/to/primitives_bench] [repetitions]

Ratios below 1.0 mean Tintwell is faster. Pass extra benchmark flags through
the BENCH_FLAGS environment variable (for example a --benchmark_filter).
"""
import json
import os
import subprocess
import sys

bench = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench/primitives_bench"
reps = sys.argv[2] if len(sys.argv) > 2 else "10"
# Repetitions run interleaved in random order, so slow drifts of a shared
# machine spread over all benchmarks alike.
cmd = [bench, "--benchmark_format=json", "--benchmark_repetitions=" + reps,
       "--benchmark_enable_random_interleaving=true",
       "--benchmark_report_aggregates_only=true"] + os.environ.get("BENCH_FLAGS", "").split()
report = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)

median = {}
for b in report["benchmarks"]:
    if b.get("aggregate_name") == "median" and not b.get("error_occurred"):
        median[b["run_name"]] = b["real_time"]  # microseconds


def ratio(ours, peer):
    if ours not in median or peer not in median:
        return "   -  "
    return "%6.2f" % (median[ours] / median[peer])


levels = ["avx2", "sse41", "baseline"]
rows = [
    ("EncodeBT709", "libyuv/ARGBToI420", "memcpy/BGRA_frame"),
    ("EncodeBT601", "libyuv/ARGBToI420", "memcpy/BGRA_frame"),
    ("EncodeBT709Full", "libyuv/ARGBToJ420", "memcpy/BGRA_frame"),
    ("EncodeBT601Full", "libyuv/ARGBToJ420", "memcpy/BGRA_frame"),
    ("DecodeBT601ToBGR", "libyuv/I420ToRGB24", "memcpy/BGR_frame"),
]
opencv = {"DecodeBT601ToBGR": "opencv/YUV2BGR_I420"}

print("1918x1078, one thread, median of %s repetitions; time ratios (ours / peer)" % reps)
print("%-17s %-6s %9s %8s %8s %8s %8s" %
      ("conversion", "level", "time us", "/libyuv", "/opencv", "/memcpy", "/base"))
for name, peer, copy in rows:
    for level in levels:
        ours = name + "/" + level
        if ours not in median:
            continue
        print("%-17s %-6s %9.0f %8s %8s %8s %8s" % (
            name, level, median[ours], ratio(ours, peer),
            ratio(ours, opencv.get(name, "opencv/BGRA2YUV_I420")),
            ratio(ours, copy), ratio(ours, name + "/baseline")))
print()
for peer in ["libyuv/ARGBToI420", "libyuv/ARGBToJ420", "libyuv/I420ToRGB24",
             "opencv/BGRA2YUV_I420", "opencv/YUV2BGR_I420", "memcpy/BGRA_frame",
             "memcpy/BGR_frame"]:
    if peer in median:
        print("%-22s %9.0f us" % (peer, median[peer]))
