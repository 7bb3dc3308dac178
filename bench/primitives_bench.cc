// Single-thread speed of the decoder and the four encoders at every level
// this processor runs, against each libyuv build (libyuv_peers.h: the
// clang-built one at its full level and held to AVX2, Debian's, and
// libyuv 1962 where the build has its sources), Simd (simd_peer.h, with the
// same sources), OpenCV and memcpy of the same bytes,
// on frames of random content at 1918 x 1078 (just below the banding
// threshold) and 3840 x 2160, each called hot, cold and (at 1918 x 1078)
// paced; see call_modes.h. Names: <conversion>/<level or peer>/<size>/<mode>.
// Core-only builds (cross builds without libyuv and OpenCV) leave the two
// peers out.
// bench/primitives_ratios.py runs this and prints the time ratios.
#include <benchmark/benchmark.h>
#if defined(TINTWELL_BENCH_PEERS)
#include <libyuv.h>
#endif

#include <cstdint>
#include <cstring>
#include <iterator>
#if defined(TINTWELL_BENCH_PEERS)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "call_modes.h"
#if defined(TINTWELL_BENCH_PEERS)
#include "libyuv_peers.h"
#endif
#if defined(TINTWELL_BENCH_SIMD)
#include "simd_peer.h"
#endif
#include "primitives/dispatch.h"
#include "primitives/primitives.h"

namespace tintwell {
namespace {

using tintwell_bench::CallMode;
using tintwell_bench::RunCalls;
using tintwell_bench::Span;

struct FrameSize {
  int32_t width, height;
  int32_t ChromaWidth() const { return width / 2; }
  int32_t ChromaHeight() const { return height / 2; }
  size_t Pixels() const { return size_t(width) * size_t(height); }
  size_t ChromaBytes() const {
    return size_t(ChromaWidth()) * size_t(ChromaHeight());
  }
  std::string Name() const {
    return std::to_string(width) + "x" + std::to_string(height);
  }
};
constexpr FrameSize kSizes[] = {{1918, 1078}, {3840, 2160}};

// A frame of each kind, inputs random, outputs written before timing.
struct Frames {
  explicit Frames(FrameSize s)
      : size(s),
        bgra(4 * s.Pixels()),
        bgr(3 * s.Pixels()),
        y(s.Pixels()),
        u(s.ChromaBytes()),
        v(s.ChromaBytes()),
        y_out(s.Pixels()),
        u_out(s.ChromaBytes()),
        v_out(s.ChromaBytes()),
        i420(s.Pixels() + 2 * s.ChromaBytes()) {
    std::mt19937 rng(1);
    for (auto* plane : {&bgra, &y, &u, &v, &i420}) {
      for (uint8_t& b : *plane) b = static_cast<uint8_t>(rng());
    }
  }
  // The bytes an encode reads and writes, and a decode's.
  std::vector<Span> EncodeSpans() const {
    return {{bgra.data(), bgra.size()},
            {y_out.data(), y_out.size()},
            {u_out.data(), u_out.size()},
            {v_out.data(), v_out.size()}};
  }
  std::vector<Span> DecodeSpans() const {
    return {{y.data(), y.size()},
            {u.data(), u.size()},
            {v.data(), v.size()},
            {bgr.data(), bgr.size()}};
  }

