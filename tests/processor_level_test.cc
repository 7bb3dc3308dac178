// The one chosen processor level and how each kernel family follows it: the
// detected level is what the processor's features imply, every level has a
// name and is counted, forcing reaches every runnable level in both
// families, and nothing but another force changes a forced level.
#include "cpu/processor_level.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/cpu_features.h"
#include "packed/repack_rows.h"
#include "primitives/dispatch.h"
#include "primitives/primitives.h"
#include "support/cpu_reference.h"

namespace tintwell {
namespace {

// The level the features imply, written from the features themselves.
ProcessorLevel ImpliedLevel(const CpuFeatures& f) {
#if defined(TINTWELL_ARM64_SIMD)
  // Every AArch64 processor has NEON.
  static_cast<void>(f);
  return ProcessorLevel::kNeon;
#elif defined(TINTWELL_X86_SIMD)
  if (f.avx512) return ProcessorLevel::kAvx512;
  if (f.avxvnni) return ProcessorLevel::kAvxVnni;
  if (f.avx2) return ProcessorLevel::kAvx2;
  if (f.sse41) return ProcessorLevel::kSse41;
  return ProcessorLevel::kBaseline;
#else
  static_cast<void>(f);
  return ProcessorLevel::kBaseline;
#endif
}

// Whether the features let `level` run, written from the features
// themselves; AVX-512 does not imply AVX-VNNI.
bool RunsWith(ProcessorLevel level, const CpuFeatures& f) {
  if (level == ProcessorLevel::kBaseline) return true;
#if defined(TINTWELL_ARM64_SIMD)
  static_cast<void>(f);
  return true;  // NEON, the one vector level
#elif defined(TINTWELL_X86_SIMD)
  switch (level) {
    case ProcessorLevel::kSse41:
      return f.sse41;
    case ProcessorLevel::kAvx2:
      return f.avx2;
    case ProcessorLevel::kAvxVnni:
      return f.avxvnni;
    case ProcessorLevel::kAvx512:
      return f.avx512;
    default:
      return false;
  }
#else
  static_cast<void>(f);
  return false;
#endif
}

// Repacking has no dot products for AVX-VNNI to fuse: it runs its AVX2
// rows there. Every other level has rows of its own.
bool RepackHasRowsOfItsOwn(ProcessorLevel level) {
#if defined(TINTWELL_X86_SIMD)
  return level != ProcessorLevel::kAvxVnni;
#else
  static_cast<void>(level);
  return true;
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

// The features each level's kernels need, written out here rather than
// taken from the rule under test. Every level of the list needs a row.
struct LevelNeeds {
  ProcessorLevel level;
  std::vector<bool CpuFeatures::*> features;
};
const LevelNeeds kLevelNeeds[] = {
    {ProcessorLevel::kBaseline, {}},
#if defined(TINTWELL_ARM64_SIMD)
    // Part of every AArch64 processor.
    {ProcessorLevel::kNeon, {}},
#elif defined(TINTWELL_X86_SIMD)
    {ProcessorLevel::kSse41, {&CpuFeatures::sse41}},
    {ProcessorLevel::kAvx2, {&CpuFeatures::avx2}},
    {ProcessorLevel::kAvxVnni, {&CpuFeatures::avxvnni}},
    {ProcessorLevel::kAvx512, {&CpuFeatures::avx512}},
#endif
};

CpuFeatures AllFeatures() {
  CpuFeatures f;
  f.sse41 = f.avx2 = f.avxvnni = f.avx512 = true;
  return f;
}

// On made-up feature sets, not only this machine's: with every feature each
// level of the list runs, and without any one feature it needs it does not
// run, whatever else the processor has.
TEST(ProcessorLevel, EachLevelRunsWithItsFeaturesAndNotWithoutAnyOne) {
  std::set<int> covered;
  for (const LevelNeeds& needs : kLevelNeeds) {
    const char* name = ProcessorLevelName(needs.level);
    covered.insert(static_cast<int>(needs.level));
    EXPECT_TRUE(LevelRunsWith(needs.level, AllFeatures())) << name;
    EXPECT_EQ(LevelRunsWith(needs.level, CpuFeatures{}), needs.features.empty())
        << name;
    for (bool CpuFeatures::*missing : needs.features) {
      CpuFeatures f = AllFeatures();
      f.*missing = false;
      EXPECT_FALSE(LevelRunsWith(needs.level, f)) << name;
    }
  }
  EXPECT_EQ(covered.size(), static_cast<size_t>(kProcessorLevelCount))
      << "a level of the list has no row in kLevelNeeds";
}

// The best level for a feature set is the highest one all of whose
// features it has.
TEST(ProcessorLevel, BestLevelIsTheHighestWhoseFeaturesArePresent) {
#if defined(TINTWELL_ARM64_SIMD)
  EXPECT_EQ(BestLevelFor(CpuFeatures{}), ProcessorLevel::kNeon);
  EXPECT_EQ(BestLevelFor(AllFeatures()), ProcessorLevel::kNeon);
#elif defined(TINTWELL_X86_SIMD)
  struct Case {
    bool sse41, avx2, avxvnni, avx512;
    ProcessorLevel best;
  };
  const Case cases[] = {
      {false, false, false, false, ProcessorLevel::kBaseline},
      {true, false, false, false, ProcessorLevel::kSse41},
      {true, true, false, false, ProcessorLevel::kAvx2},
      {true, true, true, false, ProcessorLevel::kAvxVnni},
      {true, true, false, true, ProcessorLevel::kAvx512},
      {true, true, true, true, ProcessorLevel::kAvx512},
      {true, false, false, true, ProcessorLevel::kAvx512},
      {false, true, false, false, ProcessorLevel::kAvx2},
  };
  for (const Case& c : cases) {
    CpuFeatures f;
    f.sse41 = c.sse41;
    f.avx2 = c.avx2;
    f.avxvnni = c.avxvnni;
    f.avx512 = c.avx512;
    EXPECT_EQ(BestLevelFor(f), c.best)
        << c.sse41 << c.avx2 << c.avxvnni << c.avx512;
  }
#else
  EXPECT_EQ(BestLevelFor(AllFeatures()), ProcessorLevel::kBaseline);
#endif
}

// The library's CPUID reading against the compiler's own query, feature
// by feature: a bit read from the wrong place shows here, instead of as a
// lower level whose level tests are all skipped.
TEST(ProcessorLevel, DetectionAgreesWithTheCompilersFeatureQuery) {
  CpuFeatures compiler;
  if (!testing::CompilerCpuFeatures(&compiler)) {
    GTEST_SKIP() << "no compiler feature query in this build";
  }
  const CpuFeatures detected = DetectCpuFeatures();
  EXPECT_EQ(detected.sse41, compiler.sse41);
  EXPECT_EQ(detected.avx2, compiler.avx2);
  EXPECT_EQ(detected.avxvnni, compiler.avxvnni);
  EXPECT_EQ(detected.avx512, compiler.avx512);
  EXPECT_EQ(DetectedLevel(), BestLevelFor(compiler));
}

#if defined(__linux__) && defined(TINTWELL_X86_SIMD)
// The flags the kernel lists for the first processor (cleared there too
// when the kernel does not save a register state).
std::set<std::string> CpuinfoFlags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::set<std::string> flags;
    for (std::string w; words >> w;) flags.insert(w);
    return flags;
  }
  return {};
}

TEST(ProcessorLevel, DetectionAgreesWithProcCpuinfo) {
  const std::set<std::string> flags = CpuinfoFlags();
  if (flags.empty()) GTEST_SKIP() << "no flags in /proc/cpuinfo";
  const auto all = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (flags.count(n) == 0) return false;
    }
    return true;
  };
  CpuFeatures listed;
  listed.sse41 = all({"sse2", "ssse3", "sse4_1"});
  listed.avx2 = listed.sse41 && all({"avx", "avx2"});
  listed.avxvnni = listed.avx2 && all({"avx_vnni"});
  listed.avx512 = listed.avx2 && all({"avx512f", "avx512bw", "avx512vl",
                                      "avx512vbmi", "avx512_vnni"});
  const CpuFeatures detected = DetectCpuFeatures();
  EXPECT_EQ(detected.sse41, listed.sse41);
  EXPECT_EQ(detected.avx2, listed.avx2);
  EXPECT_EQ(detected.avxvnni, listed.avxvnni);
  EXPECT_EQ(detected.avx512, listed.avx512);
}
#endif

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
  const TablesByLevel<int> by_level = {&a};
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    EXPECT_EQ(TableAtOrBelow(by_level, static_cast<ProcessorLevel>(l)), &a);
  }
  // Only the top level has a table of its own besides the baseline.
  constexpr int kTop = kProcessorLevelCount - 1;
  TablesByLevel<int> gapped = {&a};
  gapped[kTop] = &c;
  for (int l = 0; l < kTop; ++l) {
    EXPECT_EQ(TableAtOrBelow(gapped, static_cast<ProcessorLevel>(l)), &a);
  }
  const bool top_runs = LevelRunsHere(static_cast<ProcessorLevel>(kTop));
  EXPECT_EQ(TableAtOrBelow(gapped, static_cast<ProcessorLevel>(kTop)),
            top_runs ? &c : &a);
}

