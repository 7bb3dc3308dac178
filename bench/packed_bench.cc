// Repacking and BMP writing at 1920 x 1080 against peers measured in the same
// run: libyuv's RGB24ToARGB / ARGBToRGB24 and memcpy for the repacking, one
// fwrite of the same bytes for the BMP writer. Compare the times of
// neighbouring benchmarks; each reports the bytes it writes per second.
#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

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

// Times `repack(src, dst)` on a frame of src_bytes into one of dst_bytes.
template <typename Repack>
void RunRepack(benchmark::State& state, size_t src_bytes, size_t dst_bytes,
               Repack repack) {
  const std::vector<uint8_t> src = PatternFrame(src_bytes);
  std::vector<uint8_t> dst(dst_bytes);
  for (auto _ : state) {
    repack(src.data(), dst.data());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, dst_bytes);
}

// The row kernels of the level in state.range(0), driven over the frame.
template <typename RowFn>
void RunLevel(benchmark::State& state, RowFn tintwell::RepackRows::*kernel,
              ptrdiff_t src_pitch, ptrdiff_t dst_pitch) {
  const tintwell::RepackRows* rows = tintwell::RepackRowsForLevel(
      static_cast<tintwell::ProcessorLevel>(state.range(0)));
  if (rows == nullptr) {
    state.SkipWithError("level not supported here");
    return;
  }
  RunRepack(state, src_pitch * kHeight, dst_pitch * kHeight,
            [&](const uint8_t* src, uint8_t* dst) {
              for (ptrdiff_t r = 0; r < kHeight; ++r) {
                (rows->*kernel)(src + r * src_pitch, dst + r * dst_pitch,
                                kWidth);
              }
            });
}

void BM_BGRToBGRA_Tintwell(benchmark::State& state) {
  RunRepack(state, kBgrBytes, kBgraBytes,
            [](const uint8_t* src, uint8_t* dst) {
              BGRToBGRA(dst, kWidth, kHeight, src, kWidth, kHeight);
            });
}
BENCHMARK(BM_BGRToBGRA_Tintwell);

void BM_BGRToBGRA_Libyuv(benchmark::State& state) {
  RunRepack(state, kBgrBytes, kBgraBytes,
            [](const uint8_t* src, uint8_t* dst) {
              libyuv::RGB24ToARGB(src, kWidth * 3, dst, kWidth * 4, kWidth,
                                  kHeight);
            });
}
BENCHMARK(BM_BGRToBGRA_Libyuv);

void BM_BGRToBGRA_Level(benchmark::State& state) {
  RunLevel(state, &tintwell::RepackRows::bgr_to_bgra, kWidth * 3, kWidth * 4);
}
BENCHMARK(BM_BGRToBGRA_Level)->DenseRange(0, tintwell::kProcessorLevelCount - 1);

void BM_BGRAToBGR_Tintwell(benchmark::State& state) {
  RunRepack(state, kBgraBytes, kBgrBytes,
            [](const uint8_t* src, uint8_t* dst) {
              BGRAToBGR(dst, kWidth, kHeight, src, kWidth, kHeight);
            });
}
BENCHMARK(BM_BGRAToBGR_Tintwell);

void BM_BGRAToBGR_Libyuv(benchmark::State& state) {
  RunRepack(state, kBgraBytes, kBgrBytes,
            [](const uint8_t* src, uint8_t* dst) {
              libyuv::ARGBToRGB24(src, kWidth * 4, dst, kWidth * 3, kWidth,
                                  kHeight);
            });
}
BENCHMARK(BM_BGRAToBGR_Libyuv);

void BM_BGRAToBGR_Level(benchmark::State& state) {
  RunLevel(state, &tintwell::RepackRows::bgra_to_bgr, kWidth * 4, kWidth * 3);
}
BENCHMARK(BM_BGRAToBGR_Level)->DenseRange(0, tintwell::kProcessorLevelCount - 1);

// memcpy of a frame of the destination's size (BGRA 8294400, BGR 6220800
// bytes): the floor any repacking into that frame can reach.
void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  RunRepack(state, bytes, bytes, [bytes](const uint8_t* src, uint8_t* dst) {
    std::memcpy(dst, src, bytes);
  });
}
BENCHMARK(BM_Memcpy)->Arg(kBgraBytes)->Arg(kBgrBytes);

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
