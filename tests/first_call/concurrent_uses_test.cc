// Many threads whose first library call is a decode, released at the same
// moment, so the once-only initialization runs under concurrent first use
// (ThreadSanitizer checks it in its build). Each thread then encodes while
// others may still be initializing, and decodes again; every result must be
// exact, and run at the best level. This program holds this one test so that it
// meets an uninitialized process.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "primitives/dispatch.h"
#include "primitives/primitive_init.h"
#include "support/block_image.h"
#include "support/released_threads.h"
#include "support/yuv_image.h"
#include "tintwell.h"

namespace tintwell {
namespace {

thread_local std::vector<ProcessorLevel> t_levels;
void RecordLevel(ProcessorLevel level) { t_levels.push_back(level); }

struct ThreadWork {
  testing::PlanarFrame frame;
  std::vector<uint8_t> want_bgr;
  testing::BlockImage image;
  testing::PlanarFrame want_yuv;
  int32_t matrix;
  std::vector<uint8_t> first_bgr, second_bgr;
  testing::PlanarFrame got_yuv;
  int32_t results[3] = {};
  std::vector<ProcessorLevel> levels;  // of each conversion, in order

  ThreadWork(int t, testing::BlockImage img)
      : frame(testing::DecodeSweepFrame((37 * t) & 255)),
        want_bgr(testing::ExpectedBGR(frame)),
        image(std::move(img)),
        want_yuv(image.Expected(t % 4)),
        matrix(t % 4),
        first_bgr(want_bgr.size()),
        second_bgr(want_bgr.size()),
        got_yuv(image.width(), image.height()) {}

  int32_t Decode(std::vector<uint8_t>& out) const {
    return YUV420ToBGR(out.data(), frame.width, frame.height, frame.y.data(),
                       frame.y_stride, frame.u.data(), frame.uv_stride,
                       frame.v.data(), frame.uv_stride);
  }

  void Run() {
    results[0] = Decode(first_bgr);
    results[1] =
        BGRAToYUV420(got_yuv.y.data(), got_yuv.y_stride, got_yuv.u.data(),
                     got_yuv.uv_stride, got_yuv.v.data(), got_yuv.uv_stride,
                     image.bgra(), image.width(), image.height(), matrix);
    results[2] = Decode(second_bgr);
    levels = t_levels;
  }
};

TEST(ConcurrentFirstUse, ThreadsInitializeOnceAndConvertExactly) {
  ASSERT_FALSE(PrimitivesInitialized());
  const int threads = testing::RacingThreadCount();
  std::mt19937 rng(19);
  std::vector<ThreadWork> work;
  work.reserve(threads);
  for (int t = 0; t < threads; ++t)
    work.emplace_back(t, testing::RandomBlockImage(64, 16, rng));

  testing::ObserveLevels(RecordLevel);
  testing::RunReleasedAtOnce(threads, [&](int t) { work[t].Run(); });
  testing::ObserveLevels(nullptr);

  const std::vector<ProcessorLevel> best(3, DetectedLevel());
  for (int t = 0; t < threads; ++t) {
    const ThreadWork& w = work[t];
    // Each conversion ran the best level, the first ones included.
    EXPECT_EQ(w.levels, best) << "thread " << t;
    EXPECT_EQ(w.results[0], 1) << "thread " << t;
    EXPECT_EQ(w.results[1], 1) << "thread " << t;
    EXPECT_EQ(w.results[2], 1) << "thread " << t;
    EXPECT_TRUE(testing::SameBGR(w.want_bgr, w.first_bgr.data(), w.frame))
        << "first decode, thread " << t;
    EXPECT_TRUE(testing::SameBGR(w.want_bgr, w.second_bgr.data(), w.frame))
        << "second decode, thread " << t;
    EXPECT_TRUE(testing::SamePlanes(w.want_yuv, w.got_yuv, w.image))
        << "encode, thread " << t;
  }
  EXPECT_TRUE(PrimitivesInitialized());
  EXPECT_EQ(ChosenLevel(), DetectedLevel());
}

}  // namespace
}  // namespace tintwell
