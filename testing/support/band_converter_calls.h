// The band converters called as the exports call them on a small frame:
// the images built and checked from the exports' arguments, then one
// whole-frame conversion on the calling thread. Tests compare the exports
// (banded or not) with these, argument list for argument list.
#ifndef TINTWELL_TESTING_SUPPORT_BAND_CONVERTER_CALLS_H_
#define TINTWELL_TESTING_SUPPORT_BAND_CONVERTER_CALLS_H_

#include <cstdint>

#include "image/packed_image.h"
#include "image/planar_image.h"
#include "yuv/bgra_to_yuv420.h"
#include "yuv/yuv420_to_bgra.h"

namespace tintwell {
namespace testing {

inline int32_t CheckedSliceBGRAToYUV420(uint8_t* y, int32_t y_stride,
                                        uint8_t* u, int32_t u_stride,
                                        uint8_t* v, int32_t v_stride,
                                        const uint8_t* src_bgra, int32_t width,
                                        int32_t height, int32_t color_matrix) {
  const auto dst =
      CheckedPlanarImage(y, y_stride, u, u_stride, v, v_stride, width, height);
  const auto src =
      CheckedContiguousImage(src_bgra, width, height, PixelLayout::kBgra);
  if (!dst || !src || !EncoderTakesSize(width, height, color_matrix)) {
    return 0;
  }
  return sliceBGRAToYUV420(*dst, *src, color_matrix);
}

inline int32_t CheckedSliceYUV420ToBGRA(uint8_t* dst_bgra, int32_t width,
                                        int32_t height, const uint8_t* y,
                                        int32_t y_stride, const uint8_t* u,
                                        int32_t u_stride, const uint8_t* v,
                                        int32_t v_stride,
                                        int32_t color_matrix) {
  const auto src =
      CheckedPlanarImage(y, y_stride, u, u_stride, v, v_stride, width, height);
  const auto dst =
      CheckedContiguousImage(dst_bgra, width, height, PixelLayout::kBgra);
  if (!src || !dst) return 0;
  return sliceYUV420ToBGRA(*dst, *src, color_matrix);
}

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_BAND_CONVERTER_CALLS_H_
