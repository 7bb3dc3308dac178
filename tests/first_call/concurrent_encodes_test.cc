// Many threads whose first library call is an encode, released at the same
// moment, so the encoders' own choice of processor level runs under
// concurrent first use (ThreadSanitizer checks it in its build). Every
// thread must run the best level, not only give the right bytes: a choice
// published before it is complete would let a racing thread run the
// baseline, whose bytes are the same. This program holds this one test so
// that it meets a process where nothing has chosen yet.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cpu/processor_level.h"
#include "primitives/primitive_init.h"
#include "support/block_image.h"
#include "support/released_threads.h"

namespace tintwell {
namespace {

thread_local int t_conversions = 0;
thread_local ProcessorLevel t_level = ProcessorLevel::kBaseline;
void RecordLevel(ProcessorLevel level) {
  ++t_conversions;
  t_level = level;
}

struct ThreadResult {
  testing::PlanarFrame planes{0, 0};
  int conversions = 0;
  ProcessorLevel level = ProcessorLevel::kBaseline;
};

TEST(ConcurrentFirstEncode, EveryThreadRunsTheBestLevelAndAgrees) {
  ASSERT_FALSE(testing::LevelChosen());
  const int threads = testing::RacingThreadCount();
  std::mt19937 rng(23);
  const testing::BlockImage image = testing::RandomBlockImage(40, 12, rng);
  testing::ObserveLevels(RecordLevel);

  std::vector<ThreadResult> results(threads);
  testing::RunReleasedAtOnce(threads, [&](int t) {
    results[t].planes = testing::EncodeWithExport(t % 4, image);
    results[t].conversions = t_conversions;
    results[t].level = t_level;
  });
  testing::ObserveLevels(nullptr);

  const ProcessorLevel best = DetectedLevel();
  for (int t = 0; t < threads; ++t) {
    EXPECT_EQ(results[t].conversions, 1) << "thread " << t;
    EXPECT_EQ(results[t].level, best)
        << "thread " << t << " ran " << ProcessorLevelName(results[t].level);
    EXPECT_TRUE(
        testing::SamePlanes(image.Expected(t % 4), results[t].planes, image))
        << "thread " << t;
  }
  EXPECT_EQ(ChosenLevel(), best);
  EXPECT_FALSE(PrimitivesInitialized());
}

}  // namespace
}  // namespace tintwell
