// NEON row kernels (plain ARMv8.0 Advanced SIMD), 8 pairs of columns, 16
// pixels of each row, per step; the same bytes as the baseline formulas.
//
// Decoder: ld2 splits each Y row into even and odd columns, so lane i of
// both halves pairs with chroma sample i. 76284 (Y - 16) is
// ((Y - 16) << 16) + 10748 (Y - 16) in 32-bit lanes; raddhn adds the chroma
// term and the rounding and takes the high half, the floor shift by 16,
// which sqxtun clips to 0..255.
//
// Luma: each 16-bit weight splits into a high byte and a signed low byte,
// c = 256 h + l, so both partial sums H = sum h x and L = sum l x fit 16-bit
// lanes (umull/umlal/umlsl on bytes). H + (L >> 8) is floor(sum c x / 256),
// at most 65280: its 16-bit lanes hold it even where L is negative, and the
// second shift by 8, with the offset and rounding, is one narrowing step.
//
// Chroma: 2x2 block sums from uaddlp on the top row and uadalp on the
// bottom row, then the weights in 32-bit lanes; addhn with the bias folded
// in divides by 65536 and a narrowing shift by 2 does the rest of the
// division by 2^18.
#include <arm_neon.h>

#include <cstddef>
#include <cstring>

#include "primitives/coefficients.h"
#include "primitives/row_kernels.h"

// The step functions and everything they call must be inlined into the row
// loops, so the weights become immediates and the constants stay in
// registers.
#if defined(_MSC_VER)
#define TINTWELL_NEON_INLINE __forceinline
#else
#define TINTWELL_NEON_INLINE inline __attribute__((always_inline))
#endif

