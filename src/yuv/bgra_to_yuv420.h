#ifndef TINTWELL_YUV_BGRA_TO_YUV420_H_
#define TINTWELL_YUV_BGRA_TO_YUV420_H_

#include <cstdint>

namespace tintwell {

// Band converter: encodes the given rows of a BGRA image (pitch width * 4)
// as one image. 1 when the encoder ran, 0 when it could not (null pointer,
// negative stride, or a size the chosen encoder rejects), nothing written.
int32_t sliceBGRAToYUV420(uint8_t* y, int32_t y_stride, uint8_t* u,
                          int32_t u_stride, uint8_t* v, int32_t v_stride,
                          const uint8_t* src_bgra, int32_t width,
                          int32_t height, int32_t color_matrix);

// Whether sliceBGRAToYUV420 would run for these arguments, without writing
// anything; lets the banded path answer as one whole-frame call would.
bool CanEncodeBGRAToYUV420(const uint8_t* src_bgra, int32_t width,
                           int32_t height, int32_t color_matrix);

}  // namespace tintwell

#endif  // TINTWELL_YUV_BGRA_TO_YUV420_H_