// The check each family's tables pass when they compile: one table per
// level, lowest first, none at a level the family borrows, and never a
// borrowed baseline.
struct LevelOnly {
  ProcessorLevel level;
};
bool BorrowsNothing(ProcessorLevel) { return false; }
bool BorrowsTop(ProcessorLevel level) {
  return static_cast<int>(level) == kProcessorLevelCount - 1;
}
bool BorrowsBaseline(ProcessorLevel level) {
  return level == ProcessorLevel::kBaseline;
}

TEST(ProcessorLevel, TablesPassTheLevelCheckOnlyWithOnePerLevelInOrder) {
  if (kProcessorLevelCount < 2) GTEST_SKIP() << "one level: none to misplace";
  std::vector<LevelOnly> every;
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    every.push_back({static_cast<ProcessorLevel>(l)});
  }
  std::vector<LevelOnly> all_but_top(every.begin(), every.end() - 1);
  std::vector<LevelOnly> all_but_baseline(every.begin() + 1, every.end());
  std::vector<LevelOnly> swapped = every, doubled = every, none;
  std::swap(swapped.front(), swapped.back());
  doubled.back() = doubled.front();
  struct Case {
    const char* what;
    const std::vector<LevelOnly>& tables;
    bool (*borrows)(ProcessorLevel);
    bool passes;
  };
  const Case cases[] = {
      {"every level", every, BorrowsNothing, true},
      {"every level but a borrowed top", all_but_top, BorrowsTop, true},
      {"a table at a borrowed level", every, BorrowsTop, false},
      {"the top level missing", all_but_top, BorrowsNothing, false},
      {"the baseline borrowed", all_but_baseline, BorrowsBaseline, false},
      {"the lowest and highest swapped", swapped, BorrowsNothing, false},
      {"the baseline twice", doubled, BorrowsNothing, false},
      {"no table", none, BorrowsNothing, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OneTablePerLevel(c.tables.data(), c.tables.size(), c.borrows),
              c.passes)
        << c.what;
  }
}

