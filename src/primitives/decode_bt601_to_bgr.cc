// Plane driver of the BT.601 decoder: walks the row pairs of the even-sized
// top-left part of the image and hands each pair, with its chroma rows, to
// the active row kernel.
#include <cstddef>
#include <cstdint>

#include "primitives/dispatch.h"
#include "primitives/primitives.h"

namespace tintwell {
namespace {

// Frames writing more than this go through the streaming decoder: their
// output (a 3840 x 2160 frame writes 24.9 MB) cannot stay in the caches
// beside the sources, and streaming stores skip reading each output line
// before writing it and leave the sources cached. Smaller frames keep
// ordinary stores, so that a caller reading the output right after finds
// it in cache (a 1920 x 1080 frame writes 6.2 MB).
constexpr int64_t kStreamingOutputBytes = int64_t{16} << 20;

}  // namespace

PrimitiveStatus DecodeBT601ToBGR(const uint8_t* const src[3],
                                 const int32_t src_stride[3], uint8_t* dst,
                                 int32_t dst_stride, ImageSize size) {
  if (src == nullptr || src_stride == nullptr || src[0] == nullptr ||
      src[1] == nullptr || src[2] == nullptr || dst == nullptr) {
    return StatusNullPointer;
  }
  if (size.width < kDecoderMinSide || size.height < kDecoderMinSide)
    return StatusSizeError;

  const int pairs = size.width / 2;
  const int32_t blocks_down = size.height / 2;
  const PrimitiveTable& table = ActivePrimitives();
  const bool streaming =
      int64_t{6} * pairs * 2 * blocks_down > kStreamingOutputBytes;
  const DecodeRowFn decode = streaming ? table.decode_bt601_to_bgr_streaming
                                       : table.decode_bt601_to_bgr;
  if (pairs > 0) {
    for (int32_t j = 0; j < blocks_down; ++j) {
      const ptrdiff_t r = 2 * static_cast<ptrdiff_t>(j);
      const uint8_t* y0 = src[0] + r * src_stride[0];
      uint8_t* bgr0 = dst + r * dst_stride;
      decode(y0, y0 + src_stride[0], src[1] + j * ptrdiff_t{src_stride[1]},
             src[2] + j * ptrdiff_t{src_stride[2]}, bgr0, bgr0 + dst_stride,
             pairs);
    }
    if (streaming) StreamingStoresDone();
  }
  const bool odd = (size.width | size.height) & 1;
  return odd ? StatusOddSize : StatusOk;
}

}  // namespace tintwell
