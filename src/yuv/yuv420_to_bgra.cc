#include "yuv/yuv420_to_bgra.h"

#include <libyuv/convert_argb.h>

#include <limits>

#include "primitives/primitive_init.h"
#include "yuv/color_matrix.h"
#include "yuv/packed_pitch.h"
#include "yuv/plane_checks.h"

namespace tintwell {
namespace {

// libyuv turns a negative height into |height| rows written bottom-up. The
// most negative int32 has no such magnitude: negating it leaves it negative
// and libyuv's row loop then runs far past the frame.
constexpr int32_t kUnflippableHeight = std::numeric_limits<int32_t>::min();

// libyuv's coefficient set for each selector. BT.601 studio range is also
// the answer for every value outside 0..3, negative ones included.
const libyuv::YuvConstants* DecodeSetFor(int32_t color_matrix) {
  switch (color_matrix) {
    case BT709:
      return &libyuv::kYuvH709Constants;
    case BT709Full:
      return &libyuv::kYuvF709Constants;
    case BT601Full:
      return &libyuv::kYuvJPEGConstants;
    default:
      return &libyuv::kYuvI601Constants;
  }
}

}  // namespace

bool CanDecodeYUV420ToBGRA(const uint8_t* dst_bgra, int32_t width,
                           int32_t height) {
  int32_t pitch = 0;
  return dst_bgra != nullptr && width > 0 && height != 0 &&
         height != kUnflippableHeight &&
         PackedPitch(width, kBgraPixelBytes, &pitch);
}

int32_t sliceYUV420ToBGRA(uint8_t* dst_bgra, int32_t width, int32_t height,
                          const uint8_t* y, int32_t y_stride,
                          const uint8_t* u, int32_t u_stride,
                          const uint8_t* v, int32_t v_stride,
                          int32_t color_matrix) {
  if (!PlanesAcceptable(y, y_stride, u, u_stride, v, v_stride)) return 0;
  EnsurePrimitivesInitialized();
  if (!CanDecodeYUV420ToBGRA(dst_bgra, width, height)) return 0;
  // A negative height writes |height| rows bottom-up.
  const int status = libyuv::I420ToARGBMatrix(
      y, y_stride, u, u_stride, v, v_stride, dst_bgra, width * kBgraPixelBytes,
      DecodeSetFor(color_matrix), width, height);
  return status == 0 ? 1 : 0;
}

}  // namespace tintwell
