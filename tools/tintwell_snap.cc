// tintwell-snap: the library's demo. Makes a colour test card, encodes it
// with each colour matrix, decodes it back and reports how close the round
// trip comes.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "test_card.h"
#include "tintwell.h"

namespace {

struct MatrixName {
  int32_t selector;
  const char* name;
};

constexpr MatrixName kMatrices[] = {{TINTWELL_BT709, "bt709"},
                                    {TINTWELL_BT709_FULL, "bt709full"},
                                    {TINTWELL_BT601, "bt601"},
                                    {TINTWELL_BT601_FULL, "bt601full"}};

int RunDemo() {
  const int width = 640, height = 360;
  const std::vector<uint8_t> card = tintwell_tools::MakeTestCard(width, height);
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  std::vector<uint8_t> y(static_cast<size_t>(width) * height);
  std::vector<uint8_t> u(static_cast<size_t>(cw) * ch), v(u.size());
  std::vector<uint8_t> back(card.size());

  std::printf("tintwell demo: %dx%d test card, encode and decode per matrix\n",
              width, height);
  for (const MatrixName& m : kMatrices) {
    if (BGRAToYUV420(y.data(), width, u.data(), cw, v.data(), cw, card.data(),
                     width, height, m.selector) != 1) {
      std::printf("%-10s encode failed\n", m.name);
      return 1;
    }
    const int32_t decoded =
        YUV420ToBGRA(back.data(), width, height, y.data(), width, u.data(), cw,
                     v.data(), cw, m.selector);
    if (decoded != 1) {
      std::printf("%-10s encoded; BGRA decode not available\n", m.name);
      continue;
    }
    long long total = 0;
    int worst = 0;
    for (size_t i = 0; i < card.size(); ++i) {
      if (i % 4 == 3) continue;
      const int d = std::abs(int(card[i]) - int(back[i]));
      total += d;
      if (d > worst) worst = d;
    }
    std::printf("%-10s mean |error| %.3f, worst %d (8-bit levels)\n", m.name,
                double(total) / (double(width) * height * 3), worst);
  }
  std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
  if (BGRAToYUV420(y.data(), width, u.data(), cw, v.data(), cw, card.data(),
                   width, height, TINTWELL_BT601) == 1 &&
      YUV420ToBGR(bgr.data(), width, height, y.data(), width, u.data(), cw,
                  v.data(), cw) == 1) {
    long long total = 0;
    for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p) {
      for (int c = 0; c < 3; ++c) {
        total += std::abs(int(card[p * 4 + c]) - int(bgr[p * 3 + c]));
      }
    }
    std::printf("bt601 -> BGR mean |error| %.3f\n",
                double(total) / (double(width) * height * 3));
  }
  return 0;
}

}  // namespace

int main() { return RunDemo(); }
