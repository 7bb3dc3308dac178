#ifndef TINTWELL_YUV_YUV420_TO_BGRA_H_
#define TINTWELL_YUV_YUV420_TO_BGRA_H_

#include <cstdint>

namespace tintwell {

// Band converter: decodes the given rows of a 4:2:0 frame into BGRA with
// pitch width * 4, as one image; a negative height writes |height| rows
// bottom-up. 1 when the conversion ran, else 0 with nothing written (null
// plane or destination, negative stride, width <= 0, height 0 or INT32_MIN,
// or a width whose pitch does not fit 32 bits).
int32_t sliceYUV420ToBGRA(uint8_t* dst_bgra, int32_t width, int32_t height,
                          const uint8_t* y, int32_t y_stride,
                          const uint8_t* u, int32_t u_stride,
                          const uint8_t* v, int32_t v_stride,
                          int32_t color_matrix);

// Whether sliceYUV420ToBGRA, given acceptable planes, would convert with
// this destination and size, without writing anything; lets the banded path
// answer as one whole-frame call would.
bool CanDecodeYUV420ToBGRA(const uint8_t* dst_bgra, int32_t width,
                           int32_t height);

}  // namespace tintwell

#endif  // TINTWELL_YUV_YUV420_TO_BGRA_H_
