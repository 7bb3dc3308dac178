#include "cpu/processor_level.h"

#include <atomic>

#include "cpu/cpu_features.h"

namespace tintwell {
namespace {

#if defined(TINTWELL_X86_SIMD)
constexpr bool kBuiltWithX86Levels = true;
#elif !defined(TINTWELL_ARM64_SIMD)
constexpr bool kBuiltWithX86Levels = false;
#endif

// Whether a level's kernels can run with these features. The switch names
// every level, so a level added to the list without a rule here does not
// compile (-Wswitch, an error in every CI build).
bool LevelRuns(ProcessorLevel level, const CpuFeatures& f) {
  switch (level) {
    case ProcessorLevel::kBaseline:
      return true;
#if defined(TINTWELL_ARM64_SIMD)
    case ProcessorLevel::kNeon:
      // Advanced SIMD is part of every AArch64 processor: nothing to detect.
      static_cast<void>(f);
      return true;
#else
    case ProcessorLevel::kSse41:
      return kBuiltWithX86Levels && f.sse41;
    case ProcessorLevel::kAvx2:
      return kBuiltWithX86Levels && f.avx2;
    case ProcessorLevel::kAvx512:
      return kBuiltWithX86Levels && f.avx512;
#endif
  }
  return false;
}

// -1 until the first detection or choice. Constant-initialized: no global
// constructor.
constexpr int kUnknown = -1;
std::atomic<int> g_detected{kUnknown};
std::atomic<int> g_chosen{kUnknown};

std::atomic<testing::LevelObserver> g_observer{nullptr};

}  // namespace

const char* ProcessorLevelName(ProcessorLevel level) {
#define TINTWELL_LEVEL_NAME(name, text) \
  case ProcessorLevel::name:            \
    return text;
  switch (level) { TINTWELL_PROCESSOR_LEVELS(TINTWELL_LEVEL_NAME) }
#undef TINTWELL_LEVEL_NAME
  return "?";
}

ProcessorLevel DetectedLevel() {
  int detected = g_detected.load(std::memory_order_acquire);
  if (detected == kUnknown) {
    // The processor does not change under a running process, so concurrent
    // first callers all store the same level.
    const CpuFeatures features = DetectCpuFeatures();
    detected = kProcessorLevelCount - 1;
    while (detected > 0 &&
           !LevelRuns(static_cast<ProcessorLevel>(detected), features)) {
      --detected;
    }
    g_detected.store(detected, std::memory_order_release);
  }
  return static_cast<ProcessorLevel>(detected);
}

bool LevelRunsHere(ProcessorLevel level) {
  const int at = static_cast<int>(level);
  return at >= 0 && at < kProcessorLevelCount && level <= DetectedLevel();
}

ProcessorLevel ChosenLevel() {
  int level = g_chosen.load(std::memory_order_acquire);
  if (level == kUnknown) {
    // Only the first store wins, so a forced level or a racing first
    // caller's choice (the same level) is never replaced.
    int expected = kUnknown;
    const int detected = static_cast<int>(DetectedLevel());
    level = g_chosen.compare_exchange_strong(expected, detected,
                                             std::memory_order_acq_rel,
                                             std::memory_order_acquire)
                ? detected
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
