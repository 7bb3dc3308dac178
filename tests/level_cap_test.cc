// TINTWELL_CPU caps the level a process chooses on its first conversion:
// each level name (in any case) lowers the level to the best one at or
// below it, a name of no level or an unset variable leaves the detected
// level, the variable is read once, and the test hook that forces a level
// wins over it. The choice is made once per process, so every case runs in
// a child process of its own that sets the variable before its first
// conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "cpu/level_cap.h"
#include "cpu/processor_level.h"
#include "primitives/primitives.h"

namespace tintwell {
namespace {

#if GTEST_HAS_DEATH_TEST
// Child exit codes: kLevelExit + the level its first conversion ran at.
constexpr int kLevelExit = 20;
constexpr int kChosenTooEarly = 3;
constexpr int kNoConversionSeen = 4;

void SetCap(const char* value) {
#if defined(_WIN32)
  SetEnvironmentVariableA(kLevelCapVariable, value);
#else
  if (value == nullptr) {
    unsetenv(kLevelCapVariable);
  } else {
    setenv(kLevelCapVariable, value, 1);
  }
#endif
}

int g_level_run = -1;
void RecordLevel(ProcessorLevel level) {
  g_level_run = static_cast<int>(level);
}

// Encodes one 2x2 block, the first conversion of the process, and exits
// with the level it ran at.
[[noreturn]] void ExitWithLevelOfAnEncode() {
  g_level_run = -1;
  testing::ObserveLevels(RecordLevel);
  const uint8_t bgra[16] = {};
  uint8_t y[4], u, v;
  uint8_t* const planes[3] = {y, &u, &v};
  const int32_t strides[3] = {2, 1, 1};
  EncodeBT709(bgra, 8, planes, strides, {2, 2});
  std::_Exit(g_level_run < 0 ? kNoConversionSeen : kLevelExit + g_level_run);
}

[[noreturn]] void FirstEncodeWithCap(const char* value) {
  SetCap(value);
  if (testing::LevelChosen()) std::_Exit(kChosenTooEarly);
  ExitWithLevelOfAnEncode();
}

::testing::ExitedWithCode RanAt(ProcessorLevel level) {
  return ::testing::ExitedWithCode(kLevelExit + static_cast<int>(level));
}

class LevelCap : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The children inherit no cap but their own.
    SetCap(nullptr);
  }
};

TEST_F(LevelCap, EachNameCapsTheFirstChoiceAtOrBelowIt) {
  const ProcessorLevel detected = DetectedLevel();
  for (int at = 0; at < kProcessorLevelCount; ++at) {
    const ProcessorLevel named = static_cast<ProcessorLevel>(at);
    // The best level this processor runs at or below the named one.
    int want = std::min(at, static_cast<int>(detected));
    while (want > 0 && !LevelRunsHere(static_cast<ProcessorLevel>(want))) {
      --want;
    }
    std::string upper = ProcessorLevelName(named);
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    for (const std::string& name :
         {std::string(ProcessorLevelName(named)), upper}) {
      EXPECT_EXIT(FirstEncodeWithCap(name.c_str()),
                  RanAt(static_cast<ProcessorLevel>(want)), "")
          << name;
    }
  }
}

TEST_F(LevelCap, NoNameOrAnUnknownOneLeavesTheDetectedLevel) {
  const ProcessorLevel detected = DetectedLevel();
  EXPECT_EXIT(FirstEncodeWithCap(nullptr), RanAt(detected), "") << "unset";
  // The value is copied into a buffer of 32 bytes: 31 characters fit with
  // their terminator, 32 and 33 do not (AddressSanitizer builds catch a
  // copy that writes past the buffer).
  for (const std::string& value :
       {std::string(), std::string("none"), std::string("avx"),
        std::string("sse4"), std::string("sse4.1 "), std::string(" avx2"),
        std::string("avx2,sse4.1"), std::string("baseline-"),
        std::string("baseline") + std::string(23, ' '),
        std::string("baseline") + std::string(24, ' '),
        std::string("baseline") + std::string(25, ' '),
        std::string("a-name-longer-than-any-level-name-the-list-has")}) {
    EXPECT_EXIT(FirstEncodeWithCap(value.c_str()), RanAt(detected), "")
        << "\"" << value << "\" (" << value.size() << " characters)";
  }
}

TEST_F(LevelCap, IsReadOnceWhenTheLevelIsFirstChosen) {
  EXPECT_EXIT(
      {
        SetCap("baseline");
        ChosenLevel();
        SetCap(ProcessorLevelName(DetectedLevel()));
        ExitWithLevelOfAnEncode();
      },
      RanAt(ProcessorLevel::kBaseline), "");
}

TEST_F(LevelCap, ALevelForcedByTheTestHookWins) {
  const ProcessorLevel detected = DetectedLevel();
  // Forced before the first choice: the variable is never read.
  EXPECT_EXIT(
      {
        SetCap("baseline");
        if (!testing::ForceProcessorLevel(detected)) std::_Exit(1);
        ExitWithLevelOfAnEncode();
      },
      RanAt(detected), "");
  // Forced after it: the forced level replaces the capped one.
  EXPECT_EXIT(
      {
        SetCap("baseline");
        if (ChosenLevel() != ProcessorLevel::kBaseline) std::_Exit(1);
        if (!testing::ForceProcessorLevel(detected)) std::_Exit(1);
        ExitWithLevelOfAnEncode();
      },
      RanAt(detected), "");
}

#endif  // GTEST_HAS_DEATH_TEST

TEST(LevelNamed, KnowsEveryLevelByItsNameAndNothingElse) {
  for (int at = 0; at < kProcessorLevelCount; ++at) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(at);
    ProcessorLevel found = ProcessorLevel::kBaseline;
    EXPECT_TRUE(LevelNamed(ProcessorLevelName(level), &found))
        << ProcessorLevelName(level);
    EXPECT_EQ(found, level);
  }
  ProcessorLevel untouched = ProcessorLevel::kBaseline;
  EXPECT_FALSE(LevelNamed("?", &untouched));
  EXPECT_FALSE(LevelNamed("", &untouched));
}

}  // namespace
}  // namespace tintwell
