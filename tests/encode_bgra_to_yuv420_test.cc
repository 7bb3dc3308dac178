// The four BGRA encoder primitives at every processor level against the
// reference formulas: every pixel value for luma, every per-channel block
// sum for chroma, extreme and random blocks; and their status codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "primitives/dispatch.h"
#include "primitives/primitives.h"
#include "support/block_image.h"
#include "support/guarded_buffer.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace tintwell {
namespace {

using testing::BlockImage;
using testing::Pixel;
using testing::PlanarFrame;

constexpr int kMatrices[] = {reference::kBT709, reference::kBT709Full,
                             reference::kBT601, reference::kBT601Full};

// Encodes `image` with every matrix at every level and compares each result
// with the reference.
void ExpectFormulaValues(const BlockImage& image, const char* what) {
  for (int matrix : kMatrices) {
    const PlanarFrame want = image.Expected(matrix);
    for (ProcessorLevel level : testing::RunnableLevels()) {
      ASSERT_TRUE(testing::ForceProcessorLevel(level));
      ASSERT_TRUE(testing::SamePlanes(
          want, testing::EncodeWithPrimitive(matrix, image), image))
          << what << ", matrix " << matrix << ", level " << int(level);
    }
  }
}

TEST(EncodeBGRAToYUV420, LumaOfEveryPixelValue) {
  // One image per R value; B runs along the rows and G down the columns,
  // so the 256 images hold every (B, G, R) once.
  for (int r = 0; r < 256; r += testing::SweepStep(17)) {
    BlockImage image(128, 128);
    for (int j = 0; j < 128; ++j) {
      for (int i = 0; i < 128; ++i) {
        const Pixel px[4] = {
            {uint8_t(2 * i), uint8_t(2 * j), uint8_t(r)},
            {uint8_t(2 * i + 1), uint8_t(2 * j), uint8_t(r)},
            {uint8_t(2 * i), uint8_t(2 * j + 1), uint8_t(r)},
            {uint8_t(2 * i + 1), uint8_t(2 * j + 1), uint8_t(r)},
        };
        image.SetBlock(i, j, px);
      }
    }
    ExpectFormulaValues(image, ("R = " + std::to_string(r)).c_str());
  }
}

// Chroma depends on the block's three channel sums. Each sweep runs two
// channels through every pair of sums 0..1020 and sets the third by a rule;
// every sum is spread over the four pixels in a way that changes from block
// to block.
struct SumSweep {
  const char* what;
  int first, second;  // channels 0 B, 1 G, 2 R
  std::function<int(int, int)> third_sum;
};

TEST(EncodeBGRAToYUV420, ChromaOfEveryChannelSum) {
  constexpr int kSums = 1021;
  const SumSweep sweeps[] = {
      {"B x R, G sum 0", 0, 2, [](int, int) { return 0; }},
      {"B x R, G sum 1020", 0, 2, [](int, int) { return 1020; }},
      {"B x R, G sum varied", 0, 2,
       [](int a, int b) { return (7 * a + 13 * b) % kSums; }},
      {"B x G, R sum varied", 0, 1,
       [](int a, int b) { return (11 * a + 5 * b + 300) % kSums; }},
      {"G x R, B sum varied", 1, 2,
       [](int a, int b) { return (3 * a + 17 * b + 600) % kSums; }},
  };
  const int step = testing::SweepStep(13);
  std::mt19937 rng(2);
  for (const SumSweep& s : sweeps) {
    const int n = (kSums + step - 1) / step;
    BlockImage image(n, n);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        int sums[3];
        const int third = 3 - s.first - s.second;
        sums[s.first] = std::min(i * step, kSums - 1);
        sums[s.second] = std::min(j * step, kSums - 1);
        sums[third] = s.third_sum(sums[s.first], sums[s.second]);
        std::array<uint8_t, 4> split[3];
        for (int c = 0; c < 3; ++c) {
          split[c] = testing::SplitSum(
              sums[c], (i + 2 * j + c) % testing::kSplitStyles, rng);
        }
        Pixel px[4];
        for (int k = 0; k < 4; ++k)
          px[k] = {split[0][k], split[1][k], split[2][k]};
        image.SetBlock(i, j, px);
      }
    }
    ExpectFormulaValues(image, s.what);
  }
}

TEST(EncodeBGRAToYUV420, ChromaStaysInItsDocumentedRange) {
  // The reference itself must not wrap: the chroma of every extreme sum
  // triple lies in each encoder's stated range.
  struct Range {
    int matrix, u_lo, u_hi, v_lo, v_hi;
  };
  const Range ranges[] = {{reference::kBT709, 16, 240, 16, 240},
                          {reference::kBT601, 16, 240, 16, 240},
                          {reference::kBT709Full, 1, 254, 1, 254},
                          {reference::kBT601Full, 17, 239, 0, 255}};
  for (const Range& r : ranges) {
    int u_lo = 255, u_hi = 0, v_lo = 255, v_hi = 0;
    for (int pattern = 0; pattern < 8; ++pattern) {
      const Pixel p = {uint8_t(pattern & 1 ? 255 : 0),
                       uint8_t(pattern & 2 ? 255 : 0),
                       uint8_t(pattern & 4 ? 255 : 0)};
      const Pixel px[4] = {p, p, p, p};
      const reference::BlockYuv out = reference::EncodeBlock(r.matrix, px);
      u_lo = std::min<int>(u_lo, out.u);
      u_hi = std::max<int>(u_hi, out.u);
      v_lo = std::min<int>(v_lo, out.v);
      v_hi = std::max<int>(v_hi, out.v);
    }
    EXPECT_EQ(u_lo, r.u_lo) << r.matrix;
    EXPECT_EQ(u_hi, r.u_hi) << r.matrix;
    EXPECT_EQ(v_lo, r.v_lo) << r.matrix;
    EXPECT_EQ(v_hi, r.v_hi) << r.matrix;
  }
}

