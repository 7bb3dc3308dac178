// Plane drivers of the four encoders: walk the 2x2 block rows of the
// even-sized top-left part of the image and hand each row pair to the
// encoder's row kernel in the active table.
#include <cstddef>

#include "primitives/dispatch.h"
#include "primitives/primitives.h"

namespace tintwell {
namespace {

// The encoder is picked by a pointer to a PrimitiveTable member, so one walk serves all four
// public functions and the processor level is still resolved at run time.
PrimitiveStatus EncodePlanes(EncodeRowFn PrimitiveTable::*kernel,
                             int32_t min_side, const uint8_t* src,
                             int32_t src_stride, uint8_t* const dst[3],
                             const int32_t dst_stride[3], ImageSize size) {
  // Null pointers are reported ahead of a bad size, and both checks return before any plane is
  // written.
  if (src == nullptr || dst == nullptr || dst_stride == nullptr ||
      dst[0] == nullptr || dst[1] == nullptr || dst[2] == nullptr) {
    return StatusNullPointer;
  }
  if (size.width < min_side || size.height < min_side) return StatusSizeError;

  // Looked up once per call, so every row pair of an image runs the same level's kernel.
  const EncodeRowFn encode = ActivePrimitives().*kernel;
  const int pairs = size.width / 2;
  const int32_t blocks_down = size.height / 2;
  // A width of 1 passes when min_side is 1 but gives zero pairs, so the kernel is never called
  // with an empty row.
  if (pairs > 0) {
    for (int32_t j = 0; j < blocks_down; ++j) {
      // Widened before doubling, so the row offsets are computed in ptrdiff_t. Block row j = 3
      // reads BGRA rows 6 and 7, writes luma rows 6 and 7, and chroma row 3.
      const ptrdiff_t r = 2 * static_cast<ptrdiff_t>(j);
      const uint8_t* row0 = src + r * src_stride;
      uint8_t* y0 = dst[0] + r * dst_stride[0];
      encode(row0, row0 + src_stride, y0, y0 + dst_stride[0],
             dst[1] + j * static_cast<ptrdiff_t>(dst_stride[1]),
             dst[2] + j * static_cast<ptrdiff_t>(dst_stride[2]), pairs);
    }
  }
  // The OR has its low bit set when either side is odd: 5 x 4 gives 5, hence StatusOddSize,
  // returned after the 4 x 4 part is encoded.
  const bool odd = (size.width | size.height) & 1;
  return odd ? StatusOddSize : StatusOk;
}

}  // namespace

PrimitiveStatus EncodeBT709(const uint8_t* src, int32_t src_stride,
                            uint8_t* const dst[3], const int32_t dst_stride[3],
                            ImageSize size) {
  return EncodePlanes(&PrimitiveTable::encode_bt709, kBlockEncoderMinSide, src,
                      src_stride, dst, dst_stride, size);
}

PrimitiveStatus EncodeBT709Full(const uint8_t* src, int32_t src_stride,
                                uint8_t* const dst[3],
                                const int32_t dst_stride[3], ImageSize size) {
  return EncodePlanes(&PrimitiveTable::encode_bt709_full, kBlockEncoderMinSide,
                      src, src_stride, dst, dst_stride, size);
}

PrimitiveStatus EncodeBT601(const uint8_t* src, int32_t src_stride,
                            uint8_t* const dst[3], const int32_t dst_stride[3],
                            ImageSize size) {
  return EncodePlanes(&PrimitiveTable::encode_bt601, kBlockEncoderMinSide, src,
                      src_stride, dst, dst_stride, size);
}

PrimitiveStatus EncodeBT601Full(const uint8_t* src, int32_t src_stride,
                                uint8_t* const dst[3],
                                const int32_t dst_stride[3], ImageSize size) {
  // With a minimum of 1, a 1 x 1 image returns StatusOddSize, where the other three encoders
  // return StatusSizeError.
  return EncodePlanes(&PrimitiveTable::encode_bt601_full,
                      kBT601FullEncoderMinSide, src, src_stride, dst,
                      dst_stride, size);
}

}  // namespace tintwell
