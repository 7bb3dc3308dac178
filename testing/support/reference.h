// Test oracle: the decoder and encoder formulas transcribed on their own,
// with no library code, so a slip in the library's arithmetic cannot hide in
// a shared helper.
#ifndef TINTWELL_TESTING_SUPPORT_REFERENCE_H_
#define TINTWELL_TESTING_SUPPORT_REFERENCE_H_

#include <array>
#include <cstdint>

namespace tintwell {
namespace reference {

// Floor division by 2^n, independent of how the compiler shifts negatives.
inline int64_t FloorDiv(int64_t value, int n) {
  const int64_t d = int64_t{1} << n;
  int64_t q = value / d;
  if (value % d != 0 && value < 0) --q;
  return q;
}

inline uint8_t Sat(int64_t v) {
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Studio-range BT.601 4:2:0 to BGR, one pixel.
inline std::array<uint8_t, 3> DecodeBT601(int y, int u, int v) {
  const int64_t c = 76284 * int64_t(y - 16);
  const int64_t d = u - 128;
  const int64_t e = v - 128;
  return {Sat(FloorDiv(c + 132186 * d + 32768, 16)),
          Sat(FloorDiv(c - 25690 * d - 53281 * e + 32768, 16)),
          Sat(FloorDiv(c + 104595 * e + 32768, 16))};
}

// The result of one 2x2 block: Y of top-left, top-right, bottom-left,
// bottom-right, then the block's U and V.
struct BlockYuv {
  uint8_t y[4];
  uint8_t u;
  uint8_t v;
};

enum Matrix { kBT709 = 0, kBT709Full = 1, kBT601 = 2, kBT601Full = 3 };

// px[i] = {B, G, R} of the block's pixels in the order above. Selectors
// outside 0..3 encode as BT.709.
BlockYuv EncodeBlock(int matrix, const std::array<uint8_t, 3> px[4]);

// Studio-range decode to BGRA with one of the four selector sets.
std::array<uint8_t, 4> DecodeBGRA(int matrix, int y, int u, int v);

}  // namespace reference
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_REFERENCE_H_
