# A build of the portable core alone, for targets where OpenCV and libyuv
# are not at hand (cross builds without them: the aarch64 and mingw-core
# presets). The library then has the packed-pixel exports alone; whatever
# needs the 4:2:0 exports, the banded path or the BGRA decoder stays out,
# and configuring says what that is. Given Google Benchmark's sources
# (TINTWELL_BENCHMARK_SOURCE_DIR), the primitives benchmark is built too,
# without its peers.
set(TINTWELL_BUILD_TOOLS OFF)
set(TINTWELL_BENCHMARK_SOURCE_DIR "" CACHE PATH
  "Google Benchmark sources, built with the project in core-only builds")
if(TINTWELL_BENCHMARK_SOURCE_DIR)
  set(TINTWELL_BUILD_BENCHMARKS ON)
  set(TINTWELL_LEFT_OUT_BENCHMARKS "the other benchmarks and the peers")
else()
  set(TINTWELL_BUILD_BENCHMARKS OFF)
  set(TINTWELL_LEFT_OUT_BENCHMARKS "the benchmarks")
endif()
set(TINTWELL_BUILD_FUZZERS OFF)
message(STATUS "Tintwell core only (no OpenCV, no libyuv); left out:")
list(JOIN TINTWELL_YUV_EXPORTS ", " left_out_exports)
foreach(part
    "the exports ${left_out_exports}"
    "the banded path (OpenCV) and the BGRA decoder (libyuv)"
    "tintwell-snap, ${TINTWELL_LEFT_OUT_BENCHMARKS} and the fuzz targets")
  message(STATUS "  ${part}")
endforeach()
