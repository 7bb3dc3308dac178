#ifndef TINTWELL_YUV_YUV420_TO_BGR_H_
#define TINTWELL_YUV_YUV420_TO_BGR_H_

#include <cstdint>

#include "image/packed_image.h"
#include "image/planar_image.h"

namespace tintwell {

// Decodes a studio-range BT.601 4:2:0 image into BGR, both checked by the
// export. 1 when the decoder ran, else 0.
int32_t ConvertYUV420ToBGR(PackedImage<uint8_t> dst,
                           PlanarImage<const uint8_t> src);

}  // namespace tintwell

#endif  // TINTWELL_YUV_YUV420_TO_BGR_H_
