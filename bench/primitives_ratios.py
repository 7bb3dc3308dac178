#!/usr/bin/env python3
"""Runs primitives_bench, packed_bench or banded_bench once and prints time
ratios against the peers measured in the same run (median of the
repetitions), one table per frame size and call mode (hot, cold, paced; see
bench/call_modes.h).

    bench/primitives_ratios.py [path/to/bench] [repetitions] [min time s]

For each conversion and Tintwell level, "best peer" is the fastest peer a
processor of that level would run, over every peer the benchmark measured:
at avx512, every build at its full level (libyuv_clang, libyuv_1962 and simd
with their AVX-512 code); at avxvnni and below, as on a processor without
AVX-512, the same builds held to AVX2 (libyuv_clang_avx2, libyuv_1962_avx2,
simd_avx2) in their place. Debian's libyuv (built with GCC, no AVX-512 rows)
and OpenCV count at every level. libyuv_1962 and simd are there in builds
configured with TINTWELL_PEER_SOURCES (bench/peer_sources.cmake). Ratios
below 1.0 mean Tintwell is faster. /floor is the time of
moving the conversion's bytes alone (reads and ordinary stores, no
arithmetic, or memcpy for repacking): near 1.0 the conversion is as fast as
memory lets it be. "cv" is the larger coefficient of variation of the two
sides of /best across the repetitions: the noise of that ratio.

Pass extra benchmark flags through the BENCH_FLAGS environment variable, for
example BENCH_FLAGS=--benchmark_filter=/3840x2160/cold to run one table only.

banded_bench's four-thread rows of both banded exports (<export>x4/..., at
1920 x 1080 and 3840 x 2160, hot, cold, paced at 30 and 60 fps) print as
their own tables with BENCH_FLAGS=--benchmark_filter=x4/: the export's time
against libyuv in the same four bands on a spinning pool and on a sleeping
one and against the band converter on one thread, each with its CPU time
per call (cpu_us: every thread of the process, a pool's spinning between
calls included).
"""
import json
import os
import subprocess
import sys

bench = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench/primitives_bench"
reps = sys.argv[2] if len(sys.argv) > 2 else "9"
min_time = sys.argv[3] if len(sys.argv) > 3 else "0.1"
# Repetitions run interleaved in random order, so slow drifts of a shared
# machine spread over all benchmarks alike.
cmd = [bench, "--benchmark_format=json", "--benchmark_repetitions=" + reps,
       "--benchmark_min_time=" + min_time,
       "--benchmark_enable_random_interleaving=true",
       "--benchmark_report_aggregates_only=true"]
extra = os.environ.get("BENCH_FLAGS", "").split()
# banded_bench: the four-thread encode rows unless a filter is given.
if bench.endswith("banded_bench") and not any("filter" in f for f in extra):
    extra.append("--benchmark_filter=^Encode4")
cmd += extra
report = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)

# run_name is <conversion or peer>/<level or function>/<size>/<mode>[/...].
median, cv, cpu = {}, {}, {}
tables = []
for b in report["benchmarks"]:
    if b.get("error_occurred"):
        continue
    parts = b["run_name"].split("/")
    if len(parts) < 4:
        continue
    key = "/".join(parts[:4])
    if b.get("aggregate_name") == "median":
        median[key] = b["real_time"]  # microseconds
        if "cpu_us" in b:
            cpu[key] = b["cpu_us"]
    elif b.get("aggregate_name") == "cv":
        cv[key] = b["real_time"]
    else:
        continue
    table = "/".join(parts[2:4])
    if table not in tables:
        tables.append(table)

LEVELS = ["avx512", "avxvnni", "avx2", "sse4.1", "baseline"]
FULL_LEVELS = {"avx512", "tintwell"}  # tintwell: the export at its own level

# Per conversion: the peers of the same work (<peer>/<function> or
# <conversion>/<peer>) and the floor.
# "%s" stands for every libyuv build, "$s" for every Simd build.
ENCODE_LIMITED = ["%s/ARGBToI420", "$s/BgraToYuv420p", "opencv/BGRA2YUV_I420"]
ENCODE_FULL = ["%s/ARGBToJ420", "$s/BgraToYuv420pFull", "opencv/BGRA2YUV_I420"]
DECODE = ["%s/I420ToRGB24", "$s/Yuv420pToBgr", "opencv/YUV2BGR_I420"]
ROWS = [
    ("EncodeBT709", ENCODE_LIMITED, "stream/encode_bytes"),
    ("EncodeBT601", ENCODE_LIMITED, "stream/encode_bytes"),
    ("EncodeBT709Full", ENCODE_FULL, "stream/encode_bytes"),
    ("EncodeBT601Full", ENCODE_FULL, "stream/encode_bytes"),
    ("DecodeBT601ToBGR", DECODE, "stream/decode_bytes"),
    ("BGRToBGRA", ["BGRToBGRA/%s"], "memcpy/BGRA_frame"),
    ("BGRAToBGR", ["BGRAToBGR/%s"], "memcpy/BGR_frame"),
    ("Encode4", ["Encode4/%s", "Encode4/%s_framework", "Encode4/opencv4"],
     "Encode4/stream4"),
    ("Encode4Pool", ["Encode4/%s", "Encode4/opencv4"], "Encode4/stream4"),
]
LIBYUV_BUILDS = ["libyuv_clang", "libyuv_clang_avx2", "libyuv_debian",
                 "libyuv_debian_avx2", "libyuv_1962", "libyuv_1962_avx2"]
