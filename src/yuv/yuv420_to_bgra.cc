#include "yuv/yuv420_to_bgra.h"

namespace tintwell {

// Not built yet: reports failure without writing.
int32_t sliceYUV420ToBGRA(uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                          const uint8_t*, int32_t, const uint8_t*, int32_t,
                          int32_t) {
  return 0;
}

}  // namespace tintwell