TEST(EncodeBGRAToYUV420, EveryZeroOr255Block) {
  // All 2^12 blocks whose twelve colour bytes are each 0 or 255.
  BlockImage image(64, 64);
  for (int pattern = 0; pattern < 4096; ++pattern) {
    Pixel px[4];
    for (int k = 0; k < 4; ++k) {
      for (int c = 0; c < 3; ++c) {
        px[k][c] = (pattern >> (3 * k + c)) & 1 ? 255 : 0;
      }
    }
    image.SetBlock(pattern % 64, pattern / 64, px);
  }
  ExpectFormulaValues(image, "0/255 blocks");
}

TEST(EncodeBGRAToYUV420, RandomBlocksAtEveryRowLength) {
  // Random blocks whose four pixels all differ, in rows of 1 to 80 blocks,
  // so every tail length a vector step can leave is met.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int across = 1; across <= 80; ++across) {
    BlockImage image(across, 3);
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < across; ++i) {
        Pixel px[4];
        for (int k = 0; k < 4; ++k) {
          bool repeated;
          do {
            px[k] = {uint8_t(byte(rng)), uint8_t(byte(rng)),
                     uint8_t(byte(rng))};
            repeated = std::find(px, px + k, px[k]) != px + k;
          } while (repeated);
        }
        image.SetBlock(i, j, px);
      }
    }
    ExpectFormulaValues(
        image, ("random, blocks across " + std::to_string(across)).c_str());
  }
}

using EncodeFn = PrimitiveStatus (*)(const uint8_t*, int32_t, uint8_t* const[3],
                                     const int32_t[3], ImageSize);

struct EncoderCase {
  const char* name;
  EncodeFn encode;
  bool takes_one_pixel_sides;
};

struct StatusCase {
  const char* what;
  bool null_src, null_planes_array, null_strides_array;
  int null_plane;  // -1 none, else 0..2 (Y, U, V)
  int32_t width, height;
  PrimitiveStatus want, want_one_pixel_sides;
};

TEST(EncodeBGRAToYUV420, StatusCodes) {
  const EncoderCase encoders[] = {
      {"BT709", EncodeBT709, false},
      {"BT709Full", EncodeBT709Full, false},
      {"BT601", EncodeBT601, false},
      {"BT601Full", EncodeBT601Full, true},
  };
  constexpr PrimitiveStatus kNull = StatusNullPointer, kSize = StatusSizeError,
                            kOdd = StatusOddSize, kOk = StatusOk;
  const StatusCase cases[] = {
      {"src null", true, false, false, -1, 2, 2, kNull, kNull},
      {"planes array null", false, true, false, -1, 2, 2, kNull, kNull},
      {"strides array null", false, false, true, -1, 2, 2, kNull, kNull},
      {"Y null", false, false, false, 0, 2, 2, kNull, kNull},
      {"U null", false, false, false, 1, 2, 2, kNull, kNull},
      {"V null", false, false, false, 2, 2, 2, kNull, kNull},
      {"null before size", false, false, false, 0, 1, 0, kNull, kNull},
      {"0x0", false, false, false, -1, 0, 0, kSize, kSize},
      {"2x0", false, false, false, -1, 2, 0, kSize, kSize},
      {"0x2", false, false, false, -1, 0, 2, kSize, kSize},
      {"-2x2", false, false, false, -1, -2, 2, kSize, kSize},
      {"2xINT_MIN", false, false, false, -1, 2, INT_MIN, kSize, kSize},
      {"1x1", false, false, false, -1, 1, 1, kSize, kOdd},
      {"1x4", false, false, false, -1, 1, 4, kSize, kOdd},
      {"4x1", false, false, false, -1, 4, 1, kSize, kOdd},
      {"3x2", false, false, false, -1, 3, 2, kOdd, kOdd},
      {"2x3", false, false, false, -1, 2, 3, kOdd, kOdd},
      {"2x2", false, false, false, -1, 2, 2, kOk, kOk},
      {"4x4", false, false, false, -1, 4, 4, kOk, kOk},
  };
  for (const EncoderCase& e : encoders) {
    for (const StatusCase& c : cases) {
      const PrimitiveStatus want =
          e.takes_one_pixel_sides ? c.want_one_pixel_sides : c.want;
      // A failing call, and one with no whole block, may touch nothing:
      // their buffers fault on any access. Others get room for 4x4 pixels.
      const bool touches = c.width >= 2 && c.height >= 2 && want >= 0;
      testing::GuardedBuffer src(touches ? 64 : 0), y(touches ? 16 : 0),
          u(touches ? 4 : 0), v(touches ? 4 : 0);
      uint8_t* planes[3] = {y.data(), u.data(), v.data()};
      if (c.null_plane >= 0) planes[c.null_plane] = nullptr;
      const int32_t strides[3] = {4, 2, 2};
      const PrimitiveStatus status = e.encode(
          c.null_src ? nullptr : src.data(), 16,
          c.null_planes_array ? nullptr : planes,
          c.null_strides_array ? nullptr : strides, {c.width, c.height});
      EXPECT_EQ(status, want) << e.name << ", " << c.what;
    }
  }
}

}  // namespace
}  // namespace tintwell
