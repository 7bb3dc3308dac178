// Bytes per pixel of the packed images the exports exchange with the host:
// B, G, R (BGR) or B, G, R, A (BGRA) in memory order.
#ifndef TINTWELL_IMAGE_PIXEL_LAYOUT_H_
#define TINTWELL_IMAGE_PIXEL_LAYOUT_H_

#include <cstdint>

namespace tintwell {

constexpr int32_t kBgrPixelBytes = 3;
constexpr int32_t kBgraPixelBytes = 4;

// A packed image's pixel layout, valued by its bytes per pixel.
enum class PixelLayout : int32_t {
  kBgr = kBgrPixelBytes,
  kBgra = kBgraPixelBytes,
};

constexpr int32_t PixelBytes(PixelLayout layout) {
  return static_cast<int32_t>(layout);
}

}  // namespace tintwell

#endif  // TINTWELL_IMAGE_PIXEL_LAYOUT_H_
