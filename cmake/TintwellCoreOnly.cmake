# A build of the portable core alone, for targets where OpenCV and libyuv
# are not at hand (the MinGW-w64 cross build). The library then has the
# three packed-pixel exports; whatever needs the 4:2:0 exports, the banded
# path or the BGRA decoder stays out, and configuring says what that is.
set(TINTWELL_BUILD_TOOLS OFF)
set(TINTWELL_BUILD_BENCHMARKS OFF)
set(TINTWELL_BUILD_FUZZERS OFF)
message(STATUS "Tintwell core only (no OpenCV, no libyuv); left out:")
foreach(part
    "the exports YUV420ToBGR, YUV420ToBGRA and BGRAToYUV420"
    "the banded path (OpenCV) and the BGRA decoder (libyuv)"
    "tintwell-snap, the benchmarks and the fuzz targets")
  message(STATUS "  ${part}")
endforeach()
