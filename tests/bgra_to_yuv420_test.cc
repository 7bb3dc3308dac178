// BGRAToYUV420 and its band converter end to end: the uniform-colour table
// of every matrix through the export, the band converter and the
// primitives; the matrix selector; odd sizes and strides with the bytes that
// must stay untouched checked; the argument checks and result rules; and row
// offsets past 2^31.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "primitives/primitive_init.h"
#include "primitives/primitives.h"
#include "support/band_converter_calls.h"
#include "support/block_image.h"
#include "support/guarded_buffer.h"
#include "support/plane_layout.h"
#include "support/reference.h"
#include "tintwell.h"

namespace tintwell {
namespace {

using testing::BlockImage;
using testing::CheckedSliceBGRAToYUV420;
using testing::GuardedBuffer;
using testing::Pixel;

using Converter = int32_t (*)(uint8_t*, int32_t, uint8_t*, int32_t, uint8_t*,
                              int32_t, const uint8_t*, int32_t, int32_t,
                              int32_t);

struct Yuv {
  int y, u, v;
  bool operator==(const Yuv& o) const {
    return y == o.y && u == o.u && v == o.v;
  }
};

// One uniform 2x2 block through the export, the band converter, or the
// primitive of the selector.
Yuv EncodeUniform(int path, int32_t matrix, Pixel colour) {
  uint8_t bgra[16];
  for (int k = 0; k < 4; ++k) {
    std::memcpy(&bgra[4 * k], colour.data(), 3);
    bgra[4 * k + 3] = uint8_t(17 * k);
  }
  uint8_t y[4] = {}, u = 0, v = 0;
  if (path < 2) {
    const Converter convert =
        path == 0 ? BGRAToYUV420 : CheckedSliceBGRAToYUV420;
    EXPECT_EQ(convert(y, 2, &u, 1, &v, 1, bgra, 2, 2, matrix), 1);
  } else {
    uint8_t* const planes[3] = {y, &u, &v};
    const int32_t strides[3] = {2, 1, 1};
    const auto encode = matrix == 1   ? EncodeBT709Full
                        : matrix == 2 ? EncodeBT601
                        : matrix == 3 ? EncodeBT601Full
                                      : EncodeBT709;
    EXPECT_EQ(encode(bgra, 8, planes, strides, {2, 2}), StatusOk);
  }
  for (int k = 1; k < 4; ++k) EXPECT_EQ(y[k], y[0]);
  return {y[0], u, v};
}

TEST(BGRAToYUV420, UniformColoursOfEveryMatrix) {
  struct Row {
    const char* colour;
    Pixel bgr;
    Yuv bt601, bt709, bt709_full, bt601_full;
  };
  const Row table[] = {
      {"white",
       {255, 255, 255},
       {235, 128, 128},
       {235, 128, 128},
       {254, 128, 128},
       {255, 128, 128}},
      {"black",
       {0, 0, 0},
       {16, 128, 128},
       {16, 128, 128},
       {1, 128, 128},
       {0, 128, 128}},
      {"blue",
       {255, 0, 0},
       {41, 240, 110},
       {32, 240, 117},
       {18, 254, 116},
       {29, 239, 102}},
      {"red",
       {0, 0, 255},
       {82, 90, 240},
       {63, 102, 240},
       {54, 98, 254},
       {76, 90, 255}},
      {"green",
       {0, 255, 0},
       {145, 53, 34},
       {173, 41, 26},
       {182, 27, 9},
       {149, 54, 0}},
  };
  const char* paths[] = {"export", "band converter", "primitive"};
  for (const Row& row : table) {
    // Selectors outside 0..3 encode as BT.709.
    const std::pair<int32_t, Yuv> selectors[] = {
        {0, row.bt709},      {1, row.bt709_full}, {2, row.bt601},
        {3, row.bt601_full}, {7, row.bt709},      {-1, row.bt709},
        {4, row.bt709},      {INT_MIN, row.bt709}};
    for (const auto& [matrix, want] : selectors) {
      for (int path = 0; path < 3; ++path) {
        const Yuv got = EncodeUniform(path, matrix, row.bgr);
        EXPECT_TRUE(got == want)
            << row.colour << ", selector " << matrix << ", " << paths[path]
            << ": got " << got.y << "," << got.u << "," << got.v;
      }
    }
  }
}

// The export after the decoder has chosen the processor level, on random
// frames that straddle the large-frame threshold.
TEST(BGRAToYUV420, ExportGivesFormulaValuesForEverySelector) {
  EnsurePrimitivesInitialized();
  std::mt19937 rng(5);
  for (const auto& [across, down] : {std::pair{37, 5}, std::pair{960, 2}}) {
    const BlockImage image = testing::RandomBlockImage(across, down, rng);
    for (int32_t matrix : {0, 1, 2, 3, 7, -5}) {
      EXPECT_TRUE(testing::SamePlanes(image.Expected(matrix),
                                      testing::EncodeWithExport(matrix, image),
                                      image))
          << image.width() << "x" << image.height() << ", selector " << matrix;
    }
  }
}

// Each buffer ends right after the last byte the encoder may touch, at a
// page it cannot access, so an odd last row (or the last pixel of an odd
// last column) read or written faults. Sizes with no whole block get
// buffers of no bytes at all. The other source bytes outside the whole
// blocks are random (using one would change the result); plane bytes
// outside them hold a sentinel that must survive. Where a stride is 0 the
// rows of a plane share one row, so the source rows are made identical and
// every write order leaves the same bytes.
TEST(BGRAToYUV420, OddSizesAndStridesTouchOnlyWholeBlocks) {
  const testing::PlaneLayout cases[] = {
      {1, 1, -1, -1, -1},  {1, 4, -1, -1, -1},  {4, 1, -1, -1, -1},
      {3, 1, -1, -1, -1},  {1, 3, -1, -1, -1},  {2, 2, -1, -1, -1},
      {5, 3, -1, -1, -1},  {3, 5, -1, -1, -1},  {7, 7, -1, -1, -1},
      {34, 6, -1, -1, -1}, {6, 4, 11, 7, 5},    {5, 3, 40, 3, 64},
      {8, 6, 0, -1, -1},   {8, 6, -1, 0, -1},   {8, 6, -1, -1, 0},
      {9, 5, 0, 0, 0},     {66, 4, -1, -1, -1}, {129, 3, -1, -1, -1},
  };
  std::mt19937 rng(11);
  for (const testing::PlaneLayout& c : cases) {
    for (int32_t matrix = 0; matrix < 4; ++matrix) {
      const int32_t ys = c.YStride();
      const int32_t us = c.UStride();
      const int32_t vs = c.VStride();
      const int even_w = c.EvenWidth(), even_h = c.EvenHeight();
      const int32_t pitch = c.width * 4;
      GuardedBuffer src(testing::PlaneSpan(even_h, even_w * 4, pitch));
      GuardedBuffer y(testing::PlaneSpan(even_h, even_w, ys));
      GuardedBuffer u(testing::PlaneSpan(even_h / 2, even_w / 2, us));
      GuardedBuffer v(testing::PlaneSpan(even_h / 2, even_w / 2, vs));
      const bool rows_alias = ys == 0 || us == 0 || vs == 0;
      for (size_t k = 0; k < src.size(); ++k) {
        src.data()[k] = rows_alias && k >= size_t(pitch) ? src.data()[k - pitch]
                                                         : uint8_t(rng());
      }
      std::vector<uint8_t> want[3];
      GuardedBuffer* planes[3] = {&y, &u, &v};
      for (int p = 0; p < 3; ++p) {
        std::memset(planes[p]->data(), 0xa5, planes[p]->size());
        want[p].assign(planes[p]->size(), 0xa5);
      }
      for (int j = 0; j < even_h / 2; ++j) {
        for (int i = 0; i < even_w / 2; ++i) {
          Pixel px[4];
          for (int k = 0; k < 4; ++k) {
            const uint8_t* s = src.data() + size_t(2 * j + (k >> 1)) * pitch +
                               (2 * i + (k & 1)) * 4;
            px[k] = {s[0], s[1], s[2]};
          }
          const reference::BlockYuv r = reference::EncodeBlock(matrix, px);
          for (int k = 0; k < 4; ++k) {
            want[0][size_t(2 * j + (k >> 1)) * ys + 2 * i + (k & 1)] = r.y[k];
          }
          want[1][size_t(j) * us + i] = r.u;
          want[2][size_t(j) * vs + i] = r.v;
        }
      }
      // A one-pixel side has no whole block: only the full-range BT.601
      // encoder accepts it, and nothing is written either way.
      const bool accepted =
          (c.width >= 2 && c.height >= 2) || matrix == reference::kBT601Full;
      EXPECT_EQ(BGRAToYUV420(y.data(), ys, u.data(), us, v.data(), vs,
                             src.data(), c.width, c.height, matrix),
                accepted ? 1 : 0)
          << c.width << "x" << c.height << ", matrix " << matrix;
      for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(want[p],
                  std::vector<uint8_t>(planes[p]->data(),
                                       planes[p]->data() + planes[p]->size()))
            << "plane "
            << "YUV"[p] << ", " << c.width << "x" << c.height << ", strides "
            << ys << "," << us << "," << vs << ", matrix " << matrix;
      }
    }
  }
}

struct RejectCase {
  const char* what;
  bool null_y, null_u, null_v, null_src;
  int32_t y_stride, u_stride, v_stride, width, height, matrix;
};

// Every call that cannot convert returns 0 and touches no byte: all
// buffers fault on any access. The band converter makes the same checks.
TEST(BGRAToYUV420, RejectedCallsReturnZeroAndTouchNothing) {
  const RejectCase cases[] = {
      {"Y null", true, false, false, false, 4, 2, 2, 4, 4, 0},
      {"U null", false, true, false, false, 4, 2, 2, 4, 4, 0},
      {"V null", false, false, true, false, 4, 2, 2, 4, 4, 0},
      {"source null", false, false, false, true, 4, 2, 2, 4, 4, 0},
      {"source null, full BT.601", false, false, false, true, 4, 2, 2, 4, 4, 3},
      {"Y stride -1", false, false, false, false, -1, 2, 2, 4, 4, 0},
      {"U stride -1", false, false, false, false, 4, -1, 2, 4, 4, 0},
      {"V stride -1", false, false, false, false, 4, 2, -1, 4, 4, 0},
      {"V stride INT_MIN", false, false, false, false, 4, 2, INT_MIN, 4, 4, 0},
      {"width 1, BT.709", false, false, false, false, 4, 2, 2, 1, 4, 0},
      {"height 1, BT.709 full", false, false, false, false, 4, 2, 2, 4, 1, 1},
      {"width 1, BT.601", false, false, false, false, 4, 2, 2, 1, 1, 2},
      {"width 1, selector 9", false, false, false, false, 4, 2, 2, 1, 4, 9},
      {"width 0, full BT.601", false, false, false, false, 4, 2, 2, 0, 4, 3},
      {"height -4, full BT.601", false, false, false, false, 4, 2, 2, 4, -4, 3},
      {"width INT_MIN", false, false, false, false, 4, 2, 2, INT_MIN, 4, 0},
      // width * 4 does not fit a 32-bit pitch: refused, not wrapped.
      {"pitch overflow", false, false, false, false, INT_MAX, INT_MAX, INT_MAX,
       1 << 29, 2, 0},
      {"pitch overflow, full BT.601", false, false, false, false, INT_MAX,
       INT_MAX, INT_MAX, INT_MAX, 2, 3},
  };
  GuardedBuffer nothing(0);
  uint8_t* p = nothing.data();
  const std::pair<const char*, Converter> converters[] = {
      {"export", BGRAToYUV420}, {"band converter", CheckedSliceBGRAToYUV420}};
  for (const auto& [name, convert] : converters) {
    for (const RejectCase& c : cases) {
      EXPECT_EQ(
          convert(c.null_y ? nullptr : p, c.y_stride, c.null_u ? nullptr : p,
                  c.u_stride, c.null_v ? nullptr : p, c.v_stride,
                  c.null_src ? nullptr : p, c.width, c.height, c.matrix),
          0)
          << name << ", " << c.what;
    }
  }
}

TEST(BGRAToYUV420, RowOffsetsPast2GiB) {
  // Rows 2 and up of each plane lie 2^31 bytes and more from its start,
  // where a 32-bit row offset would wrap.
  constexpr int kWidth = 6, kHeight = 6;
  const testing::WideStridePlanes planes(kHeight);
  if (!planes.ok()) GTEST_SKIP() << "no 5 GiB of address space";
  constexpr int32_t kStride = testing::WideStridePlanes::kStride;
  std::mt19937 rng(13);
  const BlockImage image =
      testing::RandomBlockImage(kWidth / 2, kHeight / 2, rng);
  for (int32_t matrix = 0; matrix < 4; ++matrix) {
    ASSERT_EQ(BGRAToYUV420(planes.plane(0), kStride, planes.plane(1), kStride,
                           planes.plane(2), kStride, image.bgra(), kWidth,
                           kHeight, matrix),
              1);
    const testing::PlanarFrame want = image.Expected(matrix);
    for (int r = 0; r < kHeight; ++r) {
      for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(planes.at(0, r, x), want.y[r * kWidth + x])
            << "Y " << x << "," << r << ", matrix " << matrix;
        if (r >= kHeight / 2 || x >= kWidth / 2) continue;
        EXPECT_EQ(planes.at(1, r, x), want.u[r * kWidth / 2 + x])
            << "U " << x << "," << r << ", matrix " << matrix;
        EXPECT_EQ(planes.at(2, r, x), want.v[r * kWidth / 2 + x])
            << "V " << x << "," << r << ", matrix " << matrix;
      }
    }
  }
}

}  // namespace
}  // namespace tintwell
