// The first calls of the process, all at once: the primitives' once-only
// initialization, the choice of the processor level and libyuv's processor
// probe race each other and the conversions that already run. Each call
// must give what the same call gives again afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cpu/processor_level.h"
#include "primitives/primitive_init.h"
#include "support/export_job.h"
#include "support/released_threads.h"

namespace {

using Export = tintwell::testing::Export;
using Job = tintwell::testing::ExportJob;
using Size = tintwell::testing::ExportSize;

TEST(Stress, FirstCallsOfEveryExportRaceEachOther) {
  ASSERT_FALSE(tintwell::PrimitivesInitialized());
  ASSERT_FALSE(tintwell::testing::LevelChosen());
  const Export kExports[] = {Export::kYUV420ToBGR, Export::kYUV420ToBGRA,
                             Export::kBGRAToYUV420, Export::kBGRToBGRA,
                             Export::kBGRAToBGR};
  std::vector<Job> jobs;
  uint32_t seed = 100;
  for (const Export what : kExports) {
    for (const Size s : {Size{17, 9}, Size{1920, 8}}) {
      jobs.emplace_back(what, s, 1, seed++);
    }
  }
  std::vector<std::vector<uint8_t>> first(jobs.size());
  std::vector<int32_t> results(jobs.size());
  tintwell::testing::RunReleasedAtOnce(static_cast<int>(jobs.size()),
                                       [&](int t) {
                                         first[t].resize(jobs[t].OutputSize());
                                         results[t] = jobs[t].Run(first[t]);
                                       });
  for (size_t t = 0; t < jobs.size(); ++t) {
    std::vector<uint8_t> again(jobs[t].OutputSize());
    ASSERT_EQ(jobs[t].Run(again), 1) << jobs[t].Name();
    EXPECT_EQ(results[t], 1) << jobs[t].Name();
    EXPECT_TRUE(first[t] == again) << jobs[t].Name();
  }
}

}  // namespace
