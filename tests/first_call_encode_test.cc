// A process whose first conversion is an encode: the encoders run before
// any initialization and must give the formula values then; neither they
// nor refused decodes initialize. This program holds this one test so that
// nothing else runs before it.
#include <gtest/gtest.h>

#include <random>

#include "interface/primitive_init.h"
#include "primitives/dispatch.h"
#include "support/block_image.h"
#include "support/yuv_image.h"
#include "tintwell.h"

namespace tintwell {
namespace {

TEST(FirstCallEncode, EncodesExactlyBeforeInitializationAndLeavesItUndone) {
  ASSERT_FALSE(PrimitivesInitialized());
  std::mt19937 rng(17);
  const testing::BlockImage image = testing::RandomBlockImage(45, 7, rng);
  for (int32_t matrix : {0, 1, 2, 3, 7}) {
    EXPECT_TRUE(testing::SamePlanes(image.Expected(matrix),
                                    testing::EncodeWithExport(matrix, image),
                                    image))
        << "selector " << matrix;
  }
  // Encoding never initializes: the baseline table is still the active one.
  EXPECT_FALSE(PrimitivesInitialized());
  EXPECT_EQ(ActivePrimitives().level, PrimitiveLevel::kBaseline);

  // Decodes the export's own checks refuse return before initializing.
  const uint8_t plane[4] = {};
  uint8_t out[16];
  EXPECT_EQ(YUV420ToBGR(out, 2, 2, nullptr, 2, plane, 1, plane, 1), 0);
  EXPECT_EQ(YUV420ToBGR(out, 2, 2, plane, 2, plane, -1, plane, 1), 0);
  EXPECT_EQ(YUV420ToBGRA(out, 2, 2, plane, 2, plane, 1, nullptr, 1, 0), 0);
  EXPECT_EQ(YUV420ToBGRA(out, 2, 2, plane, -1, plane, 1, plane, 1, 0), 0);
  EXPECT_FALSE(PrimitivesInitialized());

  // The first decode that passes them initializes, and picks the best level
  // this machine runs.
  const testing::PlanarFrame frame = testing::DecodeSweepFrame(9);
  std::vector<uint8_t> bgr(size_t(frame.width) * frame.height * 3);
  ASSERT_EQ(YUV420ToBGR(bgr.data(), frame.width, frame.height, frame.y.data(),
                        frame.y_stride, frame.u.data(), frame.uv_stride,
                        frame.v.data(), frame.uv_stride),
            1);
  EXPECT_TRUE(testing::SameBGR(testing::ExpectedBGR(frame), bgr.data(),
                               frame));
  EXPECT_TRUE(PrimitivesInitialized());
  EXPECT_EQ(ActivePrimitives().level, BestSupportedLevel());
}

}  // namespace
}  // namespace tintwell
