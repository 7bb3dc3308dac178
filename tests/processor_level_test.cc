// The one chosen processor level and how each kernel family follows it: the
// detected level is what the processor's features imply, every level has a
// name and is counted, forcing reaches every runnable level in both
// families, and nothing but another force changes a forced level.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "primitives/primitives.h"
#include "packed/repack_rows.h"
#include "cpu/cpu_features.h"
#include "primitives/dispatch.h"
#include "cpu/processor_level.h"

namespace tintwell {
namespace {

#if defined(TINTWELL_X86_SIMD)
constexpr bool kX86Build = true;
#else
constexpr bool kX86Build = false;
#endif

// The level the features imply, written from the features themselves.
ProcessorLevel ImpliedLevel(const CpuFeatures& f) {
#if defined(TINTWELL_ARM64_SIMD)
  // Every AArch64 processor has NEON.
  static_cast<void>(f);
  return ProcessorLevel::kNeon;
#else
  if (!kX86Build) return ProcessorLevel::kBaseline;
  if (f.avx512) return ProcessorLevel::kAvx512;
  if (f.avx2) return ProcessorLevel::kAvx2;
  if (f.sse41) return ProcessorLevel::kSse41;
  return ProcessorLevel::kBaseline;
#endif
}

class ChosenLevelTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ChosenLevel(); }
  void TearDown() override { testing::ForceProcessorLevel(saved_); }

 private:
  ProcessorLevel saved_ = ProcessorLevel::kBaseline;
};

TEST(ProcessorLevel, DetectedLevelIsWhatTheFeaturesImply) {
  const ProcessorLevel detected = DetectedLevel();
  EXPECT_EQ(detected, ImpliedLevel(DetectCpuFeatures()));
  std::printf("[ level    ] detected: %s\n", ProcessorLevelName(detected));
}

TEST(ProcessorLevel, EveryLevelIsNamedAndCounted) {
  std::set<std::string> names;
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    const std::string name = ProcessorLevelName(static_cast<ProcessorLevel>(l));
    EXPECT_NE(name, "?") << "level " << l;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kProcessorLevelCount));
  // Nothing past the count is a level.
  EXPECT_STREQ(
      ProcessorLevelName(static_cast<ProcessorLevel>(kProcessorLevelCount)),
      "?");
}

TEST(ProcessorLevel, FamiliesFallBackToTheirBestTableBelow) {
  const int a = 1, c = 3;
  const int* const by_level[kProcessorLevelCount] = {&a};
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    EXPECT_EQ(TableAtOrBelow(by_level, static_cast<ProcessorLevel>(l)), &a);
  }
  // Only the top level has a table of its own besides the baseline.
  constexpr int kTop = kProcessorLevelCount - 1;
  static_assert(kTop >= 1, "a vector level on every target");
  const int* gapped[kProcessorLevelCount] = {&a};
  gapped[kTop] = &c;
  for (int l = 0; l < kTop; ++l) {
    EXPECT_EQ(TableAtOrBelow(gapped, static_cast<ProcessorLevel>(l)), &a);
  }
  EXPECT_EQ(TableAtOrBelow(gapped, static_cast<ProcessorLevel>(kTop)), &c);
}

// The highest level at or below `level` where `has` holds.
template <typename Has>
ProcessorLevel BestAtOrBelow(ProcessorLevel level, Has has) {
  int at = static_cast<int>(level);
  while (at > 0 && !has(static_cast<ProcessorLevel>(at))) --at;
  return static_cast<ProcessorLevel>(at);
}

TEST_F(ChosenLevelTest, ForcingReachesEveryRunnableLevelInBothFamilies) {
  const ProcessorLevel detected = DetectedLevel();
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(l);
    const char* name = ProcessorLevelName(level);
    const bool runs = level <= detected;
    EXPECT_EQ(testing::ForceProcessorLevel(level), runs) << name;
    if (!runs) {
      EXPECT_EQ(PrimitivesForLevel(level), nullptr) << name;
      EXPECT_EQ(RepackRowsForLevel(level), nullptr) << name;
      continue;
    }
    EXPECT_EQ(ChosenLevel(), level);
    // Each family runs its own best table at or below the chosen level.
    const ProcessorLevel primitives = BestAtOrBelow(
        level, [](ProcessorLevel at) { return PrimitivesForLevel(at) != nullptr; });
    const ProcessorLevel repacking = BestAtOrBelow(
        level, [](ProcessorLevel at) { return RepackRowsForLevel(at) != nullptr; });
    EXPECT_EQ(ActivePrimitives().level, primitives) << name;
    EXPECT_EQ(ActiveRepackRows().level, repacking) << name;
    if (const PrimitiveTable* t = PrimitivesForLevel(level)) {
      EXPECT_EQ(t->level, level);
    }
    if (const RepackRows* r = RepackRowsForLevel(level)) {
      EXPECT_EQ(r->level, level);
    }
  }
}

// Every runnable level has kernels of its own in both families, so forcing
// a level tests that level's kernels and not a fallback.
TEST(ProcessorLevel, BothFamiliesHaveEveryRunnableLevel) {
  for (int l = 0; l <= static_cast<int>(DetectedLevel()); ++l) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(l);
    EXPECT_NE(PrimitivesForLevel(level), nullptr) << ProcessorLevelName(level);
    EXPECT_NE(RepackRowsForLevel(level), nullptr) << ProcessorLevelName(level);
  }
}

TEST_F(ChosenLevelTest, InitPrimitivesKeepsAForcedLevel) {
  ASSERT_TRUE(testing::ForceProcessorLevel(ProcessorLevel::kBaseline));
  ASSERT_EQ(InitPrimitives(), StatusOk);
  EXPECT_EQ(ChosenLevel(), ProcessorLevel::kBaseline);
  EXPECT_EQ(ActivePrimitives().level, ProcessorLevel::kBaseline);
  EXPECT_EQ(ActiveRepackRows().level, ProcessorLevel::kBaseline);
}

TEST_F(ChosenLevelTest, ALevelAboveTheProcessorsIsRefusedAndChangesNothing) {
  const ProcessorLevel detected = DetectedLevel();
  ASSERT_TRUE(testing::ForceProcessorLevel(ProcessorLevel::kBaseline));
  if (static_cast<int>(detected) + 1 < kProcessorLevelCount) {
    EXPECT_FALSE(testing::ForceProcessorLevel(
        static_cast<ProcessorLevel>(static_cast<int>(detected) + 1)));
  }
  EXPECT_FALSE(testing::ForceProcessorLevel(
      static_cast<ProcessorLevel>(kProcessorLevelCount)));
  EXPECT_FALSE(testing::ForceProcessorLevel(static_cast<ProcessorLevel>(-1)));
  EXPECT_EQ(ChosenLevel(), ProcessorLevel::kBaseline);
}

}  // namespace
}  // namespace tintwell
