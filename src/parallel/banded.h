// The banded path of large frames: row bands converted concurrently by the
// same band converters that handle small frames.
#ifndef TINTWELL_PARALLEL_BANDED_H_
#define TINTWELL_PARALLEL_BANDED_H_

#include <cstdint>

namespace tintwell {

constexpr int32_t kLargeFrameWidth = 1920;
constexpr int32_t kLargeFrameHeight = 1080;

// A frame is banded unless it is below the threshold in both directions.
constexpr bool IsLargeFrame(int32_t width, int32_t height) {
  return !(width < kLargeFrameWidth && height < kLargeFrameHeight);
}

// Same arguments and results as sliceBGRAToYUV420 on the whole frame.
int32_t BandedBGRAToYUV420(uint8_t* y, int32_t y_stride, uint8_t* u,
                           int32_t u_stride, uint8_t* v, int32_t v_stride,
                           const uint8_t* src_bgra, int32_t width,
                           int32_t height, int32_t color_matrix);

// Same arguments and results as sliceYUV420ToBGRA on the whole frame.
int32_t BandedYUV420ToBGRA(uint8_t* dst_bgra, int32_t width, int32_t height,
                           const uint8_t* y, int32_t y_stride,
                           const uint8_t* u, int32_t u_stride,
                           const uint8_t* v, int32_t v_stride,
                           int32_t color_matrix);

}  // namespace tintwell

#endif  // TINTWELL_PARALLEL_BANDED_H_
