// Repacking and BMP writing at 1920 x 1080 against peers measured in the same
// run: libyuv's RGB24ToARGB / ARGBToRGB24 of each build (libyuv_peers.h:
// clang-built at its full level and held to AVX2, Debian's) and memcpy for
// the repacking (the exports and every level's row kernels, called hot and
// cold; see call_modes.h), one fwrite of the same bytes for the BMP writer.
// Compare the times of neighbouring benchmarks; each reports the bytes it
// writes per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "call_modes.h"
#include "libyuv_peers.h"
#include "packed/repack_rows.h"
#include "tintwell.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kBgrBytes = size_t{kWidth} * kHeight * 3;
constexpr size_t kBgraBytes = size_t{kWidth} * kHeight * 4;

std::vector<uint8_t> PatternFrame(size_t bytes) {
  std::vector<uint8_t> frame(bytes);
  for (size_t i = 0; i < bytes; ++i) frame[i] = static_cast<uint8_t>(i * 7 + 3);
  return frame;
}

void Finish(benchmark::State& state, size_t bytes_written) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes_written));
}

using tintwell_bench::CallMode;

// Times `repack(src, dst)` on a frame of src_bytes into one of dst_bytes.
template <typename Repack>
void RunRepack(benchmark::State& state, CallMode mode, size_t src_bytes,
               size_t dst_bytes, Repack repack) {
  const std::vector<uint8_t> src = PatternFrame(src_bytes);
  std::vector<uint8_t> dst(dst_bytes, 1);
  tintwell_bench::RunCalls(state, mode,
                           {{src.data(), src.size()}, {dst.data(), dst.size()}},
                           [&] { repack(src.data(), dst.data()); });
  Finish(state, dst_bytes);
}

using LibyuvRepack = decltype(tintwell_bench::Libyuv::rgb24_to_argb);

// One direction of the repacking: its export, libyuv's function, the row
// kernels of each level and the pixel sizes.
struct Direction {
  const char* name;
  int32_t (*export_fn)(uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                       int32_t);
  LibyuvRepack tintwell_bench::Libyuv::*libyuv_fn;
  void (*const tintwell::RepackRows::*kernel)(const uint8_t*, uint8_t*,
                                              ptrdiff_t);
  int src_pixel, dst_pixel;
};
const Direction kDirections[] = {
    {"BGRToBGRA", BGRToBGRA, &tintwell_bench::Libyuv::rgb24_to_argb,
     &tintwell::RepackRows::bgr_to_bgra, 3, 4},
    {"BGRAToBGR", BGRAToBGR, &tintwell_bench::Libyuv::argb_to_rgb24,
     &tintwell::RepackRows::bgra_to_bgr, 4, 3},
};

void BM_Export(benchmark::State& state, const Direction& d, CallMode mode) {
  RunRepack(state, mode, size_t{kWidth} * kHeight * d.src_pixel,
            size_t{kWidth} * kHeight * d.dst_pixel,
            [&](const uint8_t* src, uint8_t* dst) {
              d.export_fn(dst, kWidth, kHeight, src, kWidth, kHeight);
            });
}

void BM_Libyuv(benchmark::State& state, const Direction& d,
               tintwell_bench::LibyuvPeer peer, CallMode mode) {
  const tintwell_bench::PeerLevel held(peer);
  const LibyuvRepack repack = peer.lib->*d.libyuv_fn;
  RunRepack(state, mode, size_t{kWidth} * kHeight * d.src_pixel,
            size_t{kWidth} * kHeight * d.dst_pixel,
            [&](const uint8_t* src, uint8_t* dst) {
              repack(src, kWidth * d.src_pixel, dst, kWidth * d.dst_pixel,
                     kWidth, kHeight);
            });
}

// The row kernels of one level, driven over the frame.
void BM_Level(benchmark::State& state, const Direction& d,
              tintwell::ProcessorLevel level, CallMode mode) {
  const tintwell::RepackRows* rows = tintwell::RepackRowsForLevel(level);
  if (rows == nullptr) {
    state.SkipWithError("level not supported here");
    return;
  }
  const ptrdiff_t src_pitch = ptrdiff_t{kWidth} * d.src_pixel;
  const ptrdiff_t dst_pitch = ptrdiff_t{kWidth} * d.dst_pixel;
  RunRepack(state, mode, src_pitch * kHeight, dst_pitch * kHeight,
            [&](const uint8_t* src, uint8_t* dst) {
              for (ptrdiff_t r = 0; r < kHeight; ++r) {
                (rows->*d.kernel)(src + r * src_pitch, dst + r * dst_pitch,
                                  kWidth);
              }
            });
}

