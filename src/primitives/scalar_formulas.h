// Per-pixel and per-block arithmetic of the primitives, written straight
// from the formulas. The baseline row kernels are loops over these; every
// vector path must give the same bytes.
#ifndef TINTWELL_PRIMITIVES_SCALAR_FORMULAS_H_
#define TINTWELL_PRIMITIVES_SCALAR_FORMULAS_H_

#include <algorithm>
#include <cstdint>

#include "primitives/coefficients.h"

namespace tintwell {
namespace formulas {

// Signed right shift rounding toward minus infinity (GCC, Clang and MSVC all
// shift negative values arithmetically).
static_assert((-1 >> 1) == -1, "arithmetic right shift required");
// Flooring differs from division for negatives: FloorShift(-5, 1) is -3, while -5 / 2 is -2.
// Callers wanting another rounding add their term before the shift.
constexpr int32_t FloorShift(int32_t value, int shift) {
  return value >> shift;
}

// Saturates before narrowing, since a bare cast would wrap 256 to 0 and -1 to 255.
constexpr uint8_t Clip255(int32_t v) {
  return static_cast<uint8_t>(std::min(std::max(v, 0), 255));
}

struct Bgr {
  uint8_t b, g, r;
};

// The luma term is shared by all three channels and stays unshifted, so each channel is rounded
// just once. Sums can fall below 0 or above 255 for some y, u, v combinations, hence the clip on
// each channel.
constexpr Bgr DecodeBT601(int32_t y, int32_t u, int32_t v) {
  using namespace coeff;
  const int32_t luma = kDecY * (y - kDecLumaOffset);
  const int32_t cb = u - kChromaZero;
  const int32_t cr = v - kChromaZero;
  return {Clip255(FloorShift(luma + kDecUB * cb + kDecRound, kDecShift)),
          Clip255(FloorShift(luma - kDecUG * cb - kDecVG * cr + kDecRound,
                             kDecShift)),
          Clip255(FloorShift(luma + kDecVR * cr + kDecRound, kDecShift))};
}

// One 2x2 block of BGRA pixels, p[0..3] = top-left, top-right, bottom-left,
// bottom-right, each pointing at the pixel's B byte.
struct Block {
  // Not owned; the formulas here read bytes 0 to 2 of each pixel.
  const uint8_t* p[4];
  // The sums are not averaged: four pixels of 255 give 1020, so the chroma coefficients and shifts
  // have to absorb the factor of four.
  int32_t SumB() const { return p[0][0] + p[1][0] + p[2][0] + p[3][0]; }
  int32_t SumG() const { return p[0][1] + p[1][1] + p[2][1] + p[3][1]; }
  int32_t SumR() const { return p[0][2] + p[1][2] + p[2][2] + p[3][2]; }
};

struct BlockResult {
  // Same order as Block::p, so y[i] is the luma of the pixel at p[i]; u and v serve the whole
  // block.
  uint8_t y[4];
  uint8_t u, v;
};

// Nothing is clamped here, so the coefficients and bias must keep the shifted sum within 0..255 or
// the cast wraps.
constexpr uint8_t StudioLuma(const coeff::StudioEncoder& k, const uint8_t* px) {
  return static_cast<uint8_t>(FloorShift(k.luma_b * px[0] + k.luma_g * px[1] +
                                             k.luma_r * px[2] +
                                             coeff::kStudioLumaBias,
                                         coeff::kLumaShift));
}

inline BlockResult EncodeStudio(const coeff::StudioEncoder& k, const Block& q) {
  using namespace coeff;
  BlockResult out{};
  for (int i = 0; i < 4; ++i) out.y[i] = StudioLuma(k, q.p[i]);
  const int32_t sb = q.SumB(), sg = q.SumG(), sr = q.SumR();
  // The shifted difference may be negative; adding kChromaZero afterwards moves it into the
  // unsigned range.
  out.u = static_cast<uint8_t>(kChromaZero +
                               FloorShift(kStudioChromaMain * sb - k.u_g * sg -
                                              k.u_r * sr + kStudioChromaRound,
                                          kChromaShift));
  out.v = static_cast<uint8_t>(kChromaZero +
                               FloorShift(kStudioChromaMain * sr - k.v_g * sg -
                                              k.v_b * sb + kStudioChromaRound,
                                          kChromaShift));
  return out;
}

constexpr uint8_t ClampF709(int32_t v) {
  return static_cast<uint8_t>(
      std::min(std::max(v, coeff::kF709Min), coeff::kF709Max));
}

inline BlockResult EncodeF709(const Block& q) {
  using namespace coeff;
  BlockResult out{};
  for (int i = 0; i < 4; ++i) {
    const uint8_t* px = q.p[i];
    out.y[i] = ClampF709(FloorShift(kF709LumaB * px[0] + kF709LumaG * px[1] +
                                        kF709LumaR * px[2] + kF709LumaRound,
                                    kLumaShift));
  }
  const int32_t sb = q.SumB(), sg = q.SumG(), sr = q.SumR();
  // Unlike EncodeStudio, nothing is added after the shift, so kF709ChromaBias must carry the
  // chroma centre as well as any rounding.
  out.u = ClampF709(
      FloorShift(kF709UB * sb - kF709UG * sg - kF709UR * sr + kF709ChromaBias,
                 kChromaShift));
  out.v = ClampF709(
      FloorShift(kF709VR * sr - kF709VG * sg - kF709VB * sb + kF709ChromaBias,
                 kChromaShift));
  return out;
}

inline BlockResult EncodeF601(const Block& q) {
  using namespace coeff;
  BlockResult out{};
  int32_t sum_p = 0;
  for (int i = 0; i < 4; ++i) {
    const uint8_t* px = q.p[i];
    const int32_t p =
        kF601LumaB * px[0] + kF601LumaG * px[1] + kF601LumaR * px[2];
    out.y[i] = static_cast<uint8_t>(FloorShift(p, kLumaShift));
    // Summed before the shift, so the chroma differences keep the fraction that y[i] drops.
    sum_p += p;
  }
  // Block blue minus block luma, both in coefficient scale. This shift rounds and the later one
  // floors, so merging the two could change output bytes.
  const int32_t db =
      FloorShift(kF601One * q.SumB() - sum_p + kF601DiffRound, kF601DiffShift);
  const int32_t dr =
      FloorShift(kF601One * q.SumR() - sum_p + kF601DiffRound, kF601DiffShift);
  out.u =
      static_cast<uint8_t>(kChromaZero + FloorShift(kF601U * db, kChromaShift));
  // V saturates, so a sum of 256 stores 255; U is only cast and relies on its coefficient to stay
  // in range.
  out.v = Clip255(kChromaZero + FloorShift(kF601V * dr, kChromaShift));
  return out;
}

}  // namespace formulas
}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_SCALAR_FORMULAS_H_
