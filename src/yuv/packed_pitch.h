// Row pitch of a packed image with contiguous rows, as the 32-bit stride the
// converters take. Widths whose pitch does not fit 32 bits have no valid
// stride and are refused rather than wrapped.
#ifndef TINTWELL_YUV_PACKED_PITCH_H_
#define TINTWELL_YUV_PACKED_PITCH_H_

#include <cstdint>
#include <limits>

#include "image/pixel_layout.h"

namespace tintwell {

// Sets *pitch to width * bytes_per_pixel; false when that overflows int32.
inline bool PackedPitch(int32_t width, int32_t bytes_per_pixel,
                        int32_t* pitch) {
  const int64_t wide = static_cast<int64_t>(width) * bytes_per_pixel;
  if (wide > std::numeric_limits<int32_t>::max() ||
      wide < std::numeric_limits<int32_t>::min()) {
    return false;
  }
  *pitch = static_cast<int32_t>(wide);
  return true;
}

}  // namespace tintwell

#endif  // TINTWELL_YUV_PACKED_PITCH_H_
