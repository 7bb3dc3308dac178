/*
 * Computes expected pixel values in 64-bit integers with FloorDiv. EncodeBlock picks one of three
 * routines by selector; each takes luma per pixel and chroma from sums over the block, so the
 * final division by 2^18 instead of 2^16 also averages four pixels. DecodeBGRA converts a single
 * pixel with a coefficient set chosen by selector.
 */
#include "support/reference.h"

namespace tintwell {
namespace reference {
namespace {

uint8_t Clamp(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<uint8_t>(v < lo ? lo : (v > hi ? hi : v));
}

// 1081344 is 16 * 65536 + 32768, an offset of 16 plus rounding, so black gives Y = 16 and white
// 235. The chroma weights cancel for grey, leaving 128, and U and V stay within 16..240, so no
// clamp is needed.
BlockYuv Studio(const std::array<uint8_t, 3> px[4], int64_t cb, int64_t cg,
                int64_t cr, int64_t ug, int64_t ur, int64_t vg, int64_t vb) {
  BlockYuv out{};
  int64_t sb = 0, sg = 0, sr = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t b = px[i][0], g = px[i][1], r = px[i][2];
    out.y[i] =
        static_cast<uint8_t>(FloorDiv(cb * b + cg * g + cr * r + 1081344, 16));
    sb += b;
    sg += g;
    sr += r;
  }
  out.u = static_cast<uint8_t>(
      128 + FloorDiv(28770 * sb - ug * sg - ur * sr + 32768, 18));
  out.v = static_cast<uint8_t>(
      128 + FloorDiv(28770 * sr - vg * sg - vb * sb + 32768, 18));
  return out;
}

BlockYuv Full709(const std::array<uint8_t, 3> px[4]) {
  BlockYuv out{};
  int64_t sb = 0, sg = 0, sr = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t b = px[i][0], g = px[i][1], r = px[i][2];
    out.y[i] =
        Clamp(FloorDiv(4719 * b + 46858 * g + 13959 * r + 32768, 16), 1, 254);
    sb += b;
    sg += g;
    sr += r;
  }
  // 33587200 is 128 * 2^18 + 32768, so the centre is added before dividing. A pure blue block
  // reaches 258 and is held at 254.
  out.u = Clamp(FloorDiv(33489 * sb - 25821 * sg - 7668 * sr + 33587200, 18), 1,
                254);
  out.v = Clamp(FloorDiv(33489 * sr - 30409 * sg - 3080 * sb + 33587200, 18), 1,
                254);
  return out;
}

BlockYuv Full601(const std::array<uint8_t, 3> px[4]) {
  BlockYuv out{};
  int64_t sb = 0, sr = 0, sp = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t b = px[i][0], g = px[i][1], r = px[i][2];
    const int64_t p = 7471 * b + 38470 * g + 19595 * r;
    out.y[i] = static_cast<uint8_t>(FloorDiv(p, 16));
    sp += p;
    sb += b;
    sr += r;
  }
  // For grey the weighted terms cancel and 131071 leaves db = dr = 1, which the next division
  // floors to 0, so U and V are 128.
  const int64_t db = FloorDiv(65536 * sb - sp + 131071, 16);
  const int64_t dr = FloorDiv(65536 * sr - sp + 131071, 16);
  out.u = static_cast<uint8_t>(128 + FloorDiv(32244 * db, 18));
  // Pure red gives dr = 717 and 128 + 157 = 285, so V needs the clamp; U stays within 17..239.
  out.v = Clamp(128 + FloorDiv(57475 * dr, 18), 0, 255);
  return out;
}

struct BgraSet {
  int64_t ub, ug, vg, vr, yg, bb, bg, br;
};

}  // namespace

BlockYuv EncodeBlock(int matrix, const std::array<uint8_t, 3> px[4]) {
  switch (matrix) {
    case kBT709Full:
      return Full709(px);
    case kBT601:
      return Studio(px, 6423, 33030, 16843, 19071, 9699, 24117, 4653);
    case kBT601Full:
      return Full601(px);
    default:
      return Studio(px, 4063, 40239, 11993, 22151, 6619, 26149, 2621);
  }
}

std::array<uint8_t, 4> DecodeBGRA(int matrix, int y, int u, int v) {
  static constexpr BgraSet kH709 = {-128,  14,     34,   -115,
                                    18997, -17544, 4984, -15880};
  static constexpr BgraSet kF709 = {-119,  12,     30,   -101,
                                    16320, -15200, 5408, -12896};
  static constexpr BgraSet kI601 = {-128,  25,     52,   -102,
                                    18997, -17544, 8696, -14216};
  static constexpr BgraSet kJpeg = {-113,  22,     46,   -90,
                                    16320, -14432, 8736, -11488};
  // Selectors outside 0..3 decode with the kBT601 set, while EncodeBlock gives them the kBT709
  // weights.
  const BgraSet& k = matrix == kBT709       ? kH709
                     : matrix == kBT709Full ? kF709
                     : matrix == kBT601Full ? kJpeg
                                            : kI601;
  // The largest product, 255 * 257 * 18997, still fits in 32 bits. With kBT601, y = 235 and u = v
  // = 128 give y1 = 17506, and each colour channel becomes 16346 / 64, floored to 255.
  const int64_t y1 = static_cast<uint32_t>(static_cast<uint32_t>(y) * 257u *
                                           static_cast<uint32_t>(k.yg)) >>
                     16;
  return {Sat(FloorDiv(y1 + k.bb - k.ub * u, 6)),
          Sat(FloorDiv(y1 + k.bg - (k.ug * u + k.vg * v), 6)),
          Sat(FloorDiv(y1 + k.br - k.vr * v, 6)), 255};
}

}  // namespace reference
}  // namespace tintwell
