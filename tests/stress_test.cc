// Many host threads converting at once: the three 4:2:0 exports and both
// repacking directions, frames of mixed sizes on both sides of the
// banded-path limit, every selector. Each call's output must equal the
// output of the same call made alone on one thread beforehand, bytes it must
// not write included.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "primitives/primitive_init.h"
#include "support/planar_frame.h"
#include "support/released_threads.h"
#include "tintwell.h"

namespace {

using tintwell::testing::PlanarFrame;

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

// Everything a thread writes starts as this, so bytes a call leaves alone
// compare equal too.
constexpr uint8_t kUnwritten = 0xA5;

enum class Export {
  kYUV420ToBGR,
  kYUV420ToBGRA,
  kBGRAToYUV420,
  kBGRToBGRA,
  kBGRAToBGR
};

// Repacking copies into a canvas of another size: wider and taller when
// widening, one column narrower when narrowing.
constexpr int kWidenExtraColumns = 3, kWidenExtraRows = 1;

struct Size {
  int width, height;
};

// Small frames with odd edges and vector tails; banded ones by width, by
// height, with 4, 2 and 1 stripes; a bottom-up decode on each path.
std::vector<Size> Sizes() {
  std::vector<Size> sizes = {{2, 2},     {17, 9},    {64, 48},
                             {33, 17},   {1920, 8},  {1920, 12},
                             {1921, 10}, {24, 1080}, {7, 1082}};
  if (kFullHD) sizes.push_back({1920, 1080});
  return sizes;
}

struct Job {
  Export what;
  int width, height, selector;
  PlanarFrame planes;           // input of the decoders
  std::vector<uint8_t> packed;  // input of the encoder
  std::vector<uint8_t> expected;

  Job(Export what, Size s, int selector, uint32_t seed)
      : what(what),
        width(s.width),
        height(s.height),
        selector(selector),
        // Padded strides, so rows do not simply follow one another.
        planes(s.width, std::abs(s.height), s.width + 3,
               (s.width + 1) / 2 + 5) {
    std::mt19937 rng(seed);
    const size_t pixels = static_cast<size_t>(width) * std::abs(height);
    switch (what) {
      case Export::kYUV420ToBGR:
      case Export::kYUV420ToBGRA:
        planes.FillRandom(seed);
        return;
      case Export::kBGRToBGRA:
        packed.resize(pixels * 3);
        break;
      case Export::kBGRAToYUV420:
      case Export::kBGRAToBGR:
        packed.resize(pixels * 4);
        break;
    }
    for (uint8_t& b : packed) b = static_cast<uint8_t>(rng() >> 24);
  }

  size_t OutputSize() const {
    const size_t pixels = static_cast<size_t>(width) * std::abs(height);
    switch (what) {
      case Export::kYUV420ToBGR:
        return pixels * 3;
      case Export::kYUV420ToBGRA:
        return pixels * 4;
      case Export::kBGRToBGRA:
        return static_cast<size_t>(width + kWidenExtraColumns) *
               (height + kWidenExtraRows) * 4;
      case Export::kBGRAToBGR:
        return static_cast<size_t>(width - 1) * height * 3;
      case Export::kBGRAToYUV420:
        break;
    }
    return planes.y.size() + planes.u.size() + planes.v.size();
  }

  // One call into `out` (OutputSize bytes, first set to kUnwritten).
  int32_t Run(std::vector<uint8_t>& out) const {
    std::fill(out.begin(), out.end(), kUnwritten);
    const PlanarFrame& p = planes;
    switch (what) {
      case Export::kYUV420ToBGR:
        return YUV420ToBGR(out.data(), width, height, p.y.data(), p.y_stride,
                           p.u.data(), p.uv_stride, p.v.data(), p.uv_stride);
      case Export::kYUV420ToBGRA:
        return YUV420ToBGRA(out.data(), width, height, p.y.data(), p.y_stride,
                            p.u.data(), p.uv_stride, p.v.data(), p.uv_stride,
                            selector);
      case Export::kBGRToBGRA:
        return BGRToBGRA(out.data(), width + kWidenExtraColumns,
                         height + kWidenExtraRows, packed.data(), width,
                         height);
      case Export::kBGRAToBGR:
        return BGRAToBGR(out.data(), width - 1, height, packed.data(), width,
                         height);
      case Export::kBGRAToYUV420:
        break;
    }
    uint8_t* y = out.data();
    uint8_t* u = y + p.y.size();
    uint8_t* v = u + p.u.size();
    return BGRAToYUV420(y, p.y_stride, u, p.uv_stride, v, p.uv_stride,
                        packed.data(), width, height, selector);
  }

  std::string Name() const {
    static const char* const kNames[] = {"YUV420ToBGR", "YUV420ToBGRA",
                                         "BGRAToYUV420", "BGRToBGRA",
                                         "BGRAToBGR"};
    std::ostringstream name;
    name << kNames[static_cast<int>(what)] << " " << width << "x" << height
         << " selector " << selector;
    return name.str();
  }
};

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

// The first calls of the process, all at once: the primitives' once-only
// initialization, the choice of the processor level and libyuv's processor
// probe race each other and the conversions that already run. ctest gives every
// test a process of its own.
TEST(Stress, FirstCallsOfEveryExportRaceEachOther) {
  if (tintwell::PrimitivesInitialized()) {
    GTEST_SKIP() << "needs a process with no earlier conversion";
  }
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
