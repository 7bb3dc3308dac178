#include "cpu/processor_level.h"

#include <atomic>

#include "cpu/cpu_features.h"
#include "cpu/level_cap.h"

namespace tintwell {
namespace {

// Whether a level's kernels can run with these features. The switch names
// every level, so a level added to the list without a rule here does not
// compile (-Wswitch, an error in every CI build).
bool LevelRuns(ProcessorLevel level, const CpuFeatures& f) {
  static_cast<void>(f);  // only the x86 levels read it
  switch (level) {
    case ProcessorLevel::kBaseline:
      return true;
#if defined(TINTWELL_ARM64_SIMD)
    case ProcessorLevel::kNeon:
      // Advanced SIMD is part of every AArch64 processor: nothing to detect.
      return true;
#elif defined(TINTWELL_X86_SIMD)
    case ProcessorLevel::kSse41:
      return f.sse41;
    case ProcessorLevel::kAvx2:
      return f.avx2;
    case ProcessorLevel::kAvxVnni:
      return f.avxvnni;
    case ProcessorLevel::kAvx512:
      return f.avx512;
#endif
  }
  return false;
}

// -1 until the first detection or choice. Constant-initialized: no global
// constructor.
constexpr int kUnknown = -1;
std::atomic<int> g_chosen{kUnknown};

// Bit l set when level l runs here; 0 until the first detection (the
// baseline always runs, so a detected set is never 0).
std::atomic<unsigned> g_runnable{0};
static_assert(kProcessorLevelCount <= 32, "one bit per level");

unsigned RunnableLevels() {
  unsigned runnable = g_runnable.load(std::memory_order_acquire);
  if (runnable == 0) {
    // The processor does not change under a running process, so concurrent
    // first callers all store the same set.
    const CpuFeatures features = DetectCpuFeatures();
    for (int l = 0; l < kProcessorLevelCount; ++l) {
      if (LevelRuns(static_cast<ProcessorLevel>(l), features)) {
        runnable |= 1u << l;
      }
    }
    g_runnable.store(runnable, std::memory_order_release);
  }
  return runnable;
}

std::atomic<testing::LevelObserver> g_observer{nullptr};

}  // namespace

bool LevelRunsWith(ProcessorLevel level, const CpuFeatures& features) {
  return LevelRuns(level, features);
}

ProcessorLevel BestLevelFor(const CpuFeatures& features) {
  int best = kProcessorLevelCount - 1;
  while (best > 0 && !LevelRuns(static_cast<ProcessorLevel>(best), features)) {
    --best;
  }
  return static_cast<ProcessorLevel>(best);
}

const char* ProcessorLevelName(ProcessorLevel level) {
#define TINTWELL_LEVEL_NAME(Level, name) \
  case ProcessorLevel::k##Level:         \
    return name;
  switch (level) { TINTWELL_PROCESSOR_LEVELS(TINTWELL_LEVEL_NAME) }
#undef TINTWELL_LEVEL_NAME
  return "?";
}

ProcessorLevel DetectedLevel() {
  const unsigned runnable = RunnableLevels();
  int detected = kProcessorLevelCount - 1;
  while ((runnable & (1u << detected)) == 0) --detected;
  return static_cast<ProcessorLevel>(detected);
}

bool LevelRunsHere(ProcessorLevel level) {
  const int at = static_cast<int>(level);
  return at >= 0 && at < kProcessorLevelCount &&
         (RunnableLevels() & (1u << at)) != 0;
}

ProcessorLevel ChosenLevel() {
  int level = g_chosen.load(std::memory_order_acquire);
  if (level == kUnknown) {
    // Only the first store wins, so a forced level or a racing first
    // caller's choice (the same level) is never replaced.
    int expected = kUnknown;
    const int capped = static_cast<int>(CappedByEnvironment(DetectedLevel()));
    level = g_chosen.compare_exchange_strong(expected, capped,
                                             std::memory_order_acq_rel,
                                             std::memory_order_acquire)
                ? capped
                : expected;
  }
  return static_cast<ProcessorLevel>(level);
}

void NoteLevelRun(ProcessorLevel level) {
  const testing::LevelObserver observer =
      g_observer.load(std::memory_order_acquire);
  if (observer != nullptr) observer(level);
}

namespace testing {

bool ForceProcessorLevel(ProcessorLevel level) {
  if (!LevelRunsHere(level)) return false;
  g_chosen.store(static_cast<int>(level), std::memory_order_release);
  return true;
}

bool LevelChosen() {
  return g_chosen.load(std::memory_order_acquire) != kUnknown;
}

void ObserveLevels(LevelObserver observer) {
  g_observer.store(observer, std::memory_order_release);
}

}  // namespace testing
}  // namespace tintwell
