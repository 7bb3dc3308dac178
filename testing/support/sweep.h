// Shared pieces of the exhaustive sweeps: the processor levels to run them
// at, and the sampling step used under ThreadSanitizer.
#ifndef TINTWELL_TESTING_SUPPORT_SWEEP_H_
#define TINTWELL_TESTING_SUPPORT_SWEEP_H_

#include <ostream>
#include <string>
#include <vector>

#include "primitives/dispatch.h"

#if defined(__SANITIZE_THREAD__)
#define TINTWELL_TEST_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TINTWELL_TEST_UNDER_TSAN 1
#endif
#endif

namespace tintwell {
namespace testing {

#if defined(TINTWELL_TEST_UNDER_TSAN)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

// Step through one dimension of an exhaustive sweep: every value normally;
// under ThreadSanitizer, whose instrumentation makes these single-threaded
// loops slow and finds nothing in them, every `tsan_step`-th value.
constexpr int SweepStep(int tsan_step) {
  return kUnderThreadSanitizer ? tsan_step : 1;
}

// Every processor level this build and this machine can run.
inline std::vector<ProcessorLevel> RunnableLevels() {
  std::vector<ProcessorLevel> levels;
  for (int i = 0; i < kProcessorLevelCount; ++i) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(i);
    if (PrimitivesForLevel(level) != nullptr) levels.push_back(level);
  }
  return levels;
}

// A level's name as a test name: letters, digits and underscores.
inline std::string LevelTestName(ProcessorLevel level) {
  std::string name = ProcessorLevelName(level);
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

}  // namespace testing

// Levels print by name in test output.
inline void PrintTo(ProcessorLevel level, std::ostream* os) {
  *os << ProcessorLevelName(level);
}

}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_SWEEP_H_
