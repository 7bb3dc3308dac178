#include "sources/test_card.h"

#include <algorithm>
#include <cmath>

namespace tintwell_tools {
namespace {

struct Bgr {
  uint8_t b, g, r;
};

// 75% colour bars in the usual order: white, yellow, cyan, green, magenta,
// red, blue.
constexpr Bgr kBars[] = {{191, 191, 191}, {0, 191, 191}, {191, 191, 0},
                         {0, 191, 0},     {191, 0, 191}, {0, 0, 191},
                         {191, 0, 0}};

Bgr Hue(double h) {
  const double x = 6.0 * (h - std::floor(h));
  auto ramp = [](double t) {
    return static_cast<uint8_t>(std::clamp(t, 0.0, 1.0) * 255.0 + 0.5);
  };
  const double r = std::fabs(x - 3.0) - 1.0;
  const double g = 2.0 - std::fabs(x - 2.0);
  const double b = 2.0 - std::fabs(x - 4.0);
  return {ramp(b), ramp(g), ramp(r)};
}

}  // namespace

std::vector<uint8_t> MakeTestCard(int width, int height) {
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
  const int bars = static_cast<int>(sizeof(kBars) / sizeof(kBars[0]));
  for (int row = 0; row < height; ++row) {
    const int band = row * 3 / std::max(height, 1);
    for (int col = 0; col < width; ++col) {
      Bgr px{};
      if (band == 0) {
        // Bar edges fall on even columns, between 2x2 chroma blocks, so
        // the bars themselves survive 4:2:0 without colour bleeding.
        const int blocks = std::max((width + 1) / 2, 1);
        px = kBars[std::min((col / 2) * bars / blocks, bars - 1)];
      } else if (band == 1) {
        const uint8_t level =
            static_cast<uint8_t>(col * 255 / std::max(width - 1, 1));
        px = {level, level, level};
      } else {
        px = Hue(static_cast<double>(col) / std::max(width, 1));
      }
      uint8_t* out = &bgra[(static_cast<size_t>(row) * width + col) * 4];
      out[0] = px.b;
      out[1] = px.g;
      out[2] = px.r;
      out[3] = 255;
    }
  }
  return bgra;
}

}  // namespace tintwell_tools
