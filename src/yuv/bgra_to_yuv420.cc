/*
 * Picks a BGRA-to-4:2:0 encoder by colour-matrix selector, runs it on a whole image or one band,
 * and reduces its status to 1 or 0.
 */
#include "yuv/bgra_to_yuv420.h"

#include "primitives/primitives.h"
#include "yuv/color_matrix.h"

namespace tintwell {
namespace {

using EncodeFn = PrimitiveStatus (*)(const uint8_t*, int32_t, uint8_t* const[3],
                                     const int32_t[3], ImageSize);

EncodeFn EncoderFor(int32_t color_matrix) {
  switch (color_matrix) {
    case BT709Full:
      return EncodeBT709Full;
    case BT601:
      return EncodeBT601;
    case BT601Full:
      return EncodeBT601Full;
    default:
      // Unknown selectors land here too: 9 or -1 encodes as BT.709, while the BGRA decoder falls
      // back to BT.601.
      return EncodeBT709;
  }
}

// Smallest width and height each encoder accepts.
int32_t MinSideFor(int32_t color_matrix) {
  // Must stay in step with EncoderFor: an unknown selector gets BT.709 there, hence the block
  // minimum here.
  return color_matrix == BT601Full ? kBT601FullEncoderMinSide
                                   : kBlockEncoderMinSide;
}

}  // namespace

bool EncoderTakesSize(int32_t width, int32_t height, int32_t color_matrix) {
  const int32_t min_side = MinSideFor(color_matrix);
  return width >= min_side && height >= min_side;
}

int32_t sliceBGRAToYUV420(PlanarImage<uint8_t> dst,
                          PackedImage<const uint8_t> src,
                          int32_t color_matrix) {
  const PrimitiveStatus status = EncoderFor(color_matrix)(
      src.data, src.stride, dst.plane, dst.stride, {src.width, src.height});
  return status >= 0 ? 1 : 0;
}

}  // namespace tintwell
