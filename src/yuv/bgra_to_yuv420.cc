#include "yuv/bgra_to_yuv420.h"

#include "primitives/primitives.h"
#include "yuv/color_matrix.h"
#include "yuv/packed_pitch.h"
#include "yuv/plane_checks.h"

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
      return EncodeBT709;
  }
}

// Smallest width and height each encoder accepts.
int32_t MinSideFor(int32_t color_matrix) {
  return color_matrix == BT601Full ? kBT601FullEncoderMinSide
                                   : kBlockEncoderMinSide;
}

}  // namespace

int32_t sliceBGRAToYUV420(uint8_t* y, int32_t y_stride, uint8_t* u,
                          int32_t u_stride, uint8_t* v, int32_t v_stride,
                          const uint8_t* src_bgra, int32_t width,
                          int32_t height, int32_t color_matrix) {
  int32_t pitch = 0;
  if (!PlanesAcceptable(y, y_stride, u, u_stride, v, v_stride) ||
      src_bgra == nullptr || !PackedPitch(width, kBgraPixelBytes, &pitch)) {
    return 0;
  }
  uint8_t* const planes[3] = {y, u, v};
  const int32_t strides[3] = {y_stride, u_stride, v_stride};
  const PrimitiveStatus status = EncoderFor(color_matrix)(
      src_bgra, pitch, planes, strides, {width, height});
  return status >= 0 ? 1 : 0;
}

bool CanEncodeBGRAToYUV420(const uint8_t* src_bgra, int32_t width,
                           int32_t height, int32_t color_matrix) {
  int32_t pitch = 0;
  const int32_t min_side = MinSideFor(color_matrix);
  return src_bgra != nullptr && PackedPitch(width, kBgraPixelBytes, &pitch) &&
         width >= min_side && height >= min_side;
}

}  // namespace tintwell
