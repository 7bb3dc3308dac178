// Links against an installed Tintwell, encodes a small uniform frame and
// decodes it back, and checks the known values of white and black.
#include <tintwell.h>

#include <cstdio>
#include <vector>

namespace {

// Encodes a 4x4 frame of one grey level with studio-range BT.601 and decodes
// it to BGR; returns false unless Y, U, V and the decoded bytes are as given.
bool RoundTrip(uint8_t level, uint8_t want_y, uint8_t want_bgr) {
  const int w = 4, h = 4;
  std::vector<uint8_t> bgra(w * h * 4, level);
  std::vector<uint8_t> y(w * h), u(w * h / 4), v(w * h / 4);
  std::vector<uint8_t> bgr(w * h * 3);
  if (BGRAToYUV420(y.data(), w, u.data(), w / 2, v.data(), w / 2, bgra.data(),
                   w, h, TINTWELL_BT601) != 1) {
    std::fprintf(stderr, "BGRAToYUV420 failed\n");
    return false;
  }
  if (YUV420ToBGR(bgr.data(), w, h, y.data(), w, u.data(), w / 2, v.data(),
                  w / 2) != 1) {
    std::fprintf(stderr, "YUV420ToBGR failed\n");
    return false;
  }
  for (uint8_t s : y) {
    if (s != want_y) return false;
  }
  for (size_t i = 0; i < u.size(); ++i) {
    if (u[i] != 128 || v[i] != 128) return false;
  }
  for (uint8_t c : bgr) {
    if (c != want_bgr) return false;
  }
  return true;
}

}  // namespace

int main() {
  if (!RoundTrip(255, 235, 255) || !RoundTrip(0, 16, 0)) {
    std::fprintf(stderr, "consumer: unexpected conversion result\n");
    return 1;
  }
  std::printf("consumer: installed Tintwell converts as expected\n");
  return 0;
}
