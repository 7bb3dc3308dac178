#ifndef TINTWELL_YUV_BGRA_TO_YUV420_H_
#define TINTWELL_YUV_BGRA_TO_YUV420_H_

#include <cstdint>

#include "image/packed_image.h"
#include "image/planar_image.h"

namespace tintwell {

// Whether the encoder of `color_matrix` takes an image of this size: each
// needs a minimum width and height. The export asks before converting, so
// that a frame it bands is refused exactly when one whole-frame call would
// refuse it.
bool EncoderTakesSize(int32_t width, int32_t height, int32_t color_matrix);

// Band converter: encodes `src` (BGRA, checked by the export) into `dst` as
// one image. 1 when the encoder ran, 0 when it refused the image, with
// nothing written.
int32_t sliceBGRAToYUV420(PlanarImage<uint8_t> dst,
                          PackedImage<const uint8_t> src, int32_t color_matrix);

}  // namespace tintwell

#endif  // TINTWELL_YUV_BGRA_TO_YUV420_H_
