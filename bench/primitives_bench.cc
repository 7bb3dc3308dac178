// Single-thread speed of the decoder and the four encoders at every level
// this processor runs, against libyuv, OpenCV and memcpy of the same bytes,
// on one 1918 x 1078 frame of random content. bench/primitives_ratios.py
// runs this and prints the time ratios.
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <cstdint>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "interface/primitives.h"
#include "primitives/dispatch.h"

namespace tintwell {
namespace {

constexpr int32_t kWidth = 1918;
constexpr int32_t kHeight = 1078;
constexpr int32_t kChromaWidth = kWidth / 2;
constexpr int32_t kChromaHeight = kHeight / 2;

struct Frames {
  std::vector<uint8_t> bgra, bgr, y, u, v;
  Frames()
      : bgra(size_t{4} * kWidth * kHeight),
        bgr(size_t{3} * kWidth * kHeight),
        y(size_t{1} * kWidth * kHeight),
        u(size_t{1} * kChromaWidth * kChromaHeight),
        v(size_t{1} * kChromaWidth * kChromaHeight) {
    std::mt19937 rng(1);
    for (auto* plane : {&bgra, &y, &u, &v}) {
      for (uint8_t& b : *plane) b = static_cast<uint8_t>(rng());
    }
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

// Encoder output planes, apart from the shared inputs.
struct Planes {
  std::vector<uint8_t> y, u, v;
  Planes()
      : y(size_t{1} * kWidth * kHeight),
        u(size_t{1} * kChromaWidth * kChromaHeight),
        v(size_t{1} * kChromaWidth * kChromaHeight) {}
};

void SetPixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

// Forces a level for the benchmark's duration; skips levels the processor
// cannot run.
bool UseLevel(benchmark::State& state, ProcessorLevel level) {
  if (!testing::ForceProcessorLevel(level)) {
    state.SkipWithError("level not supported on this processor");
    return false;
  }
  return true;
}

using Encoder = PrimitiveStatus (*)(const uint8_t*, int32_t, uint8_t* const[3],
                                    const int32_t[3], ImageSize);

void BM_Encode(benchmark::State& state, Encoder encode, ProcessorLevel level) {
  if (!UseLevel(state, level)) return;
  const Frames& in = Shared();
  Planes out;
  uint8_t* dst[3] = {out.y.data(), out.u.data(), out.v.data()};
  const int32_t strides[3] = {kWidth, kChromaWidth, kChromaWidth};
  for (auto _ : state) {
    encode(in.bgra.data(), 4 * kWidth, dst, strides,
           ImageSize{kWidth, kHeight});
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

void BM_Decode(benchmark::State& state, ProcessorLevel level) {
  if (!UseLevel(state, level)) return;
  Frames& f = Shared();
  const uint8_t* src[3] = {f.y.data(), f.u.data(), f.v.data()};
  const int32_t strides[3] = {kWidth, kChromaWidth, kChromaWidth};
  std::vector<uint8_t> bgr(f.bgr.size());
  for (auto _ : state) {
    DecodeBT601ToBGR(src, strides, bgr.data(), 3 * kWidth,
                     ImageSize{kWidth, kHeight});
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

using LibyuvEncoder = int (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int,
                              uint8_t*, int, int, int);

void BM_LibyuvEncode(benchmark::State& state, LibyuvEncoder encode) {
  const Frames& in = Shared();
  Planes out;
  for (auto _ : state) {
    encode(in.bgra.data(), 4 * kWidth, out.y.data(), kWidth, out.u.data(),
           kChromaWidth, out.v.data(), kChromaWidth, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

void BM_LibyuvI420ToRGB24(benchmark::State& state) {
  Frames& f = Shared();
  std::vector<uint8_t> bgr(f.bgr.size());
  for (auto _ : state) {
    libyuv::I420ToRGB24(f.y.data(), kWidth, f.u.data(), kChromaWidth,
                        f.v.data(), kChromaWidth, bgr.data(), 3 * kWidth,
                        kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

// OpenCV wants an even-sized frame for 4:2:0: the even part, 1918 x 1078, is
// the whole frame here. Its I420 buffer is one block: Y, then U, then V.
void BM_OpenCvBgraToI420(benchmark::State& state) {
  cv::setNumThreads(1);
  Frames& f = Shared();
  const cv::Mat bgra(kHeight, kWidth, CV_8UC4, f.bgra.data());
  cv::Mat i420;
  for (auto _ : state) {
    cv::cvtColor(bgra, i420, cv::COLOR_BGRA2YUV_I420);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

void BM_OpenCvI420ToBgr(benchmark::State& state) {
  cv::setNumThreads(1);
  Frames& f = Shared();
  std::vector<uint8_t> i420(f.y.size() + f.u.size() + f.v.size());
  std::memcpy(i420.data(), f.y.data(), f.y.size());
  std::memcpy(i420.data() + f.y.size(), f.u.data(), f.u.size());
  std::memcpy(i420.data() + f.y.size() + f.u.size(), f.v.data(), f.v.size());
  const cv::Mat yuv(kHeight * 3 / 2, kWidth, CV_8UC1, i420.data());
  cv::Mat bgr;
  for (auto _ : state) {
    cv::cvtColor(yuv, bgr, cv::COLOR_YUV2BGR_I420);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

// memcpy of the conversion's larger side: the BGRA source of an encoder or
// the BGR destination of the decoder.
void BM_Memcpy(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

constexpr ProcessorLevel kLevels[] = {
    ProcessorLevel::kBaseline, ProcessorLevel::kSse41, ProcessorLevel::kAvx2};
const char* const kLevelNames[] = {"baseline", "sse41", "avx2"};

struct NamedEncoder {
  const char* name;
  Encoder fn;
};
const NamedEncoder kEncoders[] = {{"BT709", EncodeBT709},
                                  {"BT709Full", EncodeBT709Full},
                                  {"BT601", EncodeBT601},
                                  {"BT601Full", EncodeBT601Full}};

int RegisterAll() {
  for (const NamedEncoder& e : kEncoders) {
    for (int l = 0; l < 3; ++l) {
      benchmark::RegisterBenchmark(
          (std::string("Encode") + e.name + "/" + kLevelNames[l]).c_str(),
          BM_Encode, e.fn, kLevels[l])
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (int l = 0; l < 3; ++l) {
    benchmark::RegisterBenchmark(
        (std::string("DecodeBT601ToBGR/") + kLevelNames[l]).c_str(), BM_Decode,
        kLevels[l])
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("libyuv/ARGBToI420", BM_LibyuvEncode,
                               libyuv::ARGBToI420)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("libyuv/ARGBToJ420", BM_LibyuvEncode,
                               libyuv::ARGBToJ420)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("libyuv/I420ToRGB24", BM_LibyuvI420ToRGB24)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("opencv/BGRA2YUV_I420", BM_OpenCvBgraToI420)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("opencv/YUV2BGR_I420", BM_OpenCvI420ToBgr)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("memcpy/BGRA_frame", BM_Memcpy,
                               size_t{4} * kWidth * kHeight)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("memcpy/BGR_frame", BM_Memcpy,
                               size_t{3} * kWidth * kHeight)
      ->Unit(benchmark::kMicrosecond);
  return 0;
}
const int kRegistered = RegisterAll();

}  // namespace
}  // namespace tintwell