namespace tintwell {
namespace {

using namespace coeff;

constexpr ptrdiff_t kStepPairs = 8;

// ---------------------------------------------------------------------------
// Decoder.

// The chroma part of each channel's sum for 8 chroma samples, in two
// registers of 4 lanes: coefficient * (C - 128).
struct ChromaTerms {
  int32x4_t b[2], g[2], r[2];
};

// 76284 = 65536 + kDecYRest.
constexpr int32_t kDecYRest = kDecY - (1 << 16);
static_assert(kDecYRest > 0 && kDecYRest < 32768, "a signed 16-bit weight");
// raddhn adds half of 65536 before taking the high half: the rounding.
static_assert(kDecRound == 1 << (kDecShift - 1) && kDecShift == 16,
              "rounding of the narrowing");

TINTWELL_NEON_INLINE ChromaTerms DecodeChroma(const uint8_t* u,
                                              const uint8_t* v) {
  const uint8x8_t zero = vdup_n_u8(static_cast<uint8_t>(kChromaZero));
  const int16x8_t cb = vreinterpretq_s16_u16(vsubl_u8(vld1_u8(u), zero));
  const int16x8_t cr = vreinterpretq_s16_u16(vsubl_u8(vld1_u8(v), zero));
  const int32x4_t cb32[2] = {vmovl_s16(vget_low_s16(cb)), vmovl_high_s16(cb)};
  const int32x4_t cr32[2] = {vmovl_s16(vget_low_s16(cr)), vmovl_high_s16(cr)};
  ChromaTerms t;
  for (int h = 0; h < 2; ++h) {
    t.b[h] = vmulq_n_s32(cb32[h], kDecUB);
    t.g[h] = vmlaq_n_s32(vmulq_n_s32(cb32[h], -kDecUG), cr32[h], -kDecVG);
    t.r[h] = vmulq_n_s32(cr32[h], kDecVR);
  }
  return t;
}

// 76284 (Y - 16) for 8 luma bytes, in two registers of 4 lanes.
struct LumaTerms {
  int32x4_t half[2];
};

TINTWELL_NEON_INLINE LumaTerms DecodeLuma(uint8x8_t y) {
  const int16x8_t y16 = vreinterpretq_s16_u16(
      vsubl_u8(y, vdup_n_u8(static_cast<uint8_t>(kDecLumaOffset))));
  const int16x4_t lo = vget_low_s16(y16);
  const int16x4_t hi = vget_high_s16(y16);
  constexpr int16_t kRest = static_cast<int16_t>(kDecYRest);
  LumaTerms t;
  t.half[0] = vmlal_n_s16(vshll_n_s16(lo, 16), lo, kRest);
  t.half[1] = vmlal_n_s16(vshll_n_s16(hi, 16), hi, kRest);
  return t;
}

// floor((76284 (Y - 16) + term + 32768) / 65536) for 8 pixels.
TINTWELL_NEON_INLINE int16x8_t DecodeChannel(const LumaTerms& y,
                                             const int32x4_t term[2]) {
  return vraddhn_high_s32(vraddhn_s32(y.half[0], term[0]), y.half[1], term[1]);
}

// Clipped to 0..255, even columns then odd ones, and back in pixel order
// with one table lookup.
TINTWELL_NEON_INLINE uint8x16_t ClipInOrder(int16x8_t even, int16x8_t odd,
                                            uint8x16_t order) {
  return vqtbl1q_u8(vqmovun_high_s16(vqmovun_s16(even), odd), order);
}

TINTWELL_NEON_INLINE void DecodeRow16(const ChromaTerms& c, uint8x16_t order,
                                      const uint8_t* y, uint8_t* bgr) {
  const uint8x8x2_t cols = vld2_u8(y);
  const LumaTerms even = DecodeLuma(cols.val[0]);
  const LumaTerms odd = DecodeLuma(cols.val[1]);
  uint8x16x3_t out;
  out.val[0] =
      ClipInOrder(DecodeChannel(even, c.b), DecodeChannel(odd, c.b), order);
  out.val[1] =
      ClipInOrder(DecodeChannel(even, c.g), DecodeChannel(odd, c.g), order);
  out.val[2] =
      ClipInOrder(DecodeChannel(even, c.r), DecodeChannel(odd, c.r), order);
  vst3q_u8(bgr, out);
}

// Pixel 2i takes byte i (even column i) of the even-then-odd values, pixel
// 2i + 1 byte 8 + i (odd column i).
constexpr uint8_t kEvenOddToPixels[16] = {0, 8,  1, 9,  2, 10, 3, 11,
                                          4, 12, 5, 13, 6, 14, 7, 15};

TINTWELL_NEON_INLINE void DecodeStep(const uint8_t* y0, const uint8_t* y1,
                                     const uint8_t* u, const uint8_t* v,
                                     uint8_t* bgr0, uint8_t* bgr1) {
  const uint8x16_t order = vld1q_u8(kEvenOddToPixels);
  const ChromaTerms c = DecodeChroma(u, v);
  DecodeRow16(c, order, y0, bgr0);
  DecodeRow16(c, order, y1, bgr1);
}

// ---------------------------------------------------------------------------
// Encoders.

// A 16-bit luma weight as 256 h + l with l in -128..127.
struct ByteSplit {
  int h, l;
};
constexpr ByteSplit Split(int32_t c) {
  const int low = static_cast<int>(c & 0xFF);
  const int l = low >= 128 ? low - 256 : low;
  return {static_cast<int>((c - l) >> 8), l};
}

// Products of the low (kHigh false) or high 8 bytes of x with a byte weight
// of either sign, in 16-bit lanes, modulo 2^16 (inside which the partial
// sums stay, as signed or unsigned values). The weights are 16-byte
// constants, so the high halves need no moves (umull2 and the like).
template <bool kHigh>
TINTWELL_NEON_INLINE uint16x8_t MulBytes(uint8x16_t x, int w) {
  const uint8x16_t k = vdupq_n_u8(static_cast<uint8_t>(w));
  if constexpr (kHigh) {
    return vmull_high_u8(x, k);
  } else {
    return vmull_u8(vget_low_u8(x), vget_low_u8(k));
  }
}
template <bool kHigh>
TINTWELL_NEON_INLINE uint16x8_t MulAddBytes(uint16x8_t acc, uint8x16_t x,
                                            int w) {
  const uint8x16_t k = vdupq_n_u8(static_cast<uint8_t>(w >= 0 ? w : -w));
  if constexpr (kHigh) {
    return w >= 0 ? vmlal_high_u8(acc, x, k) : vmlsl_high_u8(acc, x, k);
  } else {
    return w >= 0 ? vmlal_u8(acc, vget_low_u8(x), vget_low_u8(k))
                  : vmlsl_u8(acc, vget_low_u8(x), vget_low_u8(k));
  }
}

// floor((wb B + wg G + wr R) / 256) for 8 pixels, for 16-bit weights that
// sum to at most 65536 (so no lane exceeds 65280) and whose low-byte
// partial sums stay inside -32768..32767 (checked where the weights are
// named).
struct LumaWeights {
  ByteSplit b, g, r;
};
constexpr LumaWeights MakeLumaWeights(int32_t b, int32_t g, int32_t r) {
  return {Split(b), Split(g), Split(r)};
}
constexpr bool LowSumsFit16(const LumaWeights& w) {
  const int pos = (w.b.l > 0 ? w.b.l : 0) + (w.g.l > 0 ? w.g.l : 0) +
                  (w.r.l > 0 ? w.r.l : 0);
  const int neg = (w.b.l < 0 ? -w.b.l : 0) + (w.g.l < 0 ? -w.g.l : 0) +
                  (w.r.l < 0 ? -w.r.l : 0);
  const bool one_not_negative = w.b.l >= 0 || w.g.l >= 0 || w.r.l >= 0;
  return one_not_negative && pos * 255 <= 32767 && neg * 255 <= 32768;
}

// L = sum l x, starting from a weight that is not negative.
template <bool kHigh>
TINTWELL_NEON_INLINE uint16x8_t LowSum(const LumaWeights& w, uint8x16_t b,
                                       uint8x16_t g, uint8x16_t r) {
  if (w.b.l >= 0) {
    return MulAddBytes<kHigh>(
        MulAddBytes<kHigh>(MulBytes<kHigh>(b, w.b.l), g, w.g.l), r, w.r.l);
  }
  if (w.g.l >= 0) {
    return MulAddBytes<kHigh>(
        MulAddBytes<kHigh>(MulBytes<kHigh>(g, w.g.l), b, w.b.l), r, w.r.l);
  }
  return MulAddBytes<kHigh>(
      MulAddBytes<kHigh>(MulBytes<kHigh>(r, w.r.l), b, w.b.l), g, w.g.l);
}

// The low or high 8 pixels of `p`.
template <bool kHigh>
TINTWELL_NEON_INLINE uint16x8_t LumaOver256(const LumaWeights& w,
                                            const uint8x16x4_t& p) {
  const uint8x16_t b = p.val[0], g = p.val[1], r = p.val[2];
  const uint16x8_t high = MulAddBytes<kHigh>(
      MulAddBytes<kHigh>(MulBytes<kHigh>(b, w.b.h), g, w.g.h), r, w.r.h);
  const uint16x8_t low = LowSum<kHigh>(w, b, g, r);
  return vreinterpretq_u16_s16(
      vsraq_n_s16(vreinterpretq_s16_u16(high), vreinterpretq_s16_u16(low), 8));
}

// The three channels of 16 BGRA pixels and their 2x2 block sums with the
// row below.
struct BlockSums {
  uint16x8_t b, g, r;
};

TINTWELL_NEON_INLINE BlockSums SumBlocks(const uint8x16x4_t& p0,
                                         const uint8x16x4_t& p1) {
  return {vpadalq_u8(vpaddlq_u8(p0.val[0]), p1.val[0]),
          vpadalq_u8(vpaddlq_u8(p0.val[1]), p1.val[1]),
          vpadalq_u8(vpaddlq_u8(p0.val[2]), p1.val[2])};
}

TINTWELL_NEON_INLINE int16x8_t S16(uint16x8_t x) {
  return vreinterpretq_s16_u16(x);
}
TINTWELL_NEON_INLINE uint16x8_t U16(int16x8_t x) {
  return vreinterpretq_u16_s16(x);
}

// The high halves of `sum` + bias for 8 lanes: floor((sum + bias) / 65536).
TINTWELL_NEON_INLINE int16x8_t HighHalves(const int32x4_t sum[2],
                                          int32_t bias) {
  const int32x4_t k = vdupq_n_s32(bias);
  return vaddhn_high_s32(vaddhn_s32(sum[0], k), sum[1], k);
}

// Products of 8 lanes with weight kLane of `w`, a register holding all the
// chroma weights of a kernel (by-element multiplies: one register for all
// weights, where one per weight would crowd the registers), into two
// registers of 4 lanes. Signed, and unsigned (modulo 2^32).
template <int kLane>
TINTWELL_NEON_INLINE void MulLane(int32x4_t out[2], int16x8_t x, int16x8_t w) {
  out[0] = vmull_laneq_s16(vget_low_s16(x), w, kLane);
  out[1] = vmull_high_laneq_s16(x, w, kLane);
}
template <int kLane>
TINTWELL_NEON_INLINE void MulSubLane(int32x4_t acc[2], int16x8_t x,
                                     int16x8_t w) {
  acc[0] = vmlsl_laneq_s16(acc[0], vget_low_s16(x), w, kLane);
  acc[1] = vmlsl_high_laneq_s16(acc[1], x, w, kLane);
}
template <int kLane>
TINTWELL_NEON_INLINE void MulLaneU(int32x4_t out[2], uint16x8_t x,
                                   uint16x8_t w) {
  out[0] = vreinterpretq_s32_u32(vmull_laneq_u16(vget_low_u16(x), w, kLane));
  out[1] = vreinterpretq_s32_u32(vmull_high_laneq_u16(x, w, kLane));
}
template <int kLane>
TINTWELL_NEON_INLINE void MulSubLaneU(int32x4_t acc[2], uint16x8_t x,
                                      uint16x8_t w) {
  acc[0] = vreinterpretq_s32_u32(vmlsl_laneq_u16(vreinterpretq_u32_s32(acc[0]),
                                                 vget_low_u16(x), w, kLane));
  acc[1] = vreinterpretq_s32_u32(
      vmlsl_high_laneq_u16(vreinterpretq_u32_s32(acc[1]), x, w, kLane));
}

template <const coeff::StudioEncoder& k>
struct StudioKernel {
  static constexpr LumaWeights kLuma =
      MakeLumaWeights(k.luma_b, k.luma_g, k.luma_r);
  static_assert(LowSumsFit16(kLuma), "low-byte partial sums fit 16 bits");
  // Every chroma weight is below 32768: signed 16-bit lanes.
  static constexpr int16_t kChroma[8] = {
      static_cast<int16_t>(kStudioChromaMain), static_cast<int16_t>(k.u_g),
      static_cast<int16_t>(k.u_r), static_cast<int16_t>(k.v_g),
      static_cast<int16_t>(k.v_b)};
  static_assert(kStudioChromaMain < 32768 && k.u_g < 32768 && k.u_r < 32768 &&
                    k.v_g < 32768 && k.v_b < 32768,
                "signed 16-bit weights");

