/*
 * Gives encoder tests an image and its Y, U and V planes by two routes: the reference formulas
 * applied block by block, and a single call to an encoder primitive. Both routes read the same
 * stored BGRA bytes, so a difference between them comes from the arithmetic or the plane layout,
 * not from the input. SamePlanes compares the results and reads the block behind the first
 * mismatch back out of the image. Random content is drawn from the caller's generator, so an
 * equally seeded generator in the same state reproduces it.
 */
#include "support/block_image.h"

#include <algorithm>
#include <sstream>

#include "primitives/primitives.h"
#include "support/reference.h"

namespace tintwell {
namespace testing {

// Doubling the block counts keeps both dimensions even, so each chroma sample belongs to one whole
// block. Pixels stay zero until SetBlock fills them.
BlockImage::BlockImage(int blocks_across, int blocks_down)
    : width_(2 * blocks_across),
      height_(2 * blocks_down),
      bgra_(size_t(width_) * height_ * 4) {}

void BlockImage::SetBlock(int i, int j, const Pixel px[4]) {
  for (int k = 0; k < 4; ++k) {
    const size_t x = size_t(2 * i + (k & 1));
    const size_t row = size_t(2 * j + (k >> 1));
    uint8_t* p = &bgra_[(row * width_ + x) * 4];
    p[0] = px[k][0];
    p[1] = px[k][1];
    p[2] = px[k][2];
    // The sum is kept modulo 256: x = 1, row = 0, B = 10, R = 20 gives 37 + 0 + 10 + 140 = 187.
    // ReadBlock drops this byte, so the reference planes cannot depend on it.
    p[3] = static_cast<uint8_t>(x * 37 + row * 101 + px[k][0] + 7 * px[k][2]);
  }
}

namespace {

void ReadBlock(const uint8_t* bgra, int width, int i, int j, Pixel px[4]) {
  for (int k = 0; k < 4; ++k) {
    const size_t x = size_t(2 * i + (k & 1));
    const size_t row = size_t(2 * j + (k >> 1));
    const uint8_t* p = &bgra[(row * width + x) * 4];
    px[k] = {p[0], p[1], p[2]};
  }
}

using EncodeFn = PrimitiveStatus (*)(const uint8_t*, int32_t, uint8_t* const[3],
                                     const int32_t[3], ImageSize);

EncodeFn PrimitiveFor(int matrix) {
  switch (matrix) {
    case reference::kBT709Full:
      return EncodeBT709Full;
    case reference::kBT601:
      return EncodeBT601;
    case reference::kBT601Full:
      return EncodeBT601Full;
    default:
      return EncodeBT709;
  }
}

}  // namespace

PlanarFrame BlockImage::Expected(int matrix) const {
  PlanarFrame out(width_, height_);
  for (int j = 0; j < height_ / 2; ++j) {
    for (int i = 0; i < width_ / 2; ++i) {
      Pixel px[4];
      ReadBlock(bgra_.data(), width_, i, j, px);
      const reference::BlockYuv r = reference::EncodeBlock(matrix, px);
      for (int k = 0; k < 4; ++k) {
        // With width 4, pixel k = 3 of block (1, 0) lands at 1 * 4 + 2 + 1 = 7.
        out.y[size_t(2 * j + (k >> 1)) * width_ + 2 * i + (k & 1)] = r.y[k];
      }
      out.u[size_t(j) * (width_ / 2) + i] = r.u;
      out.v[size_t(j) * (width_ / 2) + i] = r.v;
    }
  }
  return out;
}

BlockImage RandomBlockImage(int blocks_across, int blocks_down,
                            std::mt19937& rng) {
  BlockImage image(blocks_across, blocks_down);
  for (int j = 0; j < blocks_down; ++j) {
    for (int i = 0; i < blocks_across; ++i) {
      Pixel px[4];
      // Braced initialisers run left to right, so B, G and R take successive draws in a fixed
      // order.
      for (Pixel& p : px) p = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
      image.SetBlock(i, j, px);
    }
  }
  return image;
}

PlanarFrame EncodeWithPrimitive(int matrix, const BlockImage& image) {
  PlanarFrame out(image.width(), image.height());
  uint8_t* const planes[3] = {out.y.data(), out.u.data(), out.v.data()};
  const int32_t strides[3] = {out.y_stride, out.uv_stride, out.uv_stride};
  const PrimitiveStatus status =
      PrimitiveFor(matrix)(image.bgra(), image.pitch(), planes, strides,
                           {image.width(), image.height()});
  // A failed expectation does not end the test, so the planes are still returned to the caller.
  EXPECT_EQ(status, StatusOk);
  return out;
}

::testing::AssertionResult SamePlanes(const PlanarFrame& want,
                                      const PlanarFrame& got,
                                      const BlockImage& image) {
  const std::vector<uint8_t> PlanarFrame::*members[3] = {
      &PlanarFrame::y, &PlanarFrame::u, &PlanarFrame::v};
  const char* names = "YUV";
  size_t mismatches = 0;
  std::ostringstream first;
  for (int p = 0; p < 3; ++p) {
    const std::vector<uint8_t>& w = want.*members[p];
    const std::vector<uint8_t>& g = got.*members[p];
    // The index k splits into column and row by this stride, and `got` must hold planes at least
    // as large as those of `want`. At width 8, chroma index 6 is column 2, row 1, which is also
    // block (2, 1).
    const int stride = p == 0 ? want.width : want.width / 2;
    for (size_t k = 0; k < w.size(); ++k) {
      if (w[k] == g[k]) continue;
      // Later mismatches are counted but not described.
      if (mismatches++ > 0) continue;
      const int x = int(k % stride), row = int(k / stride);
      const int i = p == 0 ? x / 2 : x, j = p == 0 ? row / 2 : row;
      Pixel px[4];
      ReadBlock(image.bgra(), image.width(), i, j, px);
      first << names[p] << " at (" << x << ", " << row << "): want "
            << int(w[k]) << ", got " << int(g[k]) << "; block (B,G,R)";
      for (const Pixel& q : px) {
        first << " (" << int(q[0]) << "," << int(q[1]) << "," << int(q[2])
              << ")";
      }
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << mismatches << " wrong bytes; first: " << first.str();
}

std::array<uint8_t, 4> SplitSum(int sum, int style, std::mt19937& rng) {
  std::array<int, 4> parts{};
  switch (style) {
    case 0:  // evenly, the remainder on the first pixels
      // A sum of 10 gives 3, 3, 2, 2.
      for (int k = 0; k < 4; ++k) parts[k] = sum / 4 + (k < sum % 4 ? 1 : 0);
      break;
    case 1:    // first pixels full
    case 2: {  // last pixels full
      int rest = sum;
      for (int k = 0; k < 4; ++k) {
        // A sum of 300 gives 255, 45, 0, 0 in style 1 and 0, 0, 45, 255 in style 2.
        const int idx = style == 1 ? k : 3 - k;
        parts[idx] = std::min(rest, 255);
        rest -= parts[idx];
      }
      break;
    }
    default: {  // at random, within what the remaining pixels can hold
      int rest = sum;
      for (int k = 0; k < 3; ++k) {
        // The lower bound leaves no more than 255 for each later pixel: for a sum of 900 the first
        // value is at least 900 - 765 = 135.
        const int lo = std::max(0, rest - 255 * (3 - k));
        const int hi = std::min(255, rest);
        parts[k] = std::uniform_int_distribution<int>(lo, hi)(rng);
        rest -= parts[k];
      }
      // Taking the whole remainder makes the total exact, and the earlier bounds keep it within
      // 0..255.
      parts[3] = rest;
      break;
    }
  }
  return {uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2]),
          uint8_t(parts[3])};
}

}  // namespace testing
}  // namespace tintwell