  FrameSize size;
  std::vector<uint8_t> bgra, bgr, y, u, v, y_out, u_out, v_out, i420;
};

Frames& FramesOf(int size_index) {
  // Made on first use and kept: only the sizes a filtered run asks for.
  static Frames* frames[std::size(kSizes)] = {};
  if (frames[size_index] == nullptr) {
    frames[size_index] = new Frames(kSizes[size_index]);
  }
  return *frames[size_index];
}

void CountPixels(benchmark::State& state, const FrameSize& s) {
  state.SetItemsProcessed(state.iterations() * int64_t(s.Pixels()));
}

using Encoder = PrimitiveStatus (*)(const uint8_t*, int32_t, uint8_t* const[3],
                                    const int32_t[3], ImageSize);

// Forces a level for the benchmark's duration; skips levels the processor
// cannot run.
bool UseLevel(benchmark::State& state, ProcessorLevel level) {
  if (!testing::ForceProcessorLevel(level)) {
    state.SkipWithError("level not supported on this processor");
    return false;
  }
  return true;
}

void BM_Encode(benchmark::State& state, Encoder encode, ProcessorLevel level,
               int size_index, CallMode mode) {
  if (!UseLevel(state, level)) return;
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  uint8_t* dst[3] = {f.y_out.data(), f.u_out.data(), f.v_out.data()};
  const int32_t strides[3] = {s.width, s.ChromaWidth(), s.ChromaWidth()};
  RunCalls(state, mode, f.EncodeSpans(), [&] {
    encode(f.bgra.data(), 4 * s.width, dst, strides,
           ImageSize{s.width, s.height});
  });
  CountPixels(state, s);
}

void BM_Decode(benchmark::State& state, ProcessorLevel level, int size_index,
               CallMode mode) {
  if (!UseLevel(state, level)) return;
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  const uint8_t* src[3] = {f.y.data(), f.u.data(), f.v.data()};
  const int32_t strides[3] = {s.width, s.ChromaWidth(), s.ChromaWidth()};
  RunCalls(state, mode, f.DecodeSpans(), [&] {
    DecodeBT601ToBGR(src, strides, f.bgr.data(), 3 * s.width,
                     ImageSize{s.width, s.height});
  });
  CountPixels(state, s);
}

#if defined(TINTWELL_BENCH_PEERS)
using tintwell_bench::LibyuvPeer;
using LibyuvEncoder = decltype(tintwell_bench::Libyuv::argb_to_i420);

// libyuv's BT.601 encoders: limited range (ARGBToI420), full (ARGBToJ420).
void BM_LibyuvEncode(benchmark::State& state, LibyuvPeer peer, bool full_range,
                     int size_index, CallMode mode) {
  const tintwell_bench::PeerLevel held(peer);
  const LibyuvEncoder encode =
      full_range ? peer.lib->argb_to_j420 : peer.lib->argb_to_i420;
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  RunCalls(state, mode, f.EncodeSpans(), [&] {
    encode(f.bgra.data(), 4 * s.width, f.y_out.data(), s.width, f.u_out.data(),
           s.ChromaWidth(), f.v_out.data(), s.ChromaWidth(), s.width, s.height);
  });
  CountPixels(state, s);
}

void BM_LibyuvI420ToRGB24(benchmark::State& state, LibyuvPeer peer,
                          int size_index, CallMode mode) {
  const tintwell_bench::PeerLevel held(peer);
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  RunCalls(state, mode, f.DecodeSpans(), [&] {
    peer.lib->i420_to_rgb24(f.y.data(), s.width, f.u.data(), s.ChromaWidth(),
                            f.v.data(), s.ChromaWidth(), f.bgr.data(),
                            3 * s.width, s.width, s.height);
  });
  CountPixels(state, s);
}

#if defined(TINTWELL_BENCH_SIMD)
using tintwell_bench::SimdPeer;

// Simd's BT.601 encoders: studio range and full range.
void BM_SimdEncode(benchmark::State& state, SimdPeer peer, bool full_range,
                   int size_index, CallMode mode) {
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  RunCalls(state, mode, f.EncodeSpans(), [&] {
    peer.bgra_to_yuv420(f.bgra.data(), 4 * s.width, s.width, s.height,
                        f.y_out.data(), s.width, f.u_out.data(),
                        s.ChromaWidth(), f.v_out.data(), s.ChromaWidth(),
                        full_range);
  });
  CountPixels(state, s);
}

void BM_SimdYuv420pToBgr(benchmark::State& state, SimdPeer peer, int size_index,
                         CallMode mode) {
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  RunCalls(state, mode, f.DecodeSpans(), [&] {
    peer.yuv420_to_bgr(f.y.data(), s.width, f.u.data(), s.ChromaWidth(),
                       f.v.data(), s.ChromaWidth(), s.width, s.height,
                       f.bgr.data(), 3 * s.width);
  });
  CountPixels(state, s);
}
#endif  // TINTWELL_BENCH_SIMD

// OpenCV's I420 buffer is one block: Y, then U, then V; both sizes here are
// even, as it requires.
void BM_OpenCvBgraToI420(benchmark::State& state, int size_index,
                         CallMode mode) {
  cv::setNumThreads(1);
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  const cv::Mat bgra(s.height, s.width, CV_8UC4, f.bgra.data());
  cv::Mat i420(s.height * 3 / 2, s.width, CV_8UC1, f.i420.data());
  RunCalls(state, mode,
           {{f.bgra.data(), f.bgra.size()}, {f.i420.data(), f.i420.size()}},
           [&] { cv::cvtColor(bgra, i420, cv::COLOR_BGRA2YUV_I420); });
  CountPixels(state, s);
}

void BM_OpenCvI420ToBgr(benchmark::State& state, int size_index,
                        CallMode mode) {
  cv::setNumThreads(1);
  Frames& f = FramesOf(size_index);
  const FrameSize s = f.size;
  const cv::Mat yuv(s.height * 3 / 2, s.width, CV_8UC1, f.i420.data());
  cv::Mat bgr(s.height, s.width, CV_8UC3, f.bgr.data());
  RunCalls(state, mode,
           {{f.i420.data(), f.i420.size()}, {f.bgr.data(), f.bgr.size()}},
           [&] { cv::cvtColor(yuv, bgr, cv::COLOR_YUV2BGR_I420); });
  CountPixels(state, s);
}

#endif  // TINTWELL_BENCH_PEERS

// memcpy of the conversion's larger side: the BGRA source of an encoder or
// the BGR destination of the decoder.
void BM_Memcpy(benchmark::State& state, bool bgra, int size_index,
               CallMode mode) {
  Frames& f = FramesOf(size_index);
  const std::vector<uint8_t>& from = bgra ? f.bgra : f.bgr;
  std::vector<uint8_t> to(from.size(), 1);
  RunCalls(state, mode, {{from.data(), from.size()}, {to.data(), to.size()}},
           [&] { std::memcpy(to.data(), from.data(), from.size()); });
  CountPixels(state, f.size);
}

// The bytes a conversion moves and nothing else: its sources read, its
// destinations written with ordinary stores (no arithmetic). The memory
// floor of that conversion in each mode; memcpy may stream around the
// caches for large copies, this does not.
void BM_StreamBytes(benchmark::State& state, bool encode, int size_index,
                    CallMode mode) {
  Frames& f = FramesOf(size_index);
  const std::vector<Span> spans = encode ? f.EncodeSpans() : f.DecodeSpans();
  const size_t reads = encode ? 1 : 3;  // the first spans are the sources
  RunCalls(state, mode, spans, [&] {
    uint64_t sum = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
      uint64_t* words =
          static_cast<uint64_t*>(const_cast<void*>(spans[k].data));
      const size_t n = spans[k].bytes / 8;
      if (k < reads) {
        for (size_t i = 0; i < n; ++i) sum += words[i];
      } else {
        for (size_t i = 0; i < n; ++i) words[i] = sum + i;
      }
    }
    benchmark::DoNotOptimize(sum);
  });
  CountPixels(state, f.size);
}

struct NamedEncoder {
  const char* name;
  Encoder fn;
};
const NamedEncoder kEncoders[] = {{"BT709", EncodeBT709},
                                  {"BT709Full", EncodeBT709Full},
                                  {"BT601", EncodeBT601},
                                  {"BT601Full", EncodeBT601Full}};

int RegisterAll() {
  for (int si = 0; si < static_cast<int>(std::size(kSizes)); ++si) {
    for (CallMode mode : tintwell_bench::kCallModes) {
      // Pacing takes 33 ms a call: the full-HD frame only.
      if (mode == CallMode::kPaced && si != 0) continue;
      const std::string at =
          "/" + kSizes[si].Name() + "/" + tintwell_bench::CallModeName(mode);
      for (int l = 0; l < kProcessorLevelCount; ++l) {
        const ProcessorLevel level = static_cast<ProcessorLevel>(l);
        const std::string name = ProcessorLevelName(level);
        for (const NamedEncoder& e : kEncoders) {
          tintwell_bench::RegisterInMode(
              std::string("Encode") + e.name + "/" + name + at, mode, BM_Encode,
              e.fn, level, si, mode);
        }
        tintwell_bench::RegisterInMode("DecodeBT601ToBGR/" + name + at, mode,
                                       BM_Decode, level, si, mode);
      }
#if defined(TINTWELL_BENCH_PEERS)
      for (const LibyuvPeer& peer : tintwell_bench::LibyuvPeers()) {
        const std::string by = std::string(peer.name) + "/";
        tintwell_bench::RegisterInMode(by + "ARGBToI420" + at, mode,
                                       BM_LibyuvEncode, peer, false, si, mode);
        tintwell_bench::RegisterInMode(by + "ARGBToJ420" + at, mode,
                                       BM_LibyuvEncode, peer, true, si, mode);
        tintwell_bench::RegisterInMode(by + "I420ToRGB24" + at, mode,
                                       BM_LibyuvI420ToRGB24, peer, si, mode);
      }
#if defined(TINTWELL_BENCH_SIMD)
      for (const SimdPeer& peer : tintwell_bench::SimdPeers()) {
        const std::string by = std::string(peer.name) + "/";
        tintwell_bench::RegisterInMode(by + "BgraToYuv420p" + at, mode,
                                       BM_SimdEncode, peer, false, si, mode);
        tintwell_bench::RegisterInMode(by + "BgraToYuv420pFull" + at, mode,
                                       BM_SimdEncode, peer, true, si, mode);
        tintwell_bench::RegisterInMode(by + "Yuv420pToBgr" + at, mode,
                                       BM_SimdYuv420pToBgr, peer, si, mode);
      }
#endif
      tintwell_bench::RegisterInMode("opencv/BGRA2YUV_I420" + at, mode,
                                     BM_OpenCvBgraToI420, si, mode);
      tintwell_bench::RegisterInMode("opencv/YUV2BGR_I420" + at, mode,
                                     BM_OpenCvI420ToBgr, si, mode);
#endif
      tintwell_bench::RegisterInMode("stream/encode_bytes" + at, mode,
                                     BM_StreamBytes, true, si, mode);
      tintwell_bench::RegisterInMode("stream/decode_bytes" + at, mode,
                                     BM_StreamBytes, false, si, mode);
      tintwell_bench::RegisterInMode("memcpy/BGRA_frame" + at, mode, BM_Memcpy,
                                     true, si, mode);
      tintwell_bench::RegisterInMode("memcpy/BGR_frame" + at, mode, BM_Memcpy,
                                     false, si, mode);
    }
  }
  return 0;
}
const int kRegistered = RegisterAll();

}  // namespace
}  // namespace tintwell