// memcpy of a frame of the destination's size (BGRA 8294400, BGR 6220800
// bytes): the floor any repacking into that frame can reach.
void BM_Memcpy(benchmark::State& state, size_t bytes, CallMode mode) {
  RunRepack(state, mode, bytes, bytes,
            [bytes](const uint8_t* src, uint8_t* dst) {
              std::memcpy(dst, src, bytes);
            });
}

// Names: <direction>/<tintwell, libyuv build or level>/1920x1080/<mode>,
// memcpy/<size>/1920x1080/<mode>.
int RegisterRepacking() {
  for (CallMode mode : {CallMode::kHot, CallMode::kCold}) {
    const std::string at =
        std::string("/1920x1080/") + tintwell_bench::CallModeName(mode);
    for (const Direction& d : kDirections) {
      const std::string name = std::string(d.name) + "/";
      tintwell_bench::RegisterInMode(name + "tintwell" + at, mode, BM_Export, d,
                                     mode);
      for (const tintwell_bench::LibyuvPeer& peer :
           tintwell_bench::LibyuvPeers()) {
        tintwell_bench::RegisterInMode(name + peer.name + at, mode, BM_Libyuv,
                                       d, peer, mode);
      }
      for (int l = 0; l < tintwell::kProcessorLevelCount; ++l) {
        const auto level = static_cast<tintwell::ProcessorLevel>(l);
        tintwell_bench::RegisterInMode(
            name + tintwell::ProcessorLevelName(level) + at, mode, BM_Level, d,
            level, mode);
      }
    }
    tintwell_bench::RegisterInMode("memcpy/BGRA_frame" + at, mode, BM_Memcpy,
                                   kBgraBytes, mode);
    tintwell_bench::RegisterInMode("memcpy/BGR_frame" + at, mode, BM_Memcpy,
                                   kBgrBytes, mode);
  }
  return 0;
}
const int kRepackingRegistered = RegisterRepacking();

// ---- BMP snapshot ----------------------------------------------------------

// Files go to /tmp (set TMPDIR to measure elsewhere): a disk or a tmpfs,
// whichever the machine mounts there; both sides of a comparison use it.
std::string BenchFilePath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
         "/tintwell-bench-" + std::to_string(getpid()) + "-" + name;
}

void BM_SaveBMP_Tintwell(benchmark::State& state) {
  const std::vector<uint8_t> frame = PatternFrame(kBgraBytes);
  const std::string path = BenchFilePath("tintwell.bmp");
  const std::wstring wide(path.begin(), path.end());
  for (auto _ : state) {
    if (SaveARGB32ToBMP(wide.c_str(), frame.data(), kWidth, kWidth * 4,
                        kHeight) != 1) {
      state.SkipWithError("write failed");
      break;
    }
  }
  std::remove(path.c_str());
  Finish(state, kBgraBytes + 54);
}
BENCHMARK(BM_SaveBMP_Tintwell)->UseRealTime();

// The same bytes, already in file order, in one fwrite.
void BM_SaveBMP_SingleFwrite(benchmark::State& state) {
  const std::vector<uint8_t> bytes = PatternFrame(kBgraBytes + 54);
  const std::string path = BenchFilePath("fwrite.bmp");
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr ||
        std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      state.SkipWithError("write failed");
      break;
    }
    std::fclose(file);
  }
  std::remove(path.c_str());
  Finish(state, kBgraBytes + 54);
}
BENCHMARK(BM_SaveBMP_SingleFwrite)->UseRealTime();

// One fwrite per row through stdio's default buffer, for scale.
void BM_SaveBMP_FwritePerRow(benchmark::State& state) {
  const std::vector<uint8_t> frame = PatternFrame(kBgraBytes);
  const uint8_t header[54] = {'B', 'M'};
  const std::string path = BenchFilePath("rows.bmp");
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      state.SkipWithError("open failed");
      break;
    }
    std::fwrite(header, 1, sizeof header, file);
    for (ptrdiff_t r = kHeight - 1; r >= 0; --r) {
      std::fwrite(frame.data() + r * kWidth * 4, 1, kWidth * 4, file);
    }
    std::fclose(file);
  }
  std::remove(path.c_str());
  Finish(state, kBgraBytes + 54);
}
BENCHMARK(BM_SaveBMP_FwritePerRow)->UseRealTime();

}  // namespace
