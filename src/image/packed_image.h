// A packed BGR or BGRA image as the converters see it: its first row, its
// row pitch, its size in pixels and its layout. Holds a pointer only; the
// caller owns the bytes.
#ifndef TINTWELL_IMAGE_PACKED_IMAGE_H_
#define TINTWELL_IMAGE_PACKED_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "image/pixel_layout.h"

namespace tintwell {

// Byte is uint8_t for an image written, const uint8_t for one read.
template <typename Byte>
struct PackedImage {
  Byte* data;
  int32_t stride;  // bytes from one row to the next
  int32_t width;   // > 0
  int32_t height;  // negative: |height| rows, stored bottom-up
  PixelLayout layout;

  // Rows [first, first + rows) as an image of their own; the offset is
  // pointer-sized, so no product wraps.
  PackedImage Rows(int32_t first, int32_t rows) const {
    return {data + static_cast<ptrdiff_t>(first) * stride, stride, width, rows,
            layout};
  }
};

// An image whose rows follow one another (pitch width * bytes per pixel),
// checked as every packed side of a 4:2:0 conversion is: the pointer is
// set, the width is positive, the height is not 0, and the pitch fits the
// 32-bit stride the converters take (wider images are refused rather than
// wrapped). The most negative height is refused too: it has no magnitude
// (negating it leaves it negative), and a bottom-up writer given it would
// run far past the frame.
template <typename Byte>
std::optional<PackedImage<Byte>> CheckedContiguousImage(Byte* data,
                                                        int32_t width,
                                                        int32_t height,
                                                        PixelLayout layout) {
  if (data == nullptr || width <= 0 || height == 0 ||
      height == std::numeric_limits<int32_t>::min()) {
    return std::nullopt;
  }
  const int64_t pitch = static_cast<int64_t>(width) * PixelBytes(layout);
  if (pitch > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return PackedImage<Byte>{data, static_cast<int32_t>(pitch), width, height,
                           layout};
}

}  // namespace tintwell

#endif  // TINTWELL_IMAGE_PACKED_IMAGE_H_
