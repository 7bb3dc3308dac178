// libyuv as linked into the library (by default built from source with
// clang, with its AVX-512 rows) against the system's shared libyuv (Debian's,
// built with GCC), loaded here with dlopen since both define the same names.
// Each libyuv function the library or the benchmarks call, and the 4:2:0 to
// BGRA decode as the library makes it: one call below the banding threshold
// and four row bands on OpenCV's framework at the threshold, the banded one
// also through the export itself. Frames random; called hot and cold (see
// call_modes.h). Names: <build>/<function>/<size>/<mode>, where build is
// "linked" or "system"; the linked build's origin is printed in the context.
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <cstdint>
#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <random>
#include <string>
#include <vector>

#include "call_modes.h"
#include "libyuv_peers.h"
#include "tintwell.h"

namespace {

using tintwell_bench::CallMode;
using tintwell_bench::RunCalls;
using tintwell_bench::Span;

using tintwell_bench::Libyuv;

struct Frames {
  Frames(int w, int h)
      : width(w),
        height(h),
        y(size_t(w) * h),
        u(size_t(w / 2) * (h / 2)),
        v(u.size()),
        bgra(size_t(w) * h * 4),
        bgr(size_t(w) * h * 3) {
    std::mt19937 rng(w + h);
    for (auto* plane : {&y, &u, &v, &bgra, &bgr}) {
      for (uint8_t& b : *plane) b = static_cast<uint8_t>(rng() >> 24);
    }
  }
  int width, height;
  std::vector<uint8_t> y, u, v, bgra, bgr;
  std::vector<Span> Planar() const {
    return {{y.data(), y.size()}, {u.data(), u.size()}, {v.data(), v.size()}};
  }
  std::vector<Span> With(const std::vector<uint8_t>& packed) const {
    std::vector<Span> spans = Planar();
    spans.push_back({packed.data(), packed.size()});
    return spans;
  }
};

constexpr int kBelowWidth = 1918, kBelowHeight = 1078;
constexpr int kBandedWidth = 1920, kBandedHeight = 1080;
constexpr double kBands = 4;  // 1080 rows: four bands of even height

void Count(benchmark::State& state, const Frames& f) {
  state.SetItemsProcessed(state.iterations() * int64_t{f.width} * f.height);
}

enum class Function {
  kI420ToARGBMatrix,
  kI420ToRGB24,
  kARGBToI420,
  kARGBToJ420,
  kRGB24ToARGB,
  kARGBToRGB24,
};
const char* Name(Function fn) {
  switch (fn) {
    case Function::kI420ToARGBMatrix:
      return "I420ToARGBMatrix_BT601";
    case Function::kI420ToRGB24:
      return "I420ToRGB24";
    case Function::kARGBToI420:
      return "ARGBToI420";
    case Function::kARGBToJ420:
      return "ARGBToJ420";
    case Function::kRGB24ToARGB:
      return "RGB24ToARGB";
    case Function::kARGBToRGB24:
      return "ARGBToRGB24";
  }
  return "?";
}

// `rows` rows from `first` of frame `f` through `fn` of `lib`.
void CallRows(const Libyuv& lib, Function fn, Frames& f, int first, int rows) {
  const int w = f.width, cw = w / 2;
  uint8_t* y = f.y.data() + size_t(first) * w;
  uint8_t* u = f.u.data() + size_t(first / 2) * cw;
  uint8_t* v = f.v.data() + size_t(first / 2) * cw;
  uint8_t* bgra = f.bgra.data() + size_t(first) * w * 4;
  uint8_t* bgr = f.bgr.data() + size_t(first) * w * 3;
  switch (fn) {
    case Function::kI420ToARGBMatrix:
      lib.i420_to_argb_matrix(y, w, u, cw, v, cw, bgra, w * 4, lib.bt601, w,
                              rows);
      break;
    case Function::kI420ToRGB24:
      lib.i420_to_rgb24(y, w, u, cw, v, cw, bgr, w * 3, w, rows);
      break;
    case Function::kARGBToI420:
      lib.argb_to_i420(bgra, w * 4, y, w, u, cw, v, cw, w, rows);
      break;
    case Function::kARGBToJ420:
      lib.argb_to_j420(bgra, w * 4, y, w, u, cw, v, cw, w, rows);
      break;
    case Function::kRGB24ToARGB:
      lib.rgb24_to_argb(bgr, w * 3, bgra, w * 4, w, rows);
      break;
    case Function::kARGBToRGB24:
      lib.argb_to_rgb24(bgra, w * 4, bgr, w * 3, w, rows);
      break;
  }
}

std::vector<Span> SpansOf(const Frames& f, Function fn) {
  switch (fn) {
    case Function::kI420ToRGB24:
    case Function::kRGB24ToARGB:
    case Function::kARGBToRGB24:
      if (fn == Function::kI420ToRGB24) return f.With(f.bgr);
      return {{f.bgra.data(), f.bgra.size()}, {f.bgr.data(), f.bgr.size()}};
    default:
      return f.With(f.bgra);
  }
}

void BM_Whole(benchmark::State& state, const Libyuv* lib, Function fn,
              CallMode mode) {
  cv::setNumThreads(1);
  static Frames f(kBelowWidth, kBelowHeight);
  RunCalls(state, mode, SpansOf(f, fn),
           [&] { CallRows(*lib, fn, f, 0, f.height); });
  Count(state, f);
  cv::setNumThreads(-1);
}

// Four bands on OpenCV's framework, as the library's banded decode runs.
void BM_Banded(benchmark::State& state, const Libyuv* lib, CallMode mode) {
  static Frames f(kBandedWidth, kBandedHeight);
  const int band = f.height / static_cast<int>(kBands);
  RunCalls(state, mode, SpansOf(f, Function::kI420ToARGBMatrix), [&] {
    cv::parallel_for_(
        cv::Range(0, static_cast<int>(kBands)),
        [&](const cv::Range& r) {
          for (int b = r.start; b < r.end; ++b) {
            CallRows(*lib, Function::kI420ToARGBMatrix, f, b * band, band);
          }
        },
        kBands);
  });
  Count(state, f);
}

// The export, BT.601, below the threshold (one call) or at it (banded).
void BM_Export(benchmark::State& state, bool banded, CallMode mode) {
  static Frames below(kBelowWidth, kBelowHeight);
  static Frames at(kBandedWidth, kBandedHeight);
  Frames& f = banded ? at : below;
  const int cw = f.width / 2;
  RunCalls(state, mode, SpansOf(f, Function::kI420ToARGBMatrix), [&] {
    benchmark::DoNotOptimize(YUV420ToBGRA(f.bgra.data(), f.width, f.height,
                                          f.y.data(), f.width, f.u.data(), cw,
                                          f.v.data(), cw, 2));
  });
  Count(state, f);
}

int RegisterAll() {
  const Libyuv* system = tintwell_bench::SystemLibyuv();
  const bool have_system = system != nullptr;
  benchmark::AddCustomContext("libyuv_linked", TINTWELL_LIBYUV_LINKED);
  benchmark::AddCustomContext(
      "libyuv_system", have_system ? TINTWELL_SYSTEM_LIBYUV_PATH_TEXT
                                   : "not loaded (linked is the system's, "
                                     "or none installed)");
  struct Build {
    const char* name;
    const Libyuv* lib;
  };
  std::vector<Build> builds = {{"linked", &tintwell_bench::LinkedLibyuv()}};
  if (have_system) builds.push_back({"system", system});
  for (const CallMode mode : {CallMode::kHot, CallMode::kCold}) {
    const std::string mode_name = tintwell_bench::CallModeName(mode);
    const std::string below = "/1918x1078/" + mode_name;
    const std::string at = "/1920x1080/" + mode_name;
    for (const Build& b : builds) {
      for (Function fn : {Function::kI420ToARGBMatrix, Function::kI420ToRGB24,
                          Function::kARGBToI420, Function::kARGBToJ420,
                          Function::kRGB24ToARGB, Function::kARGBToRGB24}) {
        tintwell_bench::RegisterInMode(
            std::string(b.name) + "/" + Name(fn) + below, mode, BM_Whole, b.lib,
            fn, mode);
      }
      tintwell_bench::RegisterInMode(
          std::string(b.name) + "/I420ToARGBMatrix_BT601_4bands" + at, mode,
          BM_Banded, b.lib, mode);
    }
    tintwell_bench::RegisterInMode("linked/YUV420ToBGRA_export" + below, mode,
                                   BM_Export, false, mode);
    tintwell_bench::RegisterInMode("linked/YUV420ToBGRA_export_banded" + at,
                                   mode, BM_Export, true, mode);
  }
  return 0;
}
const int kRegistered = RegisterAll();

}  // namespace
