// Encoding a block image through the export, apart from the rest of the
// block images: builds without the 4:2:0 exports leave this file out.
#include "support/block_image.h"
#include "tintwell.h"

namespace tintwell {
namespace testing {

PlanarFrame EncodeWithExport(int matrix, const BlockImage& image) {
  PlanarFrame out(image.width(), image.height());
  EXPECT_EQ(BGRAToYUV420(out.y.data(), out.y_stride, out.u.data(),
                         out.uv_stride, out.v.data(), out.uv_stride,
                         image.bgra(), image.width(), image.height(), matrix),
            1);
  return out;
}

}  // namespace testing
}  // namespace tintwell
