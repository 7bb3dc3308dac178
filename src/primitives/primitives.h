// The conversion primitives behind YUV420ToBGR and BGRAToYUV420: one
// BT.601 4:2:0-to-BGR decoder and four BGRA-to-4:2:0 encoders. They work by
// 2x2 blocks over the top-left even-sized part of the image; an odd last
// column or row is neither read nor written and reported as StatusOddSize.
#ifndef TINTWELL_PRIMITIVES_PRIMITIVES_H_
#define TINTWELL_PRIMITIVES_PRIMITIVES_H_

#include <cstdint>

namespace tintwell {

enum PrimitiveStatus : int32_t {
  StatusOk = 0,
  StatusOddSize = 35,
  StatusSizeError = -6,
  StatusNullPointer = -8,
};

// Smallest width and height each primitive accepts: three encoders need one
// whole 2x2 block; the full-range BT.601 encoder and the decoder take any
// non-empty image (and write nothing when it holds no whole block).
constexpr int32_t kBlockEncoderMinSide = 2;
constexpr int32_t kBT601FullEncoderMinSide = 1;
constexpr int32_t kDecoderMinSide = 1;

struct ImageSize {
  int32_t width;
  int32_t height;
};

PrimitiveStatus DecodeBT601ToBGR(const uint8_t* const src[3],
                                 const int32_t src_stride[3], uint8_t* dst,
                                 int32_t dst_stride, ImageSize size);

PrimitiveStatus EncodeBT709(const uint8_t* src, int32_t src_stride,
                            uint8_t* const dst[3], const int32_t dst_stride[3],
                            ImageSize size);
PrimitiveStatus EncodeBT709Full(const uint8_t* src, int32_t src_stride,
                                uint8_t* const dst[3],
                                const int32_t dst_stride[3], ImageSize size);
PrimitiveStatus EncodeBT601(const uint8_t* src, int32_t src_stride,
                            uint8_t* const dst[3], const int32_t dst_stride[3],
                            ImageSize size);
PrimitiveStatus EncodeBT601Full(const uint8_t* src, int32_t src_stride,
                                uint8_t* const dst[3],
                                const int32_t dst_stride[3], ImageSize size);

// Chooses the fastest exact processor path for the whole process. Safe to
// call from several threads at once; every call leaves the same state.
PrimitiveStatus InitPrimitives();

}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_PRIMITIVES_H_
