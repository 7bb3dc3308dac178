// Top-left overlap copies between packed BGR and BGRA images.
#ifndef TINTWELL_PACKED_REPACK_H_
#define TINTWELL_PACKED_REPACK_H_

#include <cstdint>

namespace tintwell {

int32_t RepackBGRToBGRA(uint8_t* dst_bgra, int32_t dst_width,
                        int32_t dst_height, const uint8_t* src_bgr,
                        int32_t src_width, int32_t src_height);

int32_t RepackBGRAToBGR(uint8_t* dst_bgr, int32_t dst_width, int32_t dst_height,
                        const uint8_t* src_bgra, int32_t src_width,
                        int32_t src_height);

}  // namespace tintwell

#endif  // TINTWELL_PACKED_REPACK_H_
