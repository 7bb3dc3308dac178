// A process whose first calls are decodes the export refuses, then one it
// runs: the refused calls return before the once-only initialization, the
// first call that passes its checks runs it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "primitives/primitive_init.h"
#include "support/planar_frame.h"
#include "tintwell.h"

namespace {

using tintwell::testing::PlanarFrame;

TEST(YUV420ToBGRA, InitializesThePrimitivesOnceItsChecksPass) {
  ASSERT_FALSE(tintwell::PrimitivesInitialized());
  PlanarFrame f(4, 2);
  std::vector<uint8_t> dst(4 * 2 * 4);
  EXPECT_EQ(YUV420ToBGRA(dst.data(), 4, 2, nullptr, 4, f.u.data(), 2,
                         f.v.data(), 2, 0),
            0);
  EXPECT_EQ(YUV420ToBGRA(dst.data(), 4, 2, f.y.data(), 4, f.u.data(), -1,
                         f.v.data(), 2, 0),
            0);
  EXPECT_FALSE(tintwell::PrimitivesInitialized());
  EXPECT_EQ(YUV420ToBGRA(dst.data(), 4, 2, f.y.data(), f.y_stride, f.u.data(),
                         f.uv_stride, f.v.data(), f.uv_stride, 0),
            1);
  EXPECT_TRUE(tintwell::PrimitivesInitialized());
}

}  // namespace
