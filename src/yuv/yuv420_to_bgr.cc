#include "yuv/yuv420_to_bgr.h"

#include "primitives/primitive_init.h"
#include "primitives/primitives.h"
#include "yuv/packed_pitch.h"

namespace tintwell {

int32_t ConvertYUV420ToBGR(uint8_t* dst_bgr, int32_t width, int32_t height,
                           const uint8_t* y, int32_t y_stride,
                           const uint8_t* u, int32_t u_stride,
                           const uint8_t* v, int32_t v_stride) {
  EnsurePrimitivesInitialized();
  int32_t pitch = 0;
  if (!PackedPitch(width, kBgrPixelBytes, &pitch)) return 0;
  const uint8_t* const planes[3] = {y, u, v};
  const int32_t strides[3] = {y_stride, u_stride, v_stride};
  const PrimitiveStatus status =
      DecodeBT601ToBGR(planes, strides, dst_bgr, pitch, {width, height});
  return status >= 0 ? 1 : 0;
}

}  // namespace tintwell
