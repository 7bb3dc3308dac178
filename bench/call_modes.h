// How a benchmark calls a conversion, for ours and the peers alike:
//   hot    back to back on the same frame, whatever the caches keep of it;
//   cold   every cache line of the frame's buffers flushed before each call,
//          as for a frame fresh from capture or a decoder;
//   paced  one call every 33 ms, as a host converting each frame of a
//          30 fps stream, with whatever the rest of the machine did between;
//   paced60  the same every 16.7 ms, a 60 fps stream (banded_bench only).
// Each call is timed on its own (manual time), so flushing and waiting stay
// outside the figures.
#ifndef TINTWELL_BENCH_CALL_MODES_H_
#define TINTWELL_BENCH_CALL_MODES_H_

#include <benchmark/benchmark.h>
#include <time.h>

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

enum class CallMode { kHot, kCold, kPaced, kPaced60 };
// The modes every benchmark program runs; kPaced60 is banded_bench's alone.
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
    case CallMode::kPaced60:
      return "paced60";
  }
  return "?";
}

// Bytes a call reads or writes; the cold mode evicts them.
struct Span {
  const void* data;
  size_t bytes;
};

constexpr auto kPacedInterval = std::chrono::milliseconds(33);
constexpr auto kPaced60Interval = std::chrono::microseconds(16667);
// Paced runs take 33 ms (16.7 ms) a call: a fixed, modest number of them,
// a second's worth.
constexpr int kPacedCalls = 30;
constexpr int kPaced60Calls = 60;

inline bool IsPaced(CallMode mode) {
  return mode == CallMode::kPaced || mode == CallMode::kPaced60;
}

// Seconds of CPU time `clock` has counted (a thread's or the process's).
inline double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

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

// Runs `call` in `mode`, timing each call. With `count_cpu`, also reports
// `cpu_us`: the process's CPU time per call, every thread's, counted over
// the whole run (a pool spinning between calls included) less what the
// calling thread spent outside the calls (flushing, waiting).
template <typename Call>
void RunCalls(benchmark::State& state, CallMode mode,
              const std::vector<Span>& frame, Call call,
              bool count_cpu = false) {
  using Clock = std::chrono::steady_clock;
  const Clock::duration interval =
      mode == CallMode::kPaced60
          ? std::chrono::duration_cast<Clock::duration>(kPaced60Interval)
          : std::chrono::duration_cast<Clock::duration>(kPacedInterval);
  const double process_begin = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  double outside_calls = 0;
  double mark = count_cpu ? CpuSeconds(CLOCK_THREAD_CPUTIME_ID) : 0;
  Clock::time_point next = Clock::now();
  for (auto _ : state) {
    if (mode == CallMode::kCold) Evict(frame);
    if (IsPaced(mode)) {
      std::this_thread::sleep_until(next);
      next += interval;
    }
    if (count_cpu) outside_calls += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mark;
    const Clock::time_point start = Clock::now();
    call();
    benchmark::ClobberMemory();
    const Clock::time_point stop = Clock::now();
    if (count_cpu) mark = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  if (count_cpu && state.iterations() > 0) {
    outside_calls += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mark;
    const double process =
        CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process_begin - outside_calls;
    state.counters["cpu_us"] =
        1e6 * process / static_cast<double>(state.iterations());
  }
}

// The settings every mode's registration needs.
inline void ApplyCallMode(benchmark::internal::Benchmark* b, CallMode mode) {
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
  if (mode == CallMode::kPaced) b->Iterations(kPacedCalls);
  if (mode == CallMode::kPaced60) b->Iterations(kPaced60Calls);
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
