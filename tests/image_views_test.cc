// The image views the 4:2:0 conversions pass around: a view of some rows
// starts where those rows start even 2 GiB and more into the image, and the
// checks made where a view is built accept exactly the images whose rows
// the converters can address.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "image/packed_image.h"
#include "image/planar_image.h"
#include "support/guarded_buffer.h"

namespace tintwell {
namespace {

using testing::WideStridePlanes;
constexpr int32_t kWide = WideStridePlanes::kStride;  // 2^30

// Rows 2 and up of a packed image with a pitch of 2^30 bytes (2^28 BGRA
// pixels), and of planes with that stride, lie 2 GiB and more from the
// start: a 32-bit offset would wrap there. Only addresses are computed,
// inside one reserved mapping; nothing is read.
TEST(ImageViews, RowsStartAtTheirRowsPast2GiB) {
  const WideStridePlanes mapping(5);
  if (!mapping.ok()) GTEST_SKIP() << "no 4 GiB of address space";
  const auto packed = CheckedContiguousImage<const uint8_t>(
      mapping.plane(0), kWide / 4, 5, PixelLayout::kBgra);
  ASSERT_TRUE(packed);
  ASSERT_EQ(packed->stride, kWide);
  const auto planar = CheckedPlanarImage<const uint8_t>(
      mapping.plane(0), kWide, mapping.plane(1), kWide, mapping.plane(2), kWide,
      2048, 5);
  ASSERT_TRUE(planar);
  for (const int32_t first : {0, 2, 4}) {
    const size_t luma = size_t(first) * kWide;
    const size_t chroma = size_t(first / 2) * kWide;
    const PackedImage<const uint8_t> rows = packed->Rows(first, 1);
    EXPECT_EQ(rows.data, mapping.plane(0) + luma) << "row " << first;
    EXPECT_EQ(rows.height, 1);
    EXPECT_EQ(rows.width, packed->width);
    const PlanarImage<const uint8_t> band = planar->Rows(first, 1);
    EXPECT_EQ(band.plane[0], mapping.plane(0) + luma) << "Y row " << first;
    EXPECT_EQ(band.plane[1], mapping.plane(1) + chroma) << "U row " << first;
    EXPECT_EQ(band.plane[2], mapping.plane(2) + chroma) << "V row " << first;
    EXPECT_EQ(band.height, 1);
    EXPECT_EQ(band.width, 2048);
  }
}

}  // namespace
}  // namespace tintwell
