#include "parallel/banded.h"

#include "yuv/bgra_to_yuv420.h"
#include "yuv/yuv420_to_bgra.h"

namespace tintwell {

// Bands are not built yet: large frames take one call on the caller's thread.
int32_t BandedBGRAToYUV420(uint8_t* y, int32_t y_stride, uint8_t* u,
                           int32_t u_stride, uint8_t* v, int32_t v_stride,
                           const uint8_t* src_bgra, int32_t width,
                           int32_t height, int32_t color_matrix) {
  return sliceBGRAToYUV420(y, y_stride, u, u_stride, v, v_stride, src_bgra,
                           width, height, color_matrix);
}

int32_t BandedYUV420ToBGRA(uint8_t* dst_bgra, int32_t width, int32_t height,
                           const uint8_t* y, int32_t y_stride,
                           const uint8_t* u, int32_t u_stride,
                           const uint8_t* v, int32_t v_stride,
                           int32_t color_matrix) {
  return sliceYUV420ToBGRA(dst_bgra, width, height, y, y_stride, u, u_stride,
                           v, v_stride, color_matrix);
}

}  // namespace tintwell
