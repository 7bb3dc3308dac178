#include "packed/bmp_writer.h"

namespace tintwell {

// Not built yet: report failure without creating a file.
int32_t WriteBGRAToBMP(const wchar_t*, const uint8_t*, int32_t, int32_t,
                       int32_t) {
  return 0;
}

}  // namespace tintwell
