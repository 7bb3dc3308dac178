#include "yuv/yuv420_to_bgra.h"

#include <libyuv/convert_argb.h>

#include "primitives/primitive_init.h"
#include "yuv/color_matrix.h"

namespace tintwell {
namespace {

// libyuv's coefficient set for each selector. BT.601 studio range is also
// the answer for every value outside 0..3, negative ones included.
const libyuv::YuvConstants* DecodeSetFor(int32_t color_matrix) {
  switch (color_matrix) {
    case BT709:
      return &libyuv::kYuvH709Constants;
    case BT709Full:
      return &libyuv::kYuvF709Constants;
    case BT601Full:
      return &libyuv::kYuvJPEGConstants;
    default:
      return &libyuv::kYuvI601Constants;
  }
}

}  // namespace

int32_t sliceYUV420ToBGRA(PackedImage<uint8_t> dst,
                          PlanarImage<const uint8_t> src,
                          int32_t color_matrix) {
  EnsurePrimitivesInitialized();
  // A negative height writes |height| rows bottom-up; the export has
  // refused the one height whose magnitude does not exist.
  const int status = libyuv::I420ToARGBMatrix(
      src.plane[0], src.stride[0], src.plane[1], src.stride[1], src.plane[2],
      src.stride[2], dst.data, dst.stride, DecodeSetFor(color_matrix),
      dst.width, dst.height);
  return status == 0 ? 1 : 0;
}

}  // namespace tintwell
