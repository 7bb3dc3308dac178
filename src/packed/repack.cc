/*
 * Converts between packed BGR and BGRA images whose sizes may differ. Both public functions take a
 * row kernel from the active table and pass it, with each side's pixel size, to one shared loop
 * that runs it once per row of the overlap. Destination pixels outside the overlap keep their
 * bytes.
 */
#include "packed/repack.h"

#include <algorithm>
#include <cstddef>

#include "image/pixel_layout.h"
#include "packed/repack_rows.h"

namespace tintwell {
namespace {

// Copies the top-left overlap row by row. Pitches and row offsets are
// pointer-sized, so no width or height can wrap them.
template <typename RowFn>
int32_t RepackOverlap(RowFn row, uint8_t* dst, int32_t dst_width,
                      int32_t dst_height, ptrdiff_t dst_pixel_bytes,
                      const uint8_t* src, int32_t src_width, int32_t src_height,
                      ptrdiff_t src_pixel_bytes) {
  const int32_t rows = std::min(dst_height, src_height);
  const int32_t columns = std::min(dst_width, src_width);
  // An empty overlap succeeds before the pointers are looked at, so null images are accepted when
  // a width or height is zero or negative.
  if (rows <= 0 || columns <= 0) return 1;
  if (dst == nullptr || src == nullptr) return 0;
  // Rows lie back to back, and each pitch comes from its own image's full width: a 5-pixel BGR row
  // advances 15 bytes even when only 3 columns are copied.
  const ptrdiff_t dst_pitch = ptrdiff_t{dst_width} * dst_pixel_bytes;
  const ptrdiff_t src_pitch = ptrdiff_t{src_width} * src_pixel_bytes;
  for (ptrdiff_t r = 0; r < rows; ++r) {
    row(src + r * src_pitch, dst + r * dst_pitch, columns);
  }
  return 1;
}

}  // namespace

int32_t RepackBGRToBGRA(uint8_t* dst_bgra, int32_t dst_width,
                        int32_t dst_height, const uint8_t* src_bgr,
                        int32_t src_width, int32_t src_height) {
  return RepackOverlap(ActiveRepackRows().bgr_to_bgra, dst_bgra, dst_width,
                       dst_height, kBgraPixelBytes, src_bgr, src_width,
                       src_height, kBgrPixelBytes);
}

int32_t RepackBGRAToBGR(uint8_t* dst_bgr, int32_t dst_width, int32_t dst_height,
                        const uint8_t* src_bgra, int32_t src_width,
                        int32_t src_height) {
  return RepackOverlap(ActiveRepackRows().bgra_to_bgr, dst_bgr, dst_width,
                       dst_height, kBgrPixelBytes, src_bgra, src_width,
                       src_height, kBgraPixelBytes);
}

}  // namespace tintwell
