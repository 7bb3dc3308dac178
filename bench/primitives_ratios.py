#!/usr/bin/env python3
"""Runs primitives_bench once and prints time ratios against the peers
measured in the same run (median of the repetitions), one table per frame
size and call mode (hot, cold, paced; see bench/call_modes.h).

    bench/primitives_ratios.py [path/to/primitives_bench] [repetitions]

Ratios below 1.0 mean Tintwell is faster. /stream is the time of moving the
conversion's bytes alone (reads and ordinary stores, no arithmetic): near
1.0 the conversion is as fast as memory lets it be. Pass extra benchmark flags through
the BENCH_FLAGS environment variable, for example
BENCH_FLAGS=--benchmark_filter=/3840x2160/cold to run one table only.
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

# run_name is <conversion>/<level or peer>/<size>/<mode>[/manual_time].
median = {}
tables = []
for b in report["benchmarks"]:
    if b.get("aggregate_name") != "median" or b.get("error_occurred"):
        continue
    parts = b["run_name"].split("/")
    key = "/".join(parts[:4])
    median[key] = b["real_time"]  # microseconds
    table = "/".join(parts[2:4])
    if table not in tables:
        tables.append(table)


def ratio(ours, peer):
    if ours not in median or peer not in median:
        return "   -  "
    return "%6.2f" % (median[ours] / median[peer])


levels = ["avx512", "avxvnni", "avx2", "sse4.1", "baseline"]
rows = [
    ("EncodeBT709", "libyuv/ARGBToI420", "opencv/BGRA2YUV_I420", "stream/encode_bytes"),
    ("EncodeBT601", "libyuv/ARGBToI420", "opencv/BGRA2YUV_I420", "stream/encode_bytes"),
    ("EncodeBT709Full", "libyuv/ARGBToJ420", "opencv/BGRA2YUV_I420", "stream/encode_bytes"),
    ("EncodeBT601Full", "libyuv/ARGBToJ420", "opencv/BGRA2YUV_I420", "stream/encode_bytes"),
    ("DecodeBT601ToBGR", "libyuv/I420ToRGB24", "opencv/YUV2BGR_I420", "stream/decode_bytes"),
]
peers = ["libyuv/ARGBToI420", "libyuv/ARGBToJ420", "libyuv/I420ToRGB24",
         "opencv/BGRA2YUV_I420", "opencv/YUV2BGR_I420", "stream/encode_bytes",
         "stream/decode_bytes", "memcpy/BGRA_frame", "memcpy/BGR_frame"]

print("one thread, median of %s repetitions; time ratios (ours / peer)" % reps)
for table in tables:
    size, mode = table.split("/")
    print()
    print("%s, %s" % (size, mode))
    print("%-17s %-8s %9s %8s %8s %8s %8s" %
          ("conversion", "level", "time us", "/libyuv", "/opencv", "/stream", "/base"))
    for name, libyuv, opencv, copy in rows:
        for level in levels:
            ours = "%s/%s/%s" % (name, level, table)
            if ours not in median:
                continue
            print("%-17s %-8s %9.0f %8s %8s %8s %8s" % (
                name, level, median[ours],
                ratio(ours, libyuv + "/" + table), ratio(ours, opencv + "/" + table),
                ratio(ours, copy + "/" + table),
                ratio(ours, "%s/baseline/%s" % (name, table))))
    for peer in peers:
        key = peer + "/" + table
        if key in median:
            print("%-26s %9.0f us" % (peer, median[key]))
