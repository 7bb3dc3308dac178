#include "parallel/banded.h"

#include <opencv2/core/utility.hpp>

#include "parallel/loop_bodies.h"
#include "yuv/bgra_to_yuv420.h"
#include "yuv/plane_checks.h"
#include "yuv/yuv420_to_bgra.h"

namespace tintwell {
namespace {

// At most four bands: 4 when the height is a multiple of 8, 2 when it is a
// multiple of 4, so that every band starts on an even row and spans an even
// number of rows; any other height is a single band. Bands thus never share
// a chroma row: the encoder's bands write disjoint chroma rows and the
// decoder's bands pair each row with the chroma row a whole-frame call
// would.
double StripeCount(int32_t height) {
  if (height % 8 == 0) return 4;
  if (height % 4 == 0) return 2;
  return 1;
}

// Whether the encoder's plane rows are disjoint: each Y row receives
// width & ~1 bytes and each U and V row width / 2. A smaller stride (0 is
// accepted) makes rows share bytes; one call then writes them in row order,
// while bands would write them at the same time in no order.
bool PlaneRowsDisjoint(int32_t width, int32_t y_stride, int32_t u_stride,
                       int32_t v_stride) {
  const int32_t luma_bytes = width & ~1;
  const int32_t chroma_bytes = width / 2;
  return y_stride >= luma_bytes && u_stride >= chroma_bytes &&
         v_stride >= chroma_bytes;
}

}  // namespace

// The frame is refused before banding exactly when one whole-frame call
// would refuse it, so a band never sees an advanced null pointer and the
// result is the whole-frame call's.
int32_t BandedBGRAToYUV420(uint8_t* y, int32_t y_stride, uint8_t* u,
                           int32_t u_stride, uint8_t* v, int32_t v_stride,
                           const uint8_t* src_bgra, int32_t width,
                           int32_t height, int32_t color_matrix) {
  if (!PlanesAcceptable(y, y_stride, u, u_stride, v, v_stride) ||
      !CanEncodeBGRAToYUV420(src_bgra, width, height, color_matrix)) {
    return 0;
  }
  if (!PlaneRowsDisjoint(width, y_stride, u_stride, v_stride)) {
    return sliceBGRAToYUV420(y, y_stride, u, u_stride, v, v_stride, src_bgra,
                             width, height, color_matrix);
  }
  const parallelBGRAToYUV420 body(src_bgra, width, height, y, y_stride, u,
                                  u_stride, v, v_stride, color_matrix);
  try {
    cv::parallel_for_(cv::Range(0, height), body, StripeCount(height));
  } catch (...) {
    // The framework could not run the bands; no exception may reach the
    // host, and the frame is still converted.
    return sliceBGRAToYUV420(y, y_stride, u, u_stride, v, v_stride, src_bgra,
                             width, height, color_matrix);
  }
  return 1;
}

int32_t BandedYUV420ToBGRA(uint8_t* dst_bgra, int32_t width, int32_t height,
                           const uint8_t* y, int32_t y_stride,
                           const uint8_t* u, int32_t u_stride,
                           const uint8_t* v, int32_t v_stride,
                           int32_t color_matrix) {
  if (!PlanesAcceptable(y, y_stride, u, u_stride, v, v_stride) ||
      !CanDecodeYUV420ToBGRA(dst_bgra, width, height)) {
    return 0;
  }
  // A negative height asks for the rows bottom-up; the whole-frame call
  // does exactly that.
  if (height < 0) {
    return sliceYUV420ToBGRA(dst_bgra, width, height, y, y_stride, u,
                             u_stride, v, v_stride, color_matrix);
  }
  const parallelYUV420ToBGRA body(dst_bgra, width, height, y, y_stride, u,
                                  u_stride, v, v_stride, color_matrix);
  try {
    cv::parallel_for_(cv::Range(0, height), body, StripeCount(height));
  } catch (...) {
    return sliceYUV420ToBGRA(dst_bgra, width, height, y, y_stride, u,
                             u_stride, v, v_stride, color_matrix);
  }
  return 1;
}

}  // namespace tintwell
