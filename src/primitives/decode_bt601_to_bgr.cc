// Plane driver of the BT.601 decoder: walks the row pairs of the even-sized
// top-left part of the image and hands each row to the active row kernel.
#include <cstddef>

#include "interface/primitives.h"
#include "primitives/dispatch.h"

namespace tintwell {

PrimitiveStatus DecodeBT601ToBGR(const uint8_t* const src[3],
                                 const int32_t src_stride[3], uint8_t* dst,
                                 int32_t dst_stride, ImageSize size) {
  if (src == nullptr || src_stride == nullptr || src[0] == nullptr ||
      src[1] == nullptr || src[2] == nullptr || dst == nullptr) {
    return StatusNullPointer;
  }
  if (size.width < kDecoderMinSide || size.height < kDecoderMinSide) return StatusSizeError;

  const DecodeRowFn decode = ActivePrimitives().decode_bt601_to_bgr;
  const int pairs = size.width / 2;
  const int32_t rows = size.height / 2 * 2;
  if (pairs > 0) {
    for (int32_t r = 0; r < rows; ++r) {
      const ptrdiff_t chroma_row = r / 2;
      decode(src[0] + static_cast<ptrdiff_t>(r) * src_stride[0],
             src[1] + chroma_row * src_stride[1],
             src[2] + chroma_row * src_stride[2],
             dst + static_cast<ptrdiff_t>(r) * dst_stride, pairs);
    }
  }
  const bool odd = (size.width | size.height) & 1;
  return odd ? StatusOddSize : StatusOk;
}

}  // namespace tintwell
