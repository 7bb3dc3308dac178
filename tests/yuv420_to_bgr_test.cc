// YUV420ToBGR end to end: the edge values of the BT.601 decoder, every
// (Y, U, V) triple through the export, odd sizes and strides with the bytes
// that must stay untouched checked, the argument checks, and row offsets
// past 2^31.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/guarded_buffer.h"
#include "support/plane_layout.h"
#include "support/reference.h"
#include "support/sweep.h"
#include "support/yuv_image.h"
#include "tintwell.h"

namespace tintwell {
namespace {

using testing::GuardedBuffer;

struct UniformCase {
  uint8_t y, u, v;
  uint8_t b, g, r;
};

TEST(YUV420ToBGR, UniformFramesGiveFormulaValues) {
  const UniformCase cases[] = {
      {16, 128, 128, 0, 0, 0},
      {235, 128, 128, 255, 255, 255},
      {0, 0, 0, 0, 136, 0},
      {255, 255, 255, 255, 125, 255},
  };
  for (const UniformCase& c : cases) {
    const uint8_t y[4] = {c.y, c.y, c.y, c.y};
    const uint8_t u = c.u, v = c.v;
    uint8_t bgr[12] = {};
    ASSERT_EQ(YUV420ToBGR(bgr, 2, 2, y, 2, &u, 1, &v, 1), 1);
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(bgr[3 * p + 0], c.b) << int(c.y) << "," << int(c.u);
      EXPECT_EQ(bgr[3 * p + 1], c.g) << int(c.y) << "," << int(c.u);
      EXPECT_EQ(bgr[3 * p + 2], c.r) << int(c.y) << "," << int(c.u);
    }
  }
}

TEST(YUV420ToBGR, EveryTripleThroughTheExport) {
  for (int f = 0; f < 256; f += testing::SweepStep(15)) {
    const testing::PlanarFrame image = testing::DecodeSweepFrame(f);
    const std::vector<uint8_t> want = testing::ExpectedBGR(image);
    std::vector<uint8_t> got(want.size(), 0x5a);
    ASSERT_EQ(YUV420ToBGR(got.data(), image.width, image.height, image.y.data(),
                          image.y_stride, image.u.data(), image.uv_stride,
                          image.v.data(), image.uv_stride),
              1);
    ASSERT_TRUE(testing::SameBGR(want, got.data(), image)) << "frame " << f;
  }
}

// Each buffer ends right after the last byte the decoder may touch, at a
// page it cannot access, so an odd last row (or the last byte of an odd last
// column) read or written faults. The other bytes outside the whole 2x2
// blocks are poison in the planes (using one would change the result) and
// a sentinel in the destination (checked unchanged).
TEST(YUV420ToBGR, OddSizesAndStridesTouchOnlyWholeBlocks) {
  const testing::PlaneLayout cases[] = {
      {1, 1, -1, -1, -1},   {3, 1, -1, -1, -1},   {1, 3, -1, -1, -1},
      {2, 1, -1, -1, -1},   {1, 2, -1, -1, -1},   {2, 2, -1, -1, -1},
      {5, 4, -1, -1, -1},   {4, 5, -1, -1, -1},   {5, 5, -1, -1, -1},
      {7, 3, -1, -1, -1},   {33, 9, -1, -1, -1},  {64, 6, -1, -1, -1},
      {6, 4, 13, 9, 5},     {5, 6, 64, 3, 40},    {8, 8, 0, -1, -1},
      {8, 8, -1, 0, -1},    {8, 8, -1, -1, 0},    {9, 7, 0, 0, 0},
      {130, 2, -1, -1, -1}, {129, 3, -1, -1, -1},
  };
  std::mt19937 rng(3);
  for (const testing::PlaneLayout& c : cases) {
    const int32_t ys = c.YStride();
    const int32_t us = c.UStride();
    const int32_t vs = c.VStride();
    const int even_w = c.EvenWidth(), even_h = c.EvenHeight();
    const int32_t pitch = c.width * 3;
    GuardedBuffer y(testing::PlaneSpan(even_h, even_w, ys));
    GuardedBuffer u(testing::PlaneSpan(even_h / 2, even_w / 2, us));
    GuardedBuffer v(testing::PlaneSpan(even_h / 2, even_w / 2, vs));
    GuardedBuffer dst(testing::PlaneSpan(even_h, even_w * 3, pitch));
    for (GuardedBuffer* b : {&y, &u, &v}) {
      for (size_t k = 0; k < b->size(); ++k) b->data()[k] = uint8_t(rng());
    }
    std::memset(dst.data(), 0xa5, dst.size());
    std::vector<uint8_t> want(dst.data(), dst.data() + dst.size());
    for (int r = 0; r < even_h; ++r) {
      for (int x = 0; x < even_w; ++x) {
        const auto px = reference::DecodeBT601(
            y.data()[size_t(r) * ys + x], u.data()[size_t(r / 2) * us + x / 2],
            v.data()[size_t(r / 2) * vs + x / 2]);
        std::memcpy(&want[size_t(r) * pitch + 3 * x], px.data(), 3);
      }
    }
    ASSERT_EQ(YUV420ToBGR(dst.data(), c.width, c.height, y.data(), ys, u.data(),
                          us, v.data(), vs),
              1)
        << c.width << "x" << c.height;
    EXPECT_EQ(want, std::vector<uint8_t>(dst.data(), dst.data() + dst.size()))
        << c.width << "x" << c.height << " strides " << ys << "," << us << ","
        << vs;
  }
}

struct RejectCase {
  const char* what;
  bool null_dst, null_y, null_u, null_v;
  int32_t width, height, y_stride, u_stride, v_stride;
};

// Every rejected call returns 0 and touches no byte: all buffers fault on
// any access.
TEST(YUV420ToBGR, RejectedCallsReturnZeroAndTouchNothing) {
  const RejectCase cases[] = {
      {"Y null", false, true, false, false, 4, 4, 4, 2, 2},
      {"U null", false, false, true, false, 4, 4, 4, 2, 2},
      {"V null", false, false, false, true, 4, 4, 4, 2, 2},
      {"all null", false, true, true, true, 4, 4, 4, 2, 2},
      {"Y stride -1", false, false, false, false, 4, 4, -1, 2, 2},
      {"U stride -1", false, false, false, false, 4, 4, 4, -1, 2},
      {"V stride -1", false, false, false, false, 4, 4, 4, 2, -1},
      {"Y stride INT_MIN", false, false, false, false, 4, 4, INT_MIN, 2, 2},
      {"destination null", true, false, false, false, 4, 4, 4, 2, 2},
      {"width 0", false, false, false, false, 0, 4, 4, 2, 2},
      {"height 0", false, false, false, false, 4, 0, 4, 2, 2},
      {"width -2", false, false, false, false, -2, 4, 4, 2, 2},
      {"height -2", false, false, false, false, 4, -2, 4, 2, 2},
      {"width INT_MIN", false, false, false, false, INT_MIN, 4, 4, 2, 2},
      // width * 3 does not fit a 32-bit pitch: refused, not wrapped.
      {"pitch overflow", false, false, false, false, INT_MAX / 3 + 1, 2,
       INT_MAX, INT_MAX, INT_MAX},
      {"pitch overflow, max width", false, false, false, false, INT_MAX, 2,
       INT_MAX, INT_MAX, INT_MAX},
  };
  GuardedBuffer nothing(0);
  uint8_t* p = nothing.data();
  for (const RejectCase& c : cases) {
    EXPECT_EQ(
        YUV420ToBGR(c.null_dst ? nullptr : p, c.width, c.height,
                    c.null_y ? nullptr : p, c.y_stride, c.null_u ? nullptr : p,
                    c.u_stride, c.null_v ? nullptr : p, c.v_stride),
        0)
        << c.what;
  }
}

TEST(YUV420ToBGR, RowOffsetsPast2GiB) {
  // Rows 2 and up of each plane lie 2^31 bytes and more from its start,
  // where a 32-bit row offset would wrap.
  constexpr int kWidth = 6, kHeight = 6;
  const testing::WideStridePlanes planes(kHeight);
  if (!planes.ok()) GTEST_SKIP() << "no 5 GiB of address space";
  constexpr int32_t kStride = testing::WideStridePlanes::kStride;
  for (int r = 0; r < kHeight; ++r) {
    for (int x = 0; x < kWidth; ++x) {
      planes.at(0, r, x) = uint8_t(16 + 37 * r + 5 * x);
      if (r < kHeight / 2 && x < kWidth / 2) {
        planes.at(1, r, x) = uint8_t(40 + 70 * r + 30 * x);
        planes.at(2, r, x) = uint8_t(200 - 60 * r - 20 * x);
      }
    }
  }
  uint8_t bgr[kWidth * kHeight * 3];
  ASSERT_EQ(YUV420ToBGR(bgr, kWidth, kHeight, planes.plane(0), kStride,
                        planes.plane(1), kStride, planes.plane(2), kStride),
            1);
  for (int r = 0; r < kHeight; ++r) {
    for (int x = 0; x < kWidth; ++x) {
      const auto want =
          reference::DecodeBT601(planes.at(0, r, x), planes.at(1, r / 2, x / 2),
                                 planes.at(2, r / 2, x / 2));
      const uint8_t* got = &bgr[(r * kWidth + x) * 3];
      EXPECT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2])
          << "pixel " << x << "," << r;
    }
  }
}

}  // namespace
}  // namespace tintwell