  // 16 + floor((H' + 128) / 256) = floor((sum + 16.5 * 65536) / 65536).
  TINTWELL_NEON_INLINE static uint8x16_t Luma(const uint8x16x4_t& p) {
    static_assert(kStudioLumaBias % 256 == 0, "the bias is whole in H'");
    const uint16x8_t offset = vdupq_n_u16(kStudioLumaBias / 256 - 128);
    const uint16x8_t lo = LumaOver256<false>(kLuma, p);
    const uint16x8_t hi = LumaOver256<true>(kLuma, p);
    return vraddhn_high_u16(vraddhn_u16(lo, offset), hi, offset);
  }
  // U in bytes 0..7, V in 8..15.
  TINTWELL_NEON_INLINE static uint8x16_t Chroma(const BlockSums& s) {
    constexpr int32_t kBias =
        (kChromaZero << kChromaShift) + kStudioChromaRound;
    const int16x8_t w = vld1q_s16(kChroma);
    int32x4_t u[2], v[2];
    MulLane<0>(u, S16(s.b), w);
    MulSubLane<1>(u, S16(s.g), w);
    MulSubLane<2>(u, S16(s.r), w);
    MulLane<0>(v, S16(s.r), w);
    MulSubLane<3>(v, S16(s.g), w);
    MulSubLane<4>(v, S16(s.b), w);
    // The results are 16..240 before the last shift: no lane saturates.
    return vshrn_high_n_u16(vshrn_n_u16(U16(HighHalves(u, kBias)), 2),
                            U16(HighHalves(v, kBias)), 2);
  }
};

struct F709Kernel {
  static constexpr LumaWeights kLuma =
      MakeLumaWeights(kF709LumaB, kF709LumaG, kF709LumaR);
  static_assert(LowSumsFit16(kLuma), "low-byte partial sums fit 16 bits");
  // The main weight 33489 does not fit a signed 16-bit lane: its products
  // are unsigned (umull), and, below 2^31, read the same as signed.
  static constexpr uint16_t kChroma[8] = {
      static_cast<uint16_t>(kF709UB), static_cast<uint16_t>(kF709UG),
      static_cast<uint16_t>(kF709UR), static_cast<uint16_t>(kF709VG),
      static_cast<uint16_t>(kF709VB)};
  static_assert(kF709UB == kF709VR, "one main weight");
  static_assert(kF709UG < 32768 && kF709UR < 32768 && kF709VG < 32768 &&
                    kF709VB < 32768,
                "signed 16-bit weights");

