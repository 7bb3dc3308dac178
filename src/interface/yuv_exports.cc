// The three 4:2:0 exports: the images built and checked once, here, then
// the conversion, on the calling thread or in bands for large frames.
#include "image/packed_image.h"
#include "image/planar_image.h"
#include "parallel/banded.h"
#include "tintwell.h"
#include "yuv/bgra_to_yuv420.h"
#include "yuv/yuv420_to_bgr.h"
#include "yuv/yuv420_to_bgra.h"

using tintwell::CheckedContiguousImage;
using tintwell::CheckedPlanarImage;
using tintwell::PixelLayout;

extern "C" {

// Returns 0 when either image fails its check; otherwise the converter's result goes back
// unchanged. It takes no color matrix and, unlike the two BGRA exports, does not branch on frame
// size here.
TINTWELL_API int32_t YUV420ToBGR(uint8_t* dst_bgr, int32_t width,
                                 int32_t height, const uint8_t* y,
                                 int32_t y_stride, const uint8_t* u,
                                 int32_t u_stride, const uint8_t* v,
                                 int32_t v_stride) {
  // This check stores width and height without validating them, so src must not be read until the
  // packed check below has accepted the same pair.
  const auto src =
      CheckedPlanarImage(y, y_stride, u, u_stride, v, v_stride, width, height);
  if (!src) return 0;
  // Three bytes per pixel must fit the 32-bit pitch: width 715827882 gives 2147483646 and passes,
  // 715827883 gives 2147483649 and is refused.
  const auto dst =
      CheckedContiguousImage(dst_bgr, width, height, PixelLayout::kBgr);
  if (!dst) return 0;
  return tintwell::ConvertYUV420ToBGR(*dst, *src);
}

TINTWELL_API int32_t YUV420ToBGRA(uint8_t* dst_bgra, int32_t width,
                                  int32_t height, const uint8_t* y,
                                  int32_t y_stride, const uint8_t* u,
                                  int32_t u_stride, const uint8_t* v,
                                  int32_t v_stride, int32_t color_matrix) {
  const auto src =
      CheckedPlanarImage(y, y_stride, u, u_stride, v, v_stride, width, height);
  if (!src) return 0;
  const auto dst =
      CheckedContiguousImage(dst_bgra, width, height, PixelLayout::kBgra);
  if (!dst) return 0;
  // A negative height passes the checks above, so the size test and both converters can receive
  // one. color_matrix is handed on without being checked here.
  if (tintwell::IsLargeFrame(width, height)) {
    return tintwell::BandedYUV420ToBGRA(*dst, *src, color_matrix);
  }
  return tintwell::sliceYUV420ToBGRA(*dst, *src, color_matrix);
}

TINTWELL_API int32_t BGRAToYUV420(uint8_t* y, int32_t y_stride, uint8_t* u,
                                  int32_t u_stride, uint8_t* v,
                                  int32_t v_stride, const uint8_t* src_bgra,
                                  int32_t width, int32_t height,
                                  int32_t color_matrix) {
  const auto dst =
      CheckedPlanarImage(y, y_stride, u, u_stride, v, v_stride, width, height);
  if (!dst) return 0;
  const auto src =
      CheckedContiguousImage(src_bgra, width, height, PixelLayout::kBgra);
  // The order matters: the short circuit means EncoderTakesSize is asked only about a positive
  // width and a nonzero height.
  if (!src || !tintwell::EncoderTakesSize(width, height, color_matrix)) {
    return 0;
  }
  if (tintwell::IsLargeFrame(width, height)) {
    return tintwell::BandedBGRAToYUV420(*dst, *src, color_matrix);
  }
  return tintwell::sliceBGRAToYUV420(*dst, *src, color_matrix);
}

}  // extern "C"
