// Planar 4:2:0 test images for the BGR decoder, the bytes the decoder
// formula gives for them, and a comparison that names the first wrong byte.
#ifndef TINTWELL_TESTING_SUPPORT_YUV_IMAGE_H_
#define TINTWELL_TESTING_SUPPORT_YUV_IMAGE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/planar_frame.h"

namespace tintwell {
namespace testing {

// Frame `f` (0..255) of the decoder sweep, 128 x 512 pixels. Across the 256
// frames every (Y, U, V) triple occurs: block column i carries the luma
// values 4i..4i+3 and a chroma pair that changes along every row and column.
PlanarFrame DecodeSweepFrame(int f);

// BGR (pitch width * 3) of the even-sized part by the reference formula;
// bytes of an odd last column or row are 0.
std::vector<uint8_t> ExpectedBGR(const PlanarFrame& image);

// Success when the even-sized part of `got` (pitch width * 3) equals `want`.
::testing::AssertionResult SameBGR(const std::vector<uint8_t>& want,
                                   const uint8_t* got,
                                   const PlanarFrame& image);

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_YUV_IMAGE_H_