// A family's table at a level this processor cannot run is passed over,
// even when a level above it runs (AVX-512 without AVX-VNNI).
TEST(ProcessorLevel, FamiliesPassOverTablesThatCannotRunHere) {
  const int a = 1, c = 3;
  const CpuFeatures features = DetectCpuFeatures();
  for (int l = 1; l < kProcessorLevelCount; ++l) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(l);
    TablesByLevel<int> by_level = {&a};
    by_level[l] = &c;
    const int* const want = RunsWith(level, features) ? &c : &a;
    for (int above = l; above < kProcessorLevelCount; ++above) {
      EXPECT_EQ(TableAtOrBelow(by_level, static_cast<ProcessorLevel>(above)),
                want)
          << ProcessorLevelName(level) << " under "
          << ProcessorLevelName(static_cast<ProcessorLevel>(above));
    }
  }
}

// The highest level at or below `level` where `has` holds.
template <typename Has>
ProcessorLevel BestAtOrBelow(ProcessorLevel level, Has has) {
  int at = static_cast<int>(level);
  while (at > 0 && !has(static_cast<ProcessorLevel>(at))) --at;
  return static_cast<ProcessorLevel>(at);
}

TEST_F(ChosenLevelTest, ForcingReachesEveryRunnableLevelInBothFamilies) {
  const CpuFeatures features = DetectCpuFeatures();
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(l);
    const char* name = ProcessorLevelName(level);
    const bool runs = RunsWith(level, features);
    EXPECT_EQ(testing::ForceProcessorLevel(level), runs) << name;
    if (!runs) {
      EXPECT_EQ(PrimitivesForLevel(level), nullptr) << name;
      EXPECT_EQ(RepackRowsForLevel(level), nullptr) << name;
      continue;
    }
    EXPECT_EQ(ChosenLevel(), level);
    // Each family runs its own best table at or below the chosen level.
    const ProcessorLevel primitives = BestAtOrBelow(
        level,
        [](ProcessorLevel at) { return PrimitivesForLevel(at) != nullptr; });
    const ProcessorLevel repacking = BestAtOrBelow(
        level,
        [](ProcessorLevel at) { return RepackRowsForLevel(at) != nullptr; });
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

// Every runnable level has primitives of its own, so forcing a level tests
// that level's kernels and not a fallback; so has repacking, but for
// AVX-VNNI, which has no dot products to fuse there and runs its AVX2 rows.
TEST(ProcessorLevel, RunnableLevelsHaveOwnPrimitivesAndAllButAvxVnniOwnRows) {
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(l);
    if (!LevelRunsHere(level)) continue;
    EXPECT_NE(PrimitivesForLevel(level), nullptr) << ProcessorLevelName(level);
    EXPECT_EQ(RepackRowsForLevel(level) != nullptr,
              RepackHasRowsOfItsOwn(level))
        << ProcessorLevelName(level);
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
