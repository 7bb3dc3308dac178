// Sizes and strides of one planar 4:2:0 test case, and the bytes a
// conversion may touch in each buffer.
#ifndef TINTWELL_TESTING_SUPPORT_PLANE_LAYOUT_H_
#define TINTWELL_TESTING_SUPPORT_PLANE_LAYOUT_H_

#include <cstddef>
#include <cstdint>

namespace tintwell {
namespace testing {

struct PlaneLayout {
  int width, height;
  // -1 means tight: width for Y, ceil(width / 2) for U and V.
  int32_t y_stride, u_stride, v_stride;

  int32_t YStride() const { return y_stride >= 0 ? y_stride : width; }
  int32_t UStride() const { return u_stride >= 0 ? u_stride : (width + 1) / 2; }
  int32_t VStride() const { return v_stride >= 0 ? v_stride : (width + 1) / 2; }
  // The part made of whole 2x2 blocks.
  int EvenWidth() const { return width & ~1; }
  int EvenHeight() const { return height & ~1; }
};

// Bytes from the first to the last byte of `rows` rows of `cols` bytes at
// `stride`; 0 when there are none.
inline size_t PlaneSpan(int rows, int cols, int32_t stride) {
  if (rows <= 0 || cols <= 0) return 0;
  return size_t(rows - 1) * size_t(stride) + size_t(cols);
}

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_PLANE_LAYOUT_H_
