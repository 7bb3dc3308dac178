/*
 * Builds decoder input for a sweep over all colours, the BGR the reference decoder expects from a
 * frame, and a comparison that explains the first difference. Luma is indexed with image.width, so
 * frames must have no luma padding, while chroma goes through uv_stride. Only whole 2x2 blocks are
 * decoded and compared.
 */
#include "support/yuv_image.h"

#include "support/reference.h"

namespace tintwell {
namespace testing {

// Frames f = 0..255 together hold each (Y, U, V) triple exactly once: Y fixes i and k, then f and
// j run through the chroma pairs, and 256 * 128 * 512 = 2^24. The sums wrap modulo 256: f = 255, i
// = 1, j = 255 gives U = 0 and V = 2.
PlanarFrame DecodeSweepFrame(int f) {
  PlanarFrame image(128, 512);
  for (int j = 0; j < 256; ++j) {
    for (int i = 0; i < 64; ++i) {
      for (int k = 0; k < 4; ++k) {
        const size_t x = size_t(2 * i + (k & 1));
        const size_t row = size_t(2 * j + (k >> 1));
        image.y[row * image.width + x] = uint8_t(4 * i + k);
      }
      const size_t c = size_t(j) * image.uv_stride + i;
      // For a fixed i these two maps together are a bijection of (f, j)
      // onto all (U, V) pairs.
      image.u[c] = uint8_t(f + i);
      image.v[c] = uint8_t(j + 3 * i);
    }
  }
  return image;
}

std::vector<uint8_t> ExpectedBGR(const PlanarFrame& image) {
  std::vector<uint8_t> bgr(size_t(image.width) * image.height * 3);
  // For a 5x3 image only 4x2 pixels are filled; the last column and row keep the vector's initial
  // zeros.
  const int even_w = image.width & ~1, even_h = image.height & ~1;
  for (int row = 0; row < even_h; ++row) {
    for (int x = 0; x < even_w; ++x) {
      const size_t c = size_t(row / 2) * image.uv_stride + x / 2;
      const auto px = reference::DecodeBT601(
          image.y[size_t(row) * image.width + x], image.u[c], image.v[c]);
      uint8_t* out = &bgr[(size_t(row) * image.width + x) * 3];
      out[0] = px[0];
      out[1] = px[1];
      out[2] = px[2];
    }
  }
  return bgr;
}

::testing::AssertionResult SameBGR(const std::vector<uint8_t>& want,
                                   const uint8_t* got,
                                   const PlanarFrame& image) {
  const int even_w = image.width & ~1, even_h = image.height & ~1;
  size_t mismatches = 0;
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (int row = 0; row < even_h; ++row) {
    for (int x = 0; x < even_w; ++x) {
      const size_t at = (size_t(row) * image.width + x) * 3;
      if (want[at] == got[at] && want[at + 1] == got[at + 1] &&
          want[at + 2] == got[at + 2]) {
        continue;
      }
      // Only the first mismatch is described and later ones are just counted, so a wholly wrong
      // image still gives a short message.
      if (mismatches++ > 0) continue;
      const size_t c = size_t(row / 2) * image.uv_stride + x / 2;
      failure << "first wrong pixel (" << x << ", " << row << ") from Y,U,V "
              << int(image.y[size_t(row) * image.width + x]) << ","
              << int(image.u[c]) << "," << int(image.v[c]) << ": want BGR "
              << int(want[at]) << "," << int(want[at + 1]) << ","
              << int(want[at + 2]) << ", got " << int(got[at]) << ","
              << int(got[at + 1]) << "," << int(got[at + 2]);
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return failure << "; " << mismatches << " wrong pixels";
}

}  // namespace testing
}  // namespace tintwell
