// The first encode of a fresh process against the first encode after one
// small decode, each in a process of its own (forked per iteration), so an
// encode-only host can be seen to get the vector path from its first call.
// One thread, 1918 x 1078 (below the banding threshold), selector 0; the
// frame and planes are written before the timed call in both cases. Report:
// the ratio of the two times, 1.0 when the first encode pays nothing extra.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "tintwell.h"

namespace {

constexpr int32_t kWidth = 1918;
constexpr int32_t kHeight = 1078;

// Runs in the child: prepares the buffers, optionally decodes a 2 x 2
// frame, then times one encode. Returns nanoseconds.
int64_t TimeFirstEncode(bool decode_first) {
  std::vector<uint8_t> bgra(size_t{4} * kWidth * kHeight);
  std::vector<uint8_t> y(size_t{1} * kWidth * kHeight);
  std::vector<uint8_t> u(size_t{1} * (kWidth / 2) * (kHeight / 2), 1);
  std::vector<uint8_t> v(u.size(), 1);
  std::mt19937 rng(1);
  for (uint8_t& b : bgra) b = static_cast<uint8_t>(rng());
  for (uint8_t& b : y) b = 1;
  if (decode_first) {
    const uint8_t luma[4] = {16, 16, 16, 16}, chroma[1] = {128};
    uint8_t bgr[12];
    YUV420ToBGR(bgr, 2, 2, luma, 2, chroma, 1, chroma, 1);
  }
  const auto start = std::chrono::steady_clock::now();
  BGRAToYUV420(y.data(), kWidth, u.data(), kWidth / 2, v.data(), kWidth / 2,
               bgra.data(), kWidth, kHeight, 0);
  const auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(y.data());
  return std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start)
      .count();
}

void BM_FirstEncodeOfProcess(benchmark::State& state) {
  const bool decode_first = state.range(0) != 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      const int64_t ns = TimeFirstEncode(decode_first);
      const bool sent = write(fds[1], &ns, sizeof ns) == sizeof ns;
      _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    int64_t ns = 0;
    const bool got = child > 0 && read(fds[0], &ns, sizeof ns) == sizeof ns;
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("child process failed");
      return;
    }
    state.SetIterationTime(static_cast<double>(ns) * 1e-9);
  }
  state.SetLabel(decode_first ? "after a 2x2 decode" : "encode-only process");
}
BENCHMARK(BM_FirstEncodeOfProcess)
    ->ArgName("decode_first")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
