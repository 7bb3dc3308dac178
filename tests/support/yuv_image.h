// Planar 4:2:0 test images for the BGR decoder, the bytes the decoder
// formula gives for them, and a comparison that names the first wrong byte.
#ifndef TINTWELL_TESTS_SUPPORT_YUV_IMAGE_H_
#define TINTWELL_TESTS_SUPPORT_YUV_IMAGE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tintwell {
namespace testing {

// Tightly packed planes; chroma planes hold ceil(width / 2) x
// ceil(height / 2) samples, as callers size them.
struct YuvImage {
  int width = 0, height = 0;
  std::vector<uint8_t> y, u, v;
  YuvImage(int w, int h)
      : width(w), height(h), y(size_t(w) * h),
        u(size_t((w + 1) / 2) * ((h + 1) / 2)), v(u.size()) {}
  int32_t y_stride() const { return width; }
  int32_t chroma_stride() const { return (width + 1) / 2; }
};

// Frame `f` (0..255) of the decoder sweep, 128 x 512 pixels. Across the 256
// frames every (Y, U, V) triple occurs: block column i carries the luma
// values 4i..4i+3 and a chroma pair that changes along every row and column.
YuvImage DecodeSweepFrame(int f);

// BGR (pitch width * 3) of the even-sized part by the reference formula;
// bytes of an odd last column or row are 0.
std::vector<uint8_t> ExpectedBGR(const YuvImage& image);

// Success when the even-sized part of `got` (pitch width * 3) equals `want`.
::testing::AssertionResult SameBGR(const std::vector<uint8_t>& want,
                                   const uint8_t* got, const YuvImage& image);

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTS_SUPPORT_YUV_IMAGE_H_
