// A planar 4:2:0 image as the converters see it: the Y, U and V planes with
// their strides and the image's size in pixels. Chroma row j covers rows 2j
// and 2j + 1. Holds pointers only; the caller owns the bytes.
#ifndef TINTWELL_IMAGE_PLANAR_IMAGE_H_
#define TINTWELL_IMAGE_PLANAR_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tintwell {

// Byte is uint8_t for an image written, const uint8_t for one read.
template <typename Byte>
struct PlanarImage {
  Byte* plane[3];     // Y, U, V
  int32_t stride[3];  // each >= 0; 0 repeats one row
  int32_t width;
  int32_t height;

  // Rows [first, first + rows) as an image of their own. `first` is even,
  // so the band's first chroma row is first / 2 and every row keeps the
  // chroma row of the whole image. Offsets are pointer-sized: no product
  // wraps.
  PlanarImage Rows(int32_t first, int32_t rows) const {
    const ptrdiff_t luma = first;
    const ptrdiff_t chroma = first / 2;
    return {{plane[0] + luma * stride[0], plane[1] + chroma * stride[1],
             plane[2] + chroma * stride[2]},
            {stride[0], stride[1], stride[2]},
            width,
            rows};
  }
};

// The checks every 4:2:0 conversion makes of its planes before touching a
// pixel: the Y, U and V pointers are set and no stride is negative. The
// size is checked with the packed image it pairs with.
template <typename Byte>
std::optional<PlanarImage<Byte>> CheckedPlanarImage(Byte* y, int32_t y_stride,
                                                    Byte* u, int32_t u_stride,
                                                    Byte* v, int32_t v_stride,
                                                    int32_t width,
                                                    int32_t height) {
  if (y == nullptr || u == nullptr || v == nullptr) return std::nullopt;
  if (v_stride < 0 || u_stride < 0 || y_stride < 0) return std::nullopt;
  return PlanarImage<Byte>{
      {y, u, v}, {y_stride, u_stride, v_stride}, width, height};
}

}  // namespace tintwell

#endif  // TINTWELL_IMAGE_PLANAR_IMAGE_H_
