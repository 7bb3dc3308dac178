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

// ---- BGR -> BGRA ----------------------------------------------------------

void BM_BGRToBGRA_Tintwell(benchmark::State& state) {
  const std::vector<uint8_t> src = PatternFrame(kBgrBytes);
  std::vector<uint8_t> dst(kBgraBytes);
  for (auto _ : state) {
    BGRToBGRA(dst.data(), kWidth, kHeight, src.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, kBgraBytes);
}
BENCHMARK(BM_BGRToBGRA_Tintwell);

void BM_BGRToBGRA_Libyuv(benchmark::State& state) {
  const std::vector<uint8_t> src = PatternFrame(kBgrBytes);
  std::vector<uint8_t> dst(kBgraBytes);
  for (auto _ : state) {
    libyuv::RGB24ToARGB(src.data(), kWidth * 3, dst.data(), kWidth * 4,
                        kWidth, kHeight);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, kBgraBytes);
}
BENCHMARK(BM_BGRToBGRA_Libyuv);

// Each processor level of the row kernels, driven over the whole frame.
void BM_BGRToBGRA_Level(benchmark::State& state) {
  const tintwell::RepackRows* rows = tintwell::RepackRowsForLevel(
      static_cast<tintwell::RepackLevel>(state.range(0)));
  if (rows == nullptr) {
    state.SkipWithError("level not supported here");
    return;
  }
  const std::vector<uint8_t> src = PatternFrame(kBgrBytes);
  std::vector<uint8_t> dst(kBgraBytes);
  for (auto _ : state) {
    for (ptrdiff_t r = 0; r < kHeight; ++r) {
      rows->bgr_to_bgra(src.data() + r * kWidth * 3,
                        dst.data() + r * kWidth * 4, kWidth);
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, kBgraBytes);
}
BENCHMARK(BM_BGRToBGRA_Level)->DenseRange(0, tintwell::kRepackLevelCount - 1);

// ---- BGRA -> BGR ----------------------------------------------------------

void BM_BGRAToBGR_Tintwell(benchmark::State& state) {
  const std::vector<uint8_t> src = PatternFrame(kBgraBytes);
  std::vector<uint8_t> dst(kBgrBytes);
  for (auto _ : state) {
    BGRAToBGR(dst.data(), kWidth, kHeight, src.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, kBgrBytes);
}
BENCHMARK(BM_BGRAToBGR_Tintwell);

void BM_BGRAToBGR_Libyuv(benchmark::State& state) {
  const std::vector<uint8_t> src = PatternFrame(kBgraBytes);
  std::vector<uint8_t> dst(kBgrBytes);
  for (auto _ : state) {
    libyuv::ARGBToRGB24(src.data(), kWidth * 4, dst.data(), kWidth * 3,
                        kWidth, kHeight);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, kBgrBytes);
}
BENCHMARK(BM_BGRAToBGR_Libyuv);

void BM_BGRAToBGR_Level(benchmark::State& state) {
  const tintwell::RepackRows* rows = tintwell::RepackRowsForLevel(
      static_cast<tintwell::RepackLevel>(state.range(0)));
  if (rows == nullptr) {
    state.SkipWithError("level not supported here");
    return;
  }
  const std::vector<uint8_t> src = PatternFrame(kBgraBytes);
  std::vector<uint8_t> dst(kBgrBytes);
  for (auto _ : state) {
    for (ptrdiff_t r = 0; r < kHeight; ++r) {
      rows->bgra_to_bgr(src.data() + r * kWidth * 4,
                        dst.data() + r * kWidth * 3, kWidth);
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, kBgrBytes);
}
BENCHMARK(BM_BGRAToBGR_Level)->DenseRange(0, tintwell::kRepackLevelCount - 1);

// memcpy of the destination's bytes from a source of the same size: the
// floor any repacking of one frame can reach.
void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t> src = PatternFrame(bytes);
  std::vector<uint8_t> dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  Finish(state, bytes);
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
