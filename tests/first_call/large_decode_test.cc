// A process whose first conversion is a banded decode: the decoder bands
// are the first users of the once-only initialization, all at once, and
// give the bytes of one whole-frame call.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "primitives/primitive_init.h"
#include "support/band_converter_calls.h"
#include "support/planar_frame.h"
#include "tintwell.h"

namespace {

using tintwell::testing::CheckedSliceYUV420ToBGRA;
using tintwell::testing::PlanarFrame;

TEST(Banded, FirstCallOfTheProcessIsALargeDecode) {
  ASSERT_FALSE(tintwell::PrimitivesInitialized());
  constexpr int kWidth = 1920, kHeight = 1080;
  PlanarFrame f(kWidth, kHeight);
  f.FillRandom(21);
  std::vector<uint8_t> banded(size_t{kWidth} * kHeight * 4);
  ASSERT_EQ(YUV420ToBGRA(banded.data(), kWidth, kHeight, f.y.data(), f.y_stride,
                         f.u.data(), f.uv_stride, f.v.data(), f.uv_stride, 0),
            1);
  EXPECT_TRUE(tintwell::PrimitivesInitialized());
  std::vector<uint8_t> single(banded.size());
  ASSERT_EQ(CheckedSliceYUV420ToBGRA(single.data(), kWidth, kHeight, f.y.data(),
                                     f.y_stride, f.u.data(), f.uv_stride,
                                     f.v.data(), f.uv_stride, 0),
            1);
  EXPECT_TRUE(banded == single);
}

}  // namespace
