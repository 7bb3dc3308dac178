// The banded path of large frames: row bands converted concurrently by the
// same band converters that handle small frames.
#ifndef TINTWELL_PARALLEL_BANDED_H_
#define TINTWELL_PARALLEL_BANDED_H_

#include <cstdint>

#include "image/packed_image.h"
#include "image/planar_image.h"

namespace tintwell {

constexpr int32_t kLargeFrameWidth = 1920;
constexpr int32_t kLargeFrameHeight = 1080;

// A frame is banded unless it is below the threshold in both directions.
constexpr bool IsLargeFrame(int32_t width, int32_t height) {
  return !(width < kLargeFrameWidth && height < kLargeFrameHeight);
}

// Same images and results as sliceBGRAToYUV420 on the whole frame, given
// images the export has checked and a size the encoder takes.
int32_t BandedBGRAToYUV420(PlanarImage<uint8_t> dst,
                           PackedImage<const uint8_t> src,
                           int32_t color_matrix);

// Same images and results as sliceYUV420ToBGRA on the whole frame, given
// images the export has checked.
int32_t BandedYUV420ToBGRA(PackedImage<uint8_t> dst,
                           PlanarImage<const uint8_t> src,
                           int32_t color_matrix);

}  // namespace tintwell

#endif  // TINTWELL_PARALLEL_BANDED_H_
