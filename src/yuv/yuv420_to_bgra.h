#ifndef TINTWELL_YUV_YUV420_TO_BGRA_H_
#define TINTWELL_YUV_YUV420_TO_BGRA_H_

#include <cstdint>

#include "image/packed_image.h"
#include "image/planar_image.h"

namespace tintwell {

// Band converter: decodes `src` into `dst` (BGRA), both checked by the
// export, as one image; a negative height writes |height| rows bottom-up.
// 1 when the conversion ran, else 0 with nothing written.
int32_t sliceYUV420ToBGRA(PackedImage<uint8_t> dst,
                          PlanarImage<const uint8_t> src, int32_t color_matrix);

}  // namespace tintwell

#endif  // TINTWELL_YUV_YUV420_TO_BGRA_H_