SIMD_BUILDS = ["simd", "simd_avx2"]
# Builds measured at their full level and held to AVX2: the full one runs
# only on an AVX-512 processor.
HELD_BUILDS = ["libyuv_clang", "libyuv_1962", "simd"]


def peer_runs_at(peer, level):
    """Whether a processor of Tintwell's `level` would run this peer."""
    # The build is the part of the name that names one (<build>/<function>
    # or Encode4/<build>[_framework]).
    build = None
    for part in peer.split("/"):
        base = part.replace("_framework", "")
        if base in LIBYUV_BUILDS + SIMD_BUILDS:
            build = base
    if build is None:
        return True
    held = build.endswith("_avx2")
    full_only = build in HELD_BUILDS
    if level in FULL_LEVELS:
        return not held
    return not full_only


def peers_of(patterns):
    names = []
    for pattern in patterns:
        if "%s" in pattern:
            names += [pattern % build for build in LIBYUV_BUILDS]
        elif "$s" in pattern:
            names += [pattern.replace("$s", build) for build in SIMD_BUILDS]
        else:
            names.append(pattern)
    return names


def ratio(ours, peer):
    if ours not in median or peer not in median:
        return "   -  "
    return "%6.2f" % (median[ours] / median[peer])


def column(peers, level, word):
    """The peer of this level whose name contains `word`, if measured."""
    for p in peers:
        if word in p and peer_runs_at(p, level):
            return p
    return None


print("one thread unless said, median of %s repetitions; time ratios (ours / peer)" % reps)
for table in tables:
    size, mode = table.split("/")
    lines = []
    for name, patterns, floor in ROWS:
        peers = [p for p in peers_of(patterns) if p + "/" + table in median]
        if not peers:
            continue
        for level in LEVELS + ["tintwell"]:
            ours = "%s/%s/%s" % (name, level, table)
            if ours not in median:
                continue
            eligible = [p for p in peers if peer_runs_at(p, level)]
            best = min(eligible, key=lambda p: median[p + "/" + table])
            best_key = best + "/" + table
            noise = max(cv.get(ours, 0), cv.get(best_key, 0))
            cells = []
            for word in ("libyuv_1962", "simd", "libyuv_clang", "libyuv_debian",
                         "opencv"):
                p = column(peers, level, word)
                cells.append(ratio(ours, p + "/" + table) if p else "   -  ")
            lines.append("%-17s %-8s %8.0f  %-30s %6s %8s %8s %8s %8s %8s %7s %5.1f%%" % (
                name, level, median[ours], best, ratio(ours, best_key),
                *cells, ratio(ours, floor + "/" + table), 100 * noise))
    if not lines:
        continue
    print()
    print("%s, %s" % (size, mode))
    print("%-17s %-8s %8s  %-30s %6s %8s %8s %8s %8s %8s %7s %6s" % (
        "conversion", "level", "time us", "best peer", "/best", "/1962",
        "/simd", "/clang", "/debian", "/opencv", "/floor", "cv"))
    for line in lines:
        print(line)
    for key in sorted(k for k in median if k.endswith("/" + table)):
        who = key.split("/")
        if who[1] in LEVELS or who[1] == "tintwell":
            continue
        print("  %-40s %9.1f us" % ("/".join(who[:2]), median[key]))


# The four-thread tables of both banded exports: <export>x4/<who>/<size>/<mode>.
def four_thread_tables():
    exports = []
    for key in median:
        name = key.split("/")[0]
        if name.endswith("x4") and name not in exports:
            exports.append(name)
    if not exports:
        return
    print()
    print("four threads: ratio of the banded export's time to each; cpu us per call")
    print("%-16s %-10s %-8s %9s %7s %8s %7s %8s %7s %8s %7s" % (
        "export", "size", "mode", "time us", "cpu us", "/spin", "cpu us",
        "/sleep", "cpu us", "/1thread", "cpu us"))
    mode_order = ["hot", "cold", "paced", "paced60"]
    in_order = sorted(tables, key=lambda t: (
        [int(n) for n in t.split("/")[0].split("x") if n.isdigit()],
        mode_order.index(t.split("/")[1]) if t.split("/")[1] in mode_order
        else len(mode_order)))
    for export in sorted(exports):
        for table in in_order:
            ours = "%s/tintwell/%s" % (export, table)
            if ours not in median:
                continue
            cells = []
            for suffix in ("_spin", "_sleep", "_1thread"):
                peer = None
                for key in median:
                    who = key.split("/")
                    if (who[0] == export and who[1].endswith(suffix) and
                            "/".join(who[2:4]) == table):
                        peer = key
                if peer is None:
                    cells += ["   -  ", "    -  "]
                else:
                    cells += ["%6.2f" % (median[ours] / median[peer]),
                              "%7.0f" % cpu.get(peer, 0)]
            size, mode = table.split("/")
            print("%-16s %-10s %-8s %9.1f %7.0f %8s %7s %8s %7s %8s %7s" % (
                export, size, mode, median[ours], cpu.get(ours, 0), *cells))


four_thread_tables()