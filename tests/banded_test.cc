// The banded path of large frames: byte-identical to one whole-frame call of
// the band converter, the large-frame threshold and the band layout, calls
// the whole-frame converter would refuse, and host threads converting large
// frames at once. (A banded decode as the first call of a process is in
// first_call/.)
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <opencv2/core/utility.hpp>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "parallel/loop_bodies.h"
#include "support/band_converter_calls.h"
#include "support/planar_frame.h"
#include "tintwell.h"

namespace {

using tintwell::testing::CheckedSliceBGRAToYUV420;
using tintwell::testing::CheckedSliceYUV420ToBGRA;
using tintwell::testing::PlanarFrame;

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  std::mt19937 rng(seed);
  for (uint8_t& b : out) b = static_cast<uint8_t>(rng() >> 24);
  return out;
}

size_t BGRASize(int width, int height) {
  return static_cast<size_t>(width) * height * 4;
}

struct FrameSize {
  int width, height;
  int y_pad, uv_pad;  // bytes of padding after each plane row
};

// Full HD and its heights of each stripe count, 4K, odd sizes, and a frame
// taller than wide; some with padded plane rows.
const FrameSize kLargeFrames[] = {
    {1920, 1080, 0, 0},  {1920, 1088, 64, 32}, {1920, 1084, 0, 0},
    {1920, 1082, 16, 8}, {1919, 1081, 0, 0},   {3840, 2160, 0, 0},
    {1080, 1920, 8, 4},  {1921, 1080, 3, 5},
};

#if defined(__SANITIZE_THREAD__)
// Under ThreadSanitizer every conversion is far slower; the race checks need
// the bands, not every selector nor the 4K frame.
const int kSelectors[] = {0, 3};
constexpr int64_t kMaxPixels = 1920 * 1920;
#else
const int kSelectors[] = {0, 1, 2, 3, -1, 9};
constexpr int64_t kMaxPixels = INT64_MAX;
#endif

PlanarFrame MakePlanes(const FrameSize& s, uint32_t seed) {
  const int chroma_width = (s.width + 1) / 2;
  PlanarFrame f(s.width, s.height, s.width + s.y_pad, chroma_width + s.uv_pad);
  f.FillRandom(seed);
  return f;
}

TEST(Banded, EncodingEqualsOneWholeFrameCall) {
  uint32_t seed = 1;
  for (const FrameSize& s : kLargeFrames) {
    if (int64_t{s.width} * s.height > kMaxPixels) continue;
    const std::vector<uint8_t> src =
        RandomBytes(BGRASize(s.width, s.height), seed++);
    const PlanarFrame before = MakePlanes(s, seed++);
    for (const int matrix : kSelectors) {
      PlanarFrame banded = before, single = before;
      ASSERT_EQ(
          BGRAToYUV420(banded.y.data(), banded.y_stride, banded.u.data(),
                       banded.uv_stride, banded.v.data(), banded.uv_stride,
                       src.data(), s.width, s.height, matrix),
          1);
      ASSERT_EQ(CheckedSliceBGRAToYUV420(single.y.data(), single.y_stride,
                                         single.u.data(), single.uv_stride,
                                         single.v.data(), single.uv_stride,
                                         src.data(), s.width, s.height, matrix),
                1);
      EXPECT_TRUE(banded.y == single.y && banded.u == single.u &&
                  banded.v == single.v)
          << s.width << "x" << s.height << " selector " << matrix;
    }
  }
}

TEST(Banded, DecodingEqualsOneWholeFrameCall) {
  uint32_t seed = 100;
  for (const FrameSize& s : kLargeFrames) {
    if (int64_t{s.width} * s.height > kMaxPixels) continue;
    const PlanarFrame f = MakePlanes(s, seed++);
    const std::vector<uint8_t> before =
        RandomBytes(BGRASize(s.width, s.height), seed++);
    for (const int matrix : kSelectors) {
      std::vector<uint8_t> banded = before, single = before;
      ASSERT_EQ(YUV420ToBGRA(banded.data(), s.width, s.height, f.y.data(),
                             f.y_stride, f.u.data(), f.uv_stride, f.v.data(),
                             f.uv_stride, matrix),
                1);
      ASSERT_EQ(CheckedSliceYUV420ToBGRA(
                    single.data(), s.width, s.height, f.y.data(), f.y_stride,
                    f.u.data(), f.uv_stride, f.v.data(), f.uv_stride, matrix),
                1);
      EXPECT_TRUE(banded == single)
          << s.width << "x" << s.height << " selector " << matrix;
    }
  }
}

// Records the bands of the conversions while it lives.
class BandRecorder {
 public:
  BandRecorder() {
    Bands().clear();
    tintwell::testing::SetBandObserver(&Record);
  }
  ~BandRecorder() { tintwell::testing::SetBandObserver(nullptr); }

  // The recorded row ranges in row order; clears the record.
  std::vector<std::pair<int, int>> Take() {
    std::lock_guard<std::mutex> lock(Mutex());
    std::vector<std::pair<int, int>> out;
    out.swap(Bands());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::pair<int, int>>& Bands() {
    static std::vector<std::pair<int, int>> bands;
    return bands;
  }
  static void Record(int32_t start, int32_t end) {
    std::lock_guard<std::mutex> lock(Mutex());
    Bands().emplace_back(start, end);
  }
};

// Equal bands of a frame cut in `count`.
std::vector<std::pair<int, int>> EvenBands(int height, int count) {
  std::vector<std::pair<int, int>> out;
  for (int k = 0; k < count; ++k) {
    out.emplace_back(k * height / count, (k + 1) * height / count);
  }
  return out;
}

// Below 1920 x 1080 in both directions a frame is one call on the caller's
// thread; otherwise it is cut into 4 bands when its height is a multiple of
// 8, 2 when a multiple of 4 only, else 1. The framework gets four threads
// here: one told to use a single thread runs every frame as one band.
TEST(Banded, ThresholdAndStripeCountShapeTheBands) {
  struct Case {
    int width, height;
    int bands;  // 0: not banded
  };
  const Case cases[] = {
      {1919, 1079, 0}, {1919, 1080, 4}, {1920, 1, 1},    {1920, 2, 1},
      {1920, 8, 4},    {1920, 1080, 4}, {1920, 1084, 2}, {1920, 1082, 1},
      {1920, 1081, 1}, {3840, 2160, 4}, {1000, 1800, 4}, {1000, 1804, 2},
  };
  struct FrameworkThreads {
    const int saved = cv::getNumThreads();
    FrameworkThreads() { cv::setNumThreads(4); }
    ~FrameworkThreads() { cv::setNumThreads(saved); }
  } four_threads;
  BandRecorder recorder;
  for (const Case& c : cases) {
    const std::vector<std::pair<int, int>> want =
        c.bands == 0 ? std::vector<std::pair<int, int>>{}
                     : EvenBands(c.height, c.bands);
    // Selector 3 encodes frames of a single row too.
    std::vector<uint8_t> bgra(BGRASize(c.width, c.height));
    PlanarFrame f(c.width, c.height);
    ASSERT_EQ(
        YUV420ToBGRA(bgra.data(), c.width, c.height, f.y.data(), f.y_stride,
                     f.u.data(), f.uv_stride, f.v.data(), f.uv_stride, 3),
        1);
    EXPECT_EQ(recorder.Take(), want) << "decode " << c.width << "x" << c.height;
    ASSERT_EQ(BGRAToYUV420(f.y.data(), f.y_stride, f.u.data(), f.uv_stride,
                           f.v.data(), f.uv_stride, bgra.data(), c.width,
                           c.height, 3),
              1);
    EXPECT_EQ(recorder.Take(), want) << "encode " << c.width << "x" << c.height;
  }
}

// The framework runs bands on threads besides the caller's: one without a
// parallel backend (OpenCV built without pthreads, as happens for Windows
// unless asked) runs every band on the calling thread. The framework may
// hand all four bands to the caller for one frame, so the check is over
// many frames.
std::mutex g_band_threads_mutex;
std::vector<std::thread::id> g_band_threads;
void RecordBandThread(int32_t, int32_t) {
  std::lock_guard<std::mutex> lock(g_band_threads_mutex);
  g_band_threads.push_back(std::this_thread::get_id());
}

TEST(Banded, BandsRunOnTheFrameworksThreads) {
  if (cv::getNumberOfCPUs() < 2) GTEST_SKIP() << "one processor";
  const int saved = cv::getNumThreads();
  cv::setNumThreads(4);
  constexpr int kW = 1920, kH = 1080, kFrames = 200;
  std::vector<uint8_t> bgra(BGRASize(kW, kH));
  PlanarFrame f(kW, kH);
  tintwell::testing::SetBandObserver(&RecordBandThread);
  size_t most_threads = 0;
  for (int i = 0; i < kFrames && most_threads < 2; ++i) {
    ASSERT_EQ(YUV420ToBGRA(bgra.data(), kW, kH, f.y.data(), f.y_stride,
                           f.u.data(), f.uv_stride, f.v.data(), f.uv_stride, 0),
              1);
    std::lock_guard<std::mutex> lock(g_band_threads_mutex);
    std::sort(g_band_threads.begin(), g_band_threads.end());
    const size_t distinct =
        std::unique(g_band_threads.begin(), g_band_threads.end()) -
        g_band_threads.begin();
    most_threads = std::max(most_threads, distinct);
    g_band_threads.clear();
  }
  tintwell::testing::SetBandObserver(nullptr);
  cv::setNumThreads(saved);
  std::printf("up to %zu threads ran one frame's bands\n", most_threads);
  EXPECT_GE(most_threads, 2u);
}

// A large encode whose plane strides make rows of any one plane share
// bytes runs as one call (no bands): bands would write those bytes at once.
// Rows that just fit their stride are still banded.
TEST(Banded, EncodeWithSharedPlaneRowsIsOneCall) {
  struct Case {
    const char* what;
    int y_stride, u_stride, v_stride;
    bool banded;
  };
  constexpr int kW = 1920, kH = 16;
  const Case cases[] = {
      {"rows that just fit", kW, kW / 2, kW / 2, true},
      {"zero strides", 0, 0, 0, false},
      {"short Y stride", kW - 1, kW / 2, kW / 2, false},
      {"short U stride only", kW, kW / 2 - 1, kW / 2, false},
      {"short V stride only", kW, kW / 2, kW / 2 - 1, false},
  };
  const std::vector<uint8_t> src = RandomBytes(BGRASize(kW, kH), 41);
  BandRecorder recorder;
  for (const Case& c : cases) {
    std::vector<uint8_t> y(size_t(kH) * kW), u(size_t(kH / 2) * kW / 2),
        v(size_t(kH / 2) * kW / 2);
    ASSERT_EQ(BGRAToYUV420(y.data(), c.y_stride, u.data(), c.u_stride, v.data(),
                           c.v_stride, src.data(), kW, kH, 0),
              1)
        << c.what;
    EXPECT_EQ(recorder.Take().empty(), !c.banded) << c.what;
  }
}

// A large frame the whole-frame converter cannot convert gives that call's
// answer, 0, writes nothing and runs no band; one it can convert gives the
// same bytes. Buffers hold 1920 x 1080 whatever the claimed size.
TEST(Banded, EncoderAnswersAsOneWholeFrameCallWouldForAnySize) {
  struct Case {
    const char* what;
    int width, height, matrix;
    bool null_packed;
    int32_t result;
  };
  const Case cases[] = {
      {"null packed buffer", 1920, 1080, 0, true, 0},
      {"height 0", 1920, 0, 0, false, 0},
      {"negative height", 1920, -1080, 0, false, 0},
      {"negative height 1", 1920, -1, 3, false, 0},
      {"one row", 1920, 1, 0, false, 0},
      {"one row, full-range BT.601", 1920, 1, 3, false, 1},
      {"one row, selector out of range", 1920, 1, 9, false, 0},
      {"one row, negative selector", 1920, 1, -3, false, 0},
      {"width 0", 0, 1080, 0, false, 0},
      {"negative width", -1920, 1080, 0, false, 0},
      {"width 1", 1, 1080, 0, false, 0},
      {"pitch overflow", INT_MAX / 4 + 1, 1080, 0, false, 0},
  };
  constexpr int kW = 1920, kH = 1080;
  const std::vector<uint8_t> src = RandomBytes(BGRASize(kW, kH), 5);
  const PlanarFrame before = MakePlanes({kW, kH, 0, 0}, 6);
  BandRecorder recorder;
  for (const Case& c : cases) {
    PlanarFrame banded = before, single = before;
    const uint8_t* packed = c.null_packed ? nullptr : src.data();
    EXPECT_EQ(BGRAToYUV420(banded.y.data(), kW, banded.u.data(), kW / 2,
                           banded.v.data(), kW / 2, packed, c.width, c.height,
                           c.matrix),
              c.result)
        << c.what;
    EXPECT_EQ(CheckedSliceBGRAToYUV420(single.y.data(), kW, single.u.data(),
                                       kW / 2, single.v.data(), kW / 2, packed,
                                       c.width, c.height, c.matrix),
              c.result)
        << c.what;
    EXPECT_TRUE(banded.y == single.y && banded.u == single.u &&
                banded.v == single.v)
        << c.what;
    if (c.result == 0) {
      EXPECT_TRUE(banded.y == before.y && banded.u == before.u &&
                  banded.v == before.v)
          << c.what;
      EXPECT_TRUE(recorder.Take().empty()) << c.what;
    }
    recorder.Take();
  }
}

TEST(Banded, DecoderAnswersAsOneWholeFrameCallWouldForAnySize) {
  struct Case {
    const char* what;
    int width, height;
    bool null_packed;
    int32_t result;
  };
  const Case cases[] = {
      {"null packed buffer", 1920, 1080, true, 0},
      {"height 0", 1920, 0, false, 0},
      {"negative height, bottom-up", 1920, -1080, false, 1},
      {"odd negative height, bottom-up", 1920, -1079, false, 1},
      {"one row", 1920, 1, false, 1},
      {"width 0", 0, 1080, false, 0},
      {"negative width", -1920, 1080, false, 0},
      {"width 1", 1, 1080, false, 1},
      {"pitch overflow", INT_MAX / 4 + 1, 1080, false, 0},
  };
  constexpr int kW = 1920, kH = 1080;
  const PlanarFrame f = MakePlanes({kW, kH, 0, 0}, 8);
  const std::vector<uint8_t> before = RandomBytes(BGRASize(kW, kH), 9);
  BandRecorder recorder;
  for (const Case& c : cases) {
    std::vector<uint8_t> banded = before, single = before;
    uint8_t* const banded_dst = c.null_packed ? nullptr : banded.data();
    uint8_t* const single_dst = c.null_packed ? nullptr : single.data();
    for (const int matrix : {0, 1}) {
      EXPECT_EQ(YUV420ToBGRA(banded_dst, c.width, c.height, f.y.data(), kW,
                             f.u.data(), kW / 2, f.v.data(), kW / 2, matrix),
                c.result)
          << c.what;
      EXPECT_EQ(CheckedSliceYUV420ToBGRA(single_dst, c.width, c.height,
                                         f.y.data(), kW, f.u.data(), kW / 2,
                                         f.v.data(), kW / 2, matrix),
                c.result)
          << c.what;
      EXPECT_TRUE(banded == single) << c.what << " selector " << matrix;
    }
    if (c.result == 0) {
      EXPECT_TRUE(banded == before) << c.what;
      EXPECT_TRUE(recorder.Take().empty()) << c.what;
    }
    recorder.Take();
  }
}

// When the framework fails to run the bands (here: every band throws), no
// exception reaches the host and the frame is still converted.
TEST(Banded, AFrameworkFailureStillConvertsTheFrame) {
  struct ThrowingObserver {
    ThrowingObserver() {
      tintwell::testing::SetBandObserver(
          [](int32_t, int32_t) { throw std::runtime_error("band failed"); });
    }
    ~ThrowingObserver() { tintwell::testing::SetBandObserver(nullptr); }
  };
  for (const FrameSize& s :
       {FrameSize{1920, 1080, 0, 0}, FrameSize{1920, 1081, 0, 0}}) {
    const PlanarFrame f = MakePlanes(s, 30);
    const std::vector<uint8_t> src =
        RandomBytes(BGRASize(s.width, s.height), 31);
    std::vector<uint8_t> bgra(src.size()), want_bgra(src.size());
    PlanarFrame planes = f, want_planes = f;
    CheckedSliceYUV420ToBGRA(want_bgra.data(), s.width, s.height, f.y.data(),
                             f.y_stride, f.u.data(), f.uv_stride, f.v.data(),
                             f.uv_stride, 1);
    CheckedSliceBGRAToYUV420(want_planes.y.data(), want_planes.y_stride,
                             want_planes.u.data(), want_planes.uv_stride,
                             want_planes.v.data(), want_planes.uv_stride,
                             src.data(), s.width, s.height, 1);
    ThrowingObserver throwing;
    EXPECT_EQ(
        YUV420ToBGRA(bgra.data(), s.width, s.height, f.y.data(), f.y_stride,
                     f.u.data(), f.uv_stride, f.v.data(), f.uv_stride, 1),
        1);
    EXPECT_EQ(BGRAToYUV420(planes.y.data(), planes.y_stride, planes.u.data(),
                           planes.uv_stride, planes.v.data(), planes.uv_stride,
                           src.data(), s.width, s.height, 1),
              1);
    EXPECT_TRUE(bgra == want_bgra) << s.height;
    EXPECT_TRUE(planes.y == want_planes.y && planes.u == want_planes.u &&
                planes.v == want_planes.v)
        << s.height;
  }
}

// Host threads released together, each converting its own large frames in
// both directions; every result equals the whole-frame call's.
TEST(Banded, HostThreadsConvertDistinctLargeFramesAtOnce) {
  constexpr int kThreads = 4, kRounds = 3;
  const FrameSize s{1920, 1080, 0, 0};
  struct Work {
    std::vector<uint8_t> bgra, want_bgra;
    PlanarFrame planes, want_planes;
    int matrix;
    bool ok = true;
  };
  std::vector<Work> work;
  for (int t = 0; t < kThreads; ++t) {
    Work w{RandomBytes(BGRASize(s.width, s.height), 40 + t),
           {},
           MakePlanes(s, 50 + t),
           MakePlanes(s, 50 + t),
           t};
    w.want_bgra.resize(w.bgra.size());
    CheckedSliceYUV420ToBGRA(w.want_bgra.data(), s.width, s.height,
                             w.planes.y.data(), w.planes.y_stride,
                             w.planes.u.data(), w.planes.uv_stride,
                             w.planes.v.data(), w.planes.uv_stride, w.matrix);
    CheckedSliceBGRAToYUV420(w.want_planes.y.data(), w.want_planes.y_stride,
                             w.want_planes.u.data(), w.want_planes.uv_stride,
                             w.want_planes.v.data(), w.want_planes.uv_stride,
                             w.want_bgra.data(), s.width, s.height, w.matrix);
    work.push_back(std::move(w));
  }
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (Work& w : work) {
    threads.emplace_back([&w, &waiting, s] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        PlanarFrame out = w.planes;
        YUV420ToBGRA(w.bgra.data(), s.width, s.height, w.planes.y.data(),
                     w.planes.y_stride, w.planes.u.data(), w.planes.uv_stride,
                     w.planes.v.data(), w.planes.uv_stride, w.matrix);
        BGRAToYUV420(out.y.data(), out.y_stride, out.u.data(), out.uv_stride,
                     out.v.data(), out.uv_stride, w.bgra.data(), s.width,
                     s.height, w.matrix);
        w.ok = w.ok && w.bgra == w.want_bgra && out.y == w.want_planes.y &&
               out.u == w.want_planes.u && out.v == w.want_planes.v;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (const Work& w : work) EXPECT_TRUE(w.ok) << "selector " << w.matrix;
}

}  // namespace
