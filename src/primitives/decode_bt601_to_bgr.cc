// Plane driver of the BT.601 decoder: walks the row pairs of the even-sized
// top-left part of the image and hands each pair, with its chroma rows, to
// the active row kernel.
#include <cstddef>

#include "primitives/dispatch.h"
#include "primitives/primitives.h"

namespace tintwell {

PrimitiveStatus DecodeBT601ToBGR(const uint8_t* const src[3],
                                 const int32_t src_stride[3], uint8_t* dst,
                                 int32_t dst_stride, ImageSize size) {
  if (src == nullptr || src_stride == nullptr || src[0] == nullptr ||
      src[1] == nullptr || src[2] == nullptr || dst == nullptr) {
    return StatusNullPointer;
  }
  if (size.width < kDecoderMinSide || size.height < kDecoderMinSide)
    return StatusSizeError;

  const DecodeRowFn decode = ActivePrimitives().decode_bt601_to_bgr;
  const int pairs = size.width / 2;
  const int32_t blocks_down = size.height / 2;
  if (pairs > 0) {
    for (int32_t j = 0; j < blocks_down; ++j) {
      const ptrdiff_t r = 2 * static_cast<ptrdiff_t>(j);
      const uint8_t* y0 = src[0] + r * src_stride[0];
      uint8_t* bgr0 = dst + r * dst_stride;
      decode(y0, y0 + src_stride[0], src[1] + j * ptrdiff_t{src_stride[1]},
             src[2] + j * ptrdiff_t{src_stride[2]}, bgr0, bgr0 + dst_stride,
             pairs);
    }
  }
  const bool odd = (size.width | size.height) & 1;
  return odd ? StatusOddSize : StatusOk;
}

}  // namespace tintwell
