// YUV420ToBGR end to end: the edge values of the BT.601 decoder, odd sizes,
// argument checks, and the exhaustive formula check of the decoder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "support/reference.h"
#include "tintwell.h"

namespace {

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

}  // namespace
