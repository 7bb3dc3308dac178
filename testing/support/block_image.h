// BGRA test images built from 2x2 blocks, the planes the encoder formulas
// give for them, and a comparison that names the first wrong byte.
#ifndef TINTWELL_TESTING_SUPPORT_BLOCK_IMAGE_H_
#define TINTWELL_TESTING_SUPPORT_BLOCK_IMAGE_H_

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "support/planar_frame.h"

namespace tintwell {
namespace testing {

using Pixel = std::array<uint8_t, 3>;  // B, G, R

class BlockImage {
 public:
  BlockImage(int blocks_across, int blocks_down);

  int width() const { return width_; }
  int height() const { return height_; }
  int32_t pitch() const { return width_ * 4; }
  const uint8_t* bgra() const { return bgra_.data(); }

  // Sets block (i, j) from its top-left, top-right, bottom-left and
  // bottom-right pixels. Alpha bytes get values that differ from pixel to
  // pixel, since the encoders must ignore them.
  void SetBlock(int i, int j, const Pixel px[4]);

  // Y, U, V of the whole image by the reference formulas.
  PlanarFrame Expected(int matrix) const;

 private:
  int width_, height_;
  std::vector<uint8_t> bgra_;
};

// An image of random pixels.
BlockImage RandomBlockImage(int blocks_across, int blocks_down,
                            std::mt19937& rng);

// Encodes with the primitive of `matrix` (selectors outside 0..3 take the
// BT.709 encoder) in the currently active processor level.
PlanarFrame EncodeWithPrimitive(int matrix, const BlockImage& image);
// Encodes through the BGRAToYUV420 export.
PlanarFrame EncodeWithExport(int matrix, const BlockImage& image);

// Success when `got` equals `want`; otherwise the mismatch count and the
// first wrong byte with its block's pixels.
::testing::AssertionResult SamePlanes(const PlanarFrame& want,
                                      const PlanarFrame& got,
                                      const BlockImage& image);

// Four channel values 0..255 whose sum is `sum` (0..1020), spread in one of
// kSplitStyles ways: evenly, piled onto the first pixels, piled onto the
// last pixels, or at random.
constexpr int kSplitStyles = 4;
std::array<uint8_t, 4> SplitSum(int sum, int style, std::mt19937& rng);

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_BLOCK_IMAGE_H_
