// The main of the programs in this folder. Each test here must make the
// first conversion of its process, so each program holds exactly one: run
// whole (as under an emulator) or by name, that test is the first to
// convert. A program that registers more refuses to run.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int tests = ::testing::UnitTest::GetInstance()->total_test_count();
  if (tests != 1) {
    std::fprintf(stderr,
                 "%s holds %d tests; a first-call program holds exactly one\n",
                 argv[0], tests);
    return 1;
  }
  return RUN_ALL_TESTS();
}
