// Fixed-point constants of the decoder and encoder formulas, named once.
// Luma and chroma factors are in 16-bit fixed point (x 65536).
#ifndef TINTWELL_PRIMITIVES_COEFFICIENTS_H_
#define TINTWELL_PRIMITIVES_COEFFICIENTS_H_

#include <cstdint>

namespace tintwell {
namespace coeff {

// BT.601 studio-range decoder: 1.164, 2.017, 0.392, 0.813, 1.596.
constexpr int32_t kDecLumaOffset = 16;
constexpr int32_t kChromaZero = 128;
constexpr int32_t kDecY = 76284;
constexpr int32_t kDecUB = 132186;
constexpr int32_t kDecUG = 25690;
constexpr int32_t kDecVG = 53281;
constexpr int32_t kDecVR = 104595;
constexpr int32_t kDecRound = 32768;  // half a step: round to nearest
constexpr int kDecShift = 16;

// Studio-range encoders (BT.601 and BT.709 share the chroma scale 28770).
struct StudioEncoder {
  int32_t luma_b, luma_g, luma_r;  // Y weights
  int32_t u_g, u_r;                // subtracted from kStudioChromaMain * sum B
  int32_t v_g, v_b;                // subtracted from kStudioChromaMain * sum R
};
constexpr StudioEncoder kEncBT601 = {6423, 33030, 16843, 19071,
                                     9699, 24117, 4653};
constexpr StudioEncoder kEncBT709 = {4063, 40239, 11993, 22151,
                                     6619, 26149, 2621};
constexpr int32_t kStudioChromaMain = 28770;
// 16.5 * 65536: the luma offset 16 plus half a step of rounding.
constexpr int32_t kStudioLumaBias = 1081344;
constexpr int kLumaShift = 16;
// Chroma works on four-pixel sums: >> 18 divides by 4 and drops the 16-bit
// fixed point at once. 32768 is one eighth of a step at that scale.
constexpr int32_t kStudioChromaRound = 32768;
constexpr int kChromaShift = 18;

// Full-swing BT.709 encoder; every output is clamped to 1..254.
constexpr int32_t kF709LumaB = 4719;
constexpr int32_t kF709LumaG = 46858;
constexpr int32_t kF709LumaR = 13959;
constexpr int32_t kF709LumaRound = 32768;
constexpr int32_t kF709UB = 33489;
constexpr int32_t kF709UG = 25821;
constexpr int32_t kF709UR = 7668;
constexpr int32_t kF709VR = 33489;
constexpr int32_t kF709VG = 30409;
constexpr int32_t kF709VB = 3080;
// 128 * 2^18 + 32768: chroma zero plus the one-eighth rounding term.
constexpr int32_t kF709ChromaBias = 33587200;
constexpr int32_t kF709Min = 1;
constexpr int32_t kF709Max = 254;

// Full-range BT.601 encoder: luma weights sum to 65536, so Y = P >> 16 is a
// truncation; chroma scales the block's B - Y and R - Y by 0.492 and 0.877.
constexpr int32_t kF601LumaB = 7471;
constexpr int32_t kF601LumaG = 38470;
constexpr int32_t kF601LumaR = 19595;
constexpr int32_t kF601One = 65536;
// 2^17 - 1 before the floor shift by 16 gives ceil(difference / 65536) + 1.
constexpr int32_t kF601DiffRound = 131071;
constexpr int kF601DiffShift = 16;
constexpr int32_t kF601U = 32244;
constexpr int32_t kF601V = 57475;

}  // namespace coeff
}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_COEFFICIENTS_H_
