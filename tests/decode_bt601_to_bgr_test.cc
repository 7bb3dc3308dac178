// The BT.601 BGR decoder primitive: every (Y, U, V) triple at every
// processor level against the reference formula, and its status codes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "primitives/dispatch.h"
#include "primitives/primitives.h"
#include "support/guarded_buffer.h"
#include "support/sweep.h"
#include "support/yuv_image.h"

namespace tintwell {
namespace {

using testing::DecodeSweepFrame;
using testing::ExpectedBGR;
using testing::GuardedBuffer;
using testing::PlanarFrame;

// Adapts a PlanarFrame to the primitive's array arguments. U and V share one stride, and the
// output rows are packed at width * 3 bytes, so `bgr` must hold width * 3 * height bytes.
PrimitiveStatus Decode(const PlanarFrame& image, uint8_t* bgr) {
  const uint8_t* const planes[3] = {image.y.data(), image.u.data(),
                                    image.v.data()};
  const int32_t strides[3] = {image.y_stride, image.uv_stride, image.uv_stride};
  return DecodeBT601ToBGR(planes, strides, bgr, image.width * 3,
                          {image.width, image.height});
}

// The expected pixels depend only on the frame, so they are computed once and every runnable level
// is held to the same answer.
TEST(DecodeBT601ToBGR, EveryTripleAtEveryLevel) {
  const std::vector<ProcessorLevel> levels = testing::RunnableLevels();
  // 15 divides 255, so a step of 15 visits both end values, f = 0 and f = 17 * 15 = 255.
  for (int f = 0; f < 256; f += testing::SweepStep(15)) {
    const PlanarFrame image = DecodeSweepFrame(f);
    const std::vector<uint8_t> want = ExpectedBGR(image);
    for (ProcessorLevel level : levels) {
      // Must come before Decode, which takes no level argument of its own.
      ASSERT_TRUE(tintwell::testing::ForceProcessorLevel(level));
      // A fresh buffer for each level, so pixels left by the previous level can't pass for this
      // one's; a byte the decoder skips stays 0x5a.
      std::vector<uint8_t> got(want.size(), 0x5a);
      ASSERT_EQ(Decode(image, got.data()), StatusOk);
      ASSERT_TRUE(testing::SameBGR(want, got.data(), image))
          << "frame " << f << ", level " << int(level);
    }
  }
}

struct StatusCase {
  const char* what;
  bool null_planes_array, null_strides_array;
  int null_plane;  // -1 none, else 0..2 (Y, U, V)
  bool null_dst;
  int32_t width, height;
  PrimitiveStatus want;
};

TEST(DecodeBT601ToBGR, StatusCodes) {
  // Some rows pin the order of the checks: a null U plane with size 0x0 wants the null status, and
  // width -1, though odd, wants the size error.
  const StatusCase cases[] = {
      {"planes array null", true, false, -1, false, 2, 2, StatusNullPointer},
      {"strides array null", false, true, -1, false, 2, 2, StatusNullPointer},
      {"Y null", false, false, 0, false, 2, 2, StatusNullPointer},
      {"U null", false, false, 1, false, 2, 2, StatusNullPointer},
      {"V null", false, false, 2, false, 2, 2, StatusNullPointer},
      {"dst null", false, false, -1, true, 2, 2, StatusNullPointer},
      {"null before size", false, false, 1, false, 0, 0, StatusNullPointer},
      {"width 0", false, false, -1, false, 0, 2, StatusSizeError},
      {"height 0", false, false, -1, false, 2, 0, StatusSizeError},
      {"width -1", false, false, -1, false, -1, 2, StatusSizeError},
      {"height INT_MIN", false, false, -1, false, 2, INT_MIN, StatusSizeError},
      {"1x1", false, false, -1, false, 1, 1, StatusOddSize},
      {"3x1", false, false, -1, false, 3, 1, StatusOddSize},
      {"1x3", false, false, -1, false, 1, 3, StatusOddSize},
      {"3x4", false, false, -1, false, 3, 4, StatusOddSize},
      {"4x3", false, false, -1, false, 4, 3, StatusOddSize},
      {"2x2", false, false, -1, false, 2, 2, StatusOk},
      {"4x6", false, false, -1, false, 4, 6, StatusOk},
  };
  for (const StatusCase& c : cases) {
    // Only a negative status counts as failing; any other row gets real buffers, so its size must
    // fit in 4x6.
    const bool fails = c.want < 0;
    // A failing call may touch nothing: give it buffers that fault on any
    // access. A succeeding one gets room for 4x6 pixels.
    GuardedBuffer y(fails ? 0 : 24), u(fails ? 0 : 6), v(fails ? 0 : 6),
        dst(fails ? 0 : 72);
    const uint8_t* planes[3] = {y.data(), u.data(), v.data()};
    if (c.null_plane >= 0) planes[c.null_plane] = nullptr;
    // Strides for the widest succeeding case, 4x6: 4 * 6 = 24 luma bytes, 2 * 3 = 6 per chroma
    // plane and 12 * 6 = 72 of BGR. The 2x2 case uses only part of each row.
    const int32_t strides[3] = {4, 2, 2};
    const PrimitiveStatus status = DecodeBT601ToBGR(
        c.null_planes_array ? nullptr : planes,
        c.null_strides_array ? nullptr : strides,
        c.null_dst ? nullptr : dst.data(), 12, {c.width, c.height});
    EXPECT_EQ(status, c.want) << c.what;
  }
}

}  // namespace
}  // namespace tintwell
