#ifndef TINTWELL_YUV_YUV420_TO_BGR_H_
#define TINTWELL_YUV_YUV420_TO_BGR_H_

#include <cstdint>

namespace tintwell {

// Decodes a studio-range BT.601 4:2:0 frame into BGR with pitch width * 3,
// after the export's checks. 1 when the decoder ran, else 0.
int32_t ConvertYUV420ToBGR(uint8_t* dst_bgr, int32_t width, int32_t height,
                           const uint8_t* y, int32_t y_stride,
                           const uint8_t* u, int32_t u_stride,
                           const uint8_t* v, int32_t v_stride);

}  // namespace tintwell

#endif  // TINTWELL_YUV_YUV420_TO_BGR_H_