  TINTWELL_NEON_INLINE static uint8x16_t Clamp(uint8x16_t x) {
    return vminq_u8(vmaxq_u8(x, vdupq_n_u8(static_cast<uint8_t>(kF709Min))),
                    vdupq_n_u8(static_cast<uint8_t>(kF709Max)));
  }
  // floor((sum + 32768) / 65536) = floor((H' + 128) / 256).
  TINTWELL_NEON_INLINE static uint8x16_t Luma(const uint8x16x4_t& p) {
    static_assert(kF709LumaRound == 128 * 256, "rounding of the narrowing");
    const uint16x8_t lo = LumaOver256<false>(kLuma, p);
    const uint16x8_t hi = LumaOver256<true>(kLuma, p);
    return Clamp(vrshrn_high_n_u16(vrshrn_n_u16(lo, 8), hi, 8));
  }
  TINTWELL_NEON_INLINE static uint8x16_t Chroma(const BlockSums& s) {
    const uint16x8_t w = vld1q_u16(kChroma);
    int32x4_t u[2], v[2];
    MulLaneU<0>(u, s.b, w);
    MulSubLane<1>(u, S16(s.g), S16(w));
    MulSubLane<2>(u, S16(s.r), S16(w));
    MulLaneU<0>(v, s.r, w);
    MulSubLane<3>(v, S16(s.g), S16(w));
    MulSubLane<4>(v, S16(s.b), S16(w));
    // -9..1033 before the last shift: saturate to bytes, then clamp.
    return Clamp(
        vqshrun_high_n_s16(vqshrun_n_s16(HighHalves(u, kF709ChromaBias), 2),
                           HighHalves(v, kF709ChromaBias), 2));
  }
};

// Full-range BT.601. The block's luma products sum to
// kF601LumaB SB + kF601LumaG SG + kF601LumaR SR, so each difference
// 65536 S - sum P is linear in the block sums: three 32-bit products.
struct F601Kernel {
  static constexpr LumaWeights kLuma =
      MakeLumaWeights(kF601LumaB, kF601LumaG, kF601LumaR);
  static_assert(LowSumsFit16(kLuma), "low-byte partial sums fit 16 bits");
  // Lanes 0..4 weigh the sums (unsigned products, wrapping, whose sums,
  // within +-2^26, read as signed); lanes 5 and 6 scale the differences
  // (signed): 32244 d, and 57475 d = (d << 16) - 8061 d.
  static constexpr uint16_t kChroma[8] = {
      static_cast<uint16_t>(kF601One - kF601LumaB),
      static_cast<uint16_t>(kF601LumaG),
      static_cast<uint16_t>(kF601LumaR),
      static_cast<uint16_t>(kF601One - kF601LumaR),
      static_cast<uint16_t>(kF601LumaB),
      static_cast<uint16_t>(kF601U),
      static_cast<uint16_t>(kF601One - kF601V)};
  static_assert(kF601U < 32768 && kF601One - kF601V < 32768,
                "signed 16-bit weights");

