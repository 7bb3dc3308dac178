// A 4:2:0 frame owned by a test, with planes of any stride, filled with
// reproducible pseudo-random samples.
#ifndef TINTWELL_TESTING_SUPPORT_PLANAR_FRAME_H_
#define TINTWELL_TESTING_SUPPORT_PLANAR_FRAME_H_

#include <cstdint>
#include <random>
#include <vector>

namespace tintwell {
namespace testing {

struct PlanarFrame {
  // Chroma planes hold (width + 1) / 2 samples per row and (height + 1) / 2
  // rows; a stride of 0 means "just the row", anything larger pads rows.
  PlanarFrame(int width, int height, int y_stride = 0, int uv_stride = 0)
      : width(width),
        height(height),
        chroma_width((width + 1) / 2),
        chroma_height((height + 1) / 2),
        y_stride(y_stride > 0 ? y_stride : width),
        uv_stride(uv_stride > 0 ? uv_stride : chroma_width),
        y(static_cast<size_t>(this->y_stride) * height),
        u(static_cast<size_t>(this->uv_stride) * chroma_height),
        v(static_cast<size_t>(this->uv_stride) * chroma_height) {}

  void FillRandom(uint32_t seed) {
    std::mt19937 rng(seed);
    for (auto* plane : {&y, &u, &v}) {
      for (uint8_t& s : *plane) s = static_cast<uint8_t>(rng() >> 24);
    }
  }

  uint8_t Y(int x, int r) const {
    return y[static_cast<size_t>(r) * y_stride + x];
  }
  uint8_t U(int x, int r) const {
    return u[static_cast<size_t>(r / 2) * uv_stride + x / 2];
  }
  uint8_t V(int x, int r) const {
    return v[static_cast<size_t>(r / 2) * uv_stride + x / 2];
  }

  int width, height, chroma_width, chroma_height, y_stride, uv_stride;
  std::vector<uint8_t> y, u, v;
};

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_PLANAR_FRAME_H_
