#ifndef TINTWELL_YUV_YUV420_TO_BGRA_H_
#define TINTWELL_YUV_YUV420_TO_BGRA_H_

#include <cstdint>

namespace tintwell {

// Band converter: decodes the given rows of a 4:2:0 frame into BGRA with
// pitch width * 4, as one image. 1 when the conversion ran, else 0 with
// nothing written.
int32_t sliceYUV420ToBGRA(uint8_t* dst_bgra, int32_t width, int32_t height,
                          const uint8_t* y, int32_t y_stride,
                          const uint8_t* u, int32_t u_stride,
                          const uint8_t* v, int32_t v_stride,
                          int32_t color_matrix);

}  // namespace tintwell

#endif  // TINTWELL_YUV_YUV420_TO_BGRA_H_
