// How a benchmark calls a conversion, for ours and the peers alike:
//   hot    back to back on the same frame, whatever the caches keep of it;
//   cold   every cache line of the frame's buffers flushed before each call,
//          as for a frame fresh from capture or a decoder;
//   paced  one call every 33 ms, as a host converting each frame of a
//          30 fps stream, with whatever the rest of the machine did between.
// Each call is timed on its own (manual time), so flushing and waiting stay
// outside the figures.
#ifndef TINTWELL_BENCH_CALL_MODES_H_
#define TINTWELL_BENCH_CALL_MODES_H_

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define TINTWELL_BENCH_CLFLUSH 1
#endif

namespace tintwell_bench {

enum class CallMode { kHot, kCold, kPaced };
constexpr CallMode kCallModes[] = {CallMode::kHot, CallMode::kCold,
                                   CallMode::kPaced};

inline const char* CallModeName(CallMode mode) {
  switch (mode) {
    case CallMode::kHot:
      return "hot";
    case CallMode::kCold:
      return "cold";
    case CallMode::kPaced:
      return "paced";
  }
  return "?";
}

// Bytes a call reads or writes; the cold mode evicts them.
struct Span {
  const void* data;
  size_t bytes;
};

constexpr auto kPacedInterval = std::chrono::milliseconds(33);
// Paced runs take 33 ms a call: a fixed, modest number of them.
constexpr int kPacedCalls = 30;

// Evicts `spans` from every cache level of this processor.
inline void Evict(const std::vector<Span>& spans) {
#if defined(TINTWELL_BENCH_CLFLUSH)
  for (const Span& s : spans) {
    const char* p = static_cast<const char*>(s.data);
    for (size_t i = 0; i < s.bytes; i += 64) _mm_clflush(p + i);
  }
  _mm_mfence();
#else
  // Without a flush instruction: write more than any cache holds.
  static std::vector<uint8_t> scratch(size_t{256} << 20);
  for (size_t i = 0; i < scratch.size(); i += 64) ++scratch[i];
  benchmark::DoNotOptimize(scratch.data());
  (void)spans;
#endif
}

// Runs `call` in `mode`, timing each call.
template <typename Call>
void RunCalls(benchmark::State& state, CallMode mode,
              const std::vector<Span>& frame, Call call) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point next = Clock::now();
  for (auto _ : state) {
    if (mode == CallMode::kCold) Evict(frame);
    if (mode == CallMode::kPaced) {
      std::this_thread::sleep_until(next);
      next += kPacedInterval;
    }
    const Clock::time_point start = Clock::now();
    call();
    benchmark::ClobberMemory();
    const Clock::time_point stop = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}

// The settings every mode's registration needs.
inline void ApplyCallMode(benchmark::internal::Benchmark* b, CallMode mode) {
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
  if (mode == CallMode::kPaced) b->Iterations(kPacedCalls);
}

// Registers `fn(state, args...)` under `name` with the settings of `mode`.
template <typename... Args>
benchmark::internal::Benchmark* RegisterInMode(const std::string& name,
                                               CallMode mode, Args&&... args) {
  benchmark::internal::Benchmark* b =
      benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...);
  ApplyCallMode(b, mode);
  return b;
}

}  // namespace tintwell_bench

#endif  // TINTWELL_BENCH_CALL_MODES_H_
