#include "packed/repack.h"

namespace tintwell {

// Not built yet: report failure without writing.
int32_t RepackBGRToBGRA(uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                        int32_t) {
  return 0;
}

int32_t RepackBGRAToBGR(uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                        int32_t) {
  return 0;
}

}  // namespace tintwell
