// The checks every 4:2:0 conversion makes before touching a pixel: the Y, U
// and V pointers are set and no plane stride is negative (0 repeats a row).
#ifndef TINTWELL_YUV_PLANE_CHECKS_H_
#define TINTWELL_YUV_PLANE_CHECKS_H_

#include <cstdint>

namespace tintwell {

inline bool PlanesAcceptable(const uint8_t* y, int32_t y_stride,
                             const uint8_t* u, int32_t u_stride,
                             const uint8_t* v, int32_t v_stride) {
  if (y == nullptr || u == nullptr || v == nullptr) return false;
  return v_stride >= 0 && u_stride >= 0 && y_stride >= 0;
}

}  // namespace tintwell

#endif  // TINTWELL_YUV_PLANE_CHECKS_H_