  TINTWELL_NEON_INLINE static uint8x16_t Luma(const uint8x16x4_t& p) {
    const uint16x8_t lo = LumaOver256<false>(kLuma, p);
    const uint16x8_t hi = LumaOver256<true>(kLuma, p);
    return vshrn_high_n_u16(vshrn_n_u16(lo, 8), hi, 8);
  }
  TINTWELL_NEON_INLINE static uint8x16_t Chroma(const BlockSums& s) {
    constexpr int32_t kZero = kChromaZero << kChromaShift;
    const uint16x8_t w = vld1q_u16(kChroma);
    // floor((65536 S - sum P + kF601DiffRound) / 65536).
    int32x4_t d[2];
    MulLaneU<0>(d, s.b, w);
    MulSubLaneU<1>(d, s.g, w);
    MulSubLaneU<2>(d, s.r, w);
    const int16x8_t db = HighHalves(d, kF601DiffRound);
    MulLaneU<3>(d, s.r, w);
    MulSubLaneU<1>(d, s.g, w);
    MulSubLaneU<4>(d, s.b, w);
    const int16x8_t dr = HighHalves(d, kF601DiffRound);
    int32x4_t pu[2];
    MulLane<5>(pu, db, S16(w));
    int32x4_t pv[2] = {vshll_n_s16(vget_low_s16(dr), 16),
                       vshll_high_n_s16(dr, 16)};
    MulSubLane<6>(pv, dr, S16(w));
    // U stays inside 17..239; V saturates as the baseline clips.
    return vqshrun_high_n_s16(vqshrun_n_s16(HighHalves(pu, kZero), 2),
                              HighHalves(pv, kZero), 2);
  }
};

template <class Encoder>
TINTWELL_NEON_INLINE void EncodeStep(const Encoder& enc, const uint8_t* bgra0,
                                     const uint8_t* bgra1, uint8_t* y0,
                                     uint8_t* y1, uint8_t* u, uint8_t* v) {
  const uint8x16x4_t p0 = vld4q_u8(bgra0);
  const uint8x16x4_t p1 = vld4q_u8(bgra1);
  vst1q_u8(y0, enc.Luma(p0));
  vst1q_u8(y1, enc.Luma(p1));
  const uint8x16_t uv = enc.Chroma(SumBlocks(p0, p1));
  vst1_u8(u, vget_low_u8(uv));
  vst1_u8(v, vget_high_u8(uv));
}

// ---------------------------------------------------------------------------
// Row walks, as the x86 kernels do them: whole steps, then a last step
// over the row's last 8 pairs (rewriting some bytes with the same values),
// or, in a row of fewer than 8 pairs, the step on copies, so nothing beyond
// the caller's bytes is read or written.

void DecodeRow(const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
               const uint8_t* v, uint8_t* bgr0, uint8_t* bgr1, int pairs) {
  ptrdiff_t i = 0;
  for (; i + kStepPairs <= pairs; i += kStepPairs) {
    DecodeStep(y0 + 2 * i, y1 + 2 * i, u + i, v + i, bgr0 + 6 * i,
               bgr1 + 6 * i);
  }
  const ptrdiff_t rest = pairs - i;
  if (rest > 0 && i > 0) {
    i = pairs - kStepPairs;
    DecodeStep(y0 + 2 * i, y1 + 2 * i, u + i, v + i, bgr0 + 6 * i,
               bgr1 + 6 * i);
  } else if (rest > 0) {
    uint8_t ys0[2 * kStepPairs] = {}, ys1[2 * kStepPairs] = {};
    uint8_t us[kStepPairs] = {}, vs[kStepPairs] = {};
    uint8_t out0[6 * kStepPairs], out1[6 * kStepPairs];
    std::memcpy(ys0, y0, static_cast<size_t>(2 * rest));
    std::memcpy(ys1, y1, static_cast<size_t>(2 * rest));
    std::memcpy(us, u, static_cast<size_t>(rest));
    std::memcpy(vs, v, static_cast<size_t>(rest));
    DecodeStep(ys0, ys1, us, vs, out0, out1);
    std::memcpy(bgr0, out0, static_cast<size_t>(6 * rest));
    std::memcpy(bgr1, out1, static_cast<size_t>(6 * rest));
  }
}

template <class Encoder>
void EncodeRow(const Encoder& enc, const uint8_t* bgra0, const uint8_t* bgra1,
               uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v, int pairs) {
  ptrdiff_t i = 0;
  for (; i + kStepPairs <= pairs; i += kStepPairs) {
    EncodeStep(enc, bgra0 + 8 * i, bgra1 + 8 * i, y0 + 2 * i, y1 + 2 * i, u + i,
               v + i);
  }
  const ptrdiff_t rest = pairs - i;
  if (rest > 0 && i > 0) {
    i = pairs - kStepPairs;
    EncodeStep(enc, bgra0 + 8 * i, bgra1 + 8 * i, y0 + 2 * i, y1 + 2 * i, u + i,
               v + i);
  } else if (rest > 0) {
    uint8_t in0[8 * kStepPairs] = {}, in1[8 * kStepPairs] = {};
    uint8_t ys0[2 * kStepPairs], ys1[2 * kStepPairs];
    uint8_t us[kStepPairs], vs[kStepPairs];
    std::memcpy(in0, bgra0, static_cast<size_t>(8 * rest));
    std::memcpy(in1, bgra1, static_cast<size_t>(8 * rest));
    EncodeStep(enc, in0, in1, ys0, ys1, us, vs);
    std::memcpy(y0, ys0, static_cast<size_t>(2 * rest));
    std::memcpy(y1, ys1, static_cast<size_t>(2 * rest));
    std::memcpy(u, us, static_cast<size_t>(rest));
    std::memcpy(v, vs, static_cast<size_t>(rest));
  }
}

}  // namespace

void DecodeRowBT601ToBGR_Neon(const uint8_t* y0, const uint8_t* y1,
                              const uint8_t* u, const uint8_t* v, uint8_t* bgr0,
                              uint8_t* bgr1, int pairs) {
  DecodeRow(y0, y1, u, v, bgr0, bgr1, pairs);
}

void EncodeRowBT709_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                         uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                         int pairs) {
  EncodeRow(StudioKernel<kEncBT709>{}, bgra0, bgra1, y0, y1, u, v, pairs);
}

void EncodeRowBT601_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                         uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                         int pairs) {
  EncodeRow(StudioKernel<kEncBT601>{}, bgra0, bgra1, y0, y1, u, v, pairs);
}

void EncodeRowBT709Full_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs) {
  EncodeRow(F709Kernel{}, bgra0, bgra1, y0, y1, u, v, pairs);
}

void EncodeRowBT601Full_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs) {
  EncodeRow(F601Kernel{}, bgra0, bgra1, y0, y1, u, v, pairs);
}

}  // namespace tintwell
