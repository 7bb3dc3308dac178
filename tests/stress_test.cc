// Many host threads converting at once: the three 4:2:0 exports and both
// repacking directions, frames of mixed sizes on both sides of the
// banded-path limit, every selector. Each call's output must equal the
// output of the same call made alone on one thread beforehand, bytes it must
// not write included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/export_job.h"
#include "support/released_threads.h"

namespace {

#if defined(__SANITIZE_THREAD__)
#define TINTWELL_STRESS_SANITIZED 1
#elif defined(__SANITIZE_ADDRESS__)
#define TINTWELL_STRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define TINTWELL_STRESS_SANITIZED 1
#endif
#endif

#if defined(TINTWELL_STRESS_SANITIZED)
// Sanitized conversions are many times slower; the races need the threads
// and the bands, not full-HD frames or many rounds.
constexpr int kThreads = 8;
constexpr int kRounds = 3;
constexpr bool kFullHD = false;
#else
constexpr int kThreads = 12;
constexpr int kRounds = 4;
constexpr bool kFullHD = true;
#endif

using Export = tintwell::testing::Export;
using Job = tintwell::testing::ExportJob;
using Size = tintwell::testing::ExportSize;

// Small frames with odd edges and vector tails; banded ones by width, by
// height, with 4, 2 and 1 stripes; a bottom-up decode on each path.
std::vector<Size> Sizes() {
  std::vector<Size> sizes = {{2, 2},     {17, 9},    {64, 48},
                             {33, 17},   {1920, 8},  {1920, 12},
                             {1921, 10}, {24, 1080}, {7, 1082}};
  if (kFullHD) sizes.push_back({1920, 1080});
  return sizes;
}

std::vector<Job> MakeJobs() {
  const int kSelectors[] = {0, 1, 2, 3, -1, 9};
  std::vector<Job> jobs;
  uint32_t seed = 1;
  for (const Size& s : Sizes()) {
    jobs.emplace_back(Export::kYUV420ToBGR, s, 0, seed++);
    jobs.emplace_back(Export::kBGRToBGRA, s, 0, seed++);
    jobs.emplace_back(Export::kBGRAToBGR, s, 0, seed++);
    for (const int selector : kSelectors) {
      jobs.emplace_back(Export::kYUV420ToBGRA, s, selector, seed++);
      jobs.emplace_back(Export::kBGRAToYUV420, s, selector, seed++);
    }
    // Bottom-up decoding, on the single-call and the banded path.
    if (s.width == 17 || s.width == 1920) {
      jobs.emplace_back(Export::kYUV420ToBGRA, Size{s.width, -s.height},
                        s.width % 4, seed++);
    }
  }
  return jobs;
}

TEST(Stress, HostThreadsMatchSingleThreadedResults) {
  std::vector<Job> jobs = MakeJobs();
  for (Job& job : jobs) {
    job.expected.resize(job.OutputSize());
    ASSERT_EQ(job.Run(job.expected), 1) << job.Name();
  }

  std::atomic<int> mismatches{0};
  std::mutex first_mutex;
  std::string first_mismatch;
  tintwell::testing::RunReleasedAtOnce(kThreads, [&](int t) {
    std::vector<uint8_t> out;
    // Each thread walks the jobs from its own starting point, so at any
    // moment different sizes, paths and selectors run side by side.
    for (int round = 0; round < kRounds; ++round) {
      for (size_t k = 0; k < jobs.size(); ++k) {
        const Job& job = jobs[(k + 7 * t + round) % jobs.size()];
        out.resize(job.OutputSize());
        const int32_t result = job.Run(out);
        if (result == 1 && out == job.expected) continue;
        if (mismatches.fetch_add(1) == 0) {
          std::lock_guard<std::mutex> lock(first_mutex);
          first_mismatch = job.Name() + " on thread " + std::to_string(t) +
                           (result == 1 ? ": output differs" : ": returned 0");
        }
      }
    }
  });
  EXPECT_EQ(mismatches.load(), 0) << "first: " << first_mismatch;
}

}  // namespace
