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

inline ChromaTerms DecodeChroma(const uint8_t* u, const uint8_t* v) {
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

inline LumaTerms DecodeLuma(uint8x8_t y) {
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
inline int16x8_t DecodeChannel(const LumaTerms& y, const int32x4_t term[2]) {
  return vraddhn_high_s32(vraddhn_s32(y.half[0], term[0]), y.half[1],
                          term[1]);
}

// Clipped to 0..255, even columns then odd ones, and back in pixel order
// with one table lookup.
inline uint8x16_t ClipInOrder(int16x8_t even, int16x8_t odd,
                              uint8x16_t order) {
  return vqtbl1q_u8(vqmovun_high_s16(vqmovun_s16(even), odd), order);
}

inline void DecodeRow16(const ChromaTerms& c, uint8x16_t order,
                        const uint8_t* y, uint8_t* bgr) {
  const uint8x8x2_t cols = vld2_u8(y);
  const LumaTerms even = DecodeLuma(cols.val[0]);
  const LumaTerms odd = DecodeLuma(cols.val[1]);
  uint8x16x3_t out;
  out.val[0] = ClipInOrder(DecodeChannel(even, c.b), DecodeChannel(odd, c.b),
                           order);
  out.val[1] = ClipInOrder(DecodeChannel(even, c.g), DecodeChannel(odd, c.g),
                           order);
  out.val[2] = ClipInOrder(DecodeChannel(even, c.r), DecodeChannel(odd, c.r),
                           order);
  vst3q_u8(bgr, out);
}

// Byte i of 16 even-then-odd values goes to pixel 2i (i < 8) or 2i - 15.
constexpr uint8_t kEvenOddToPixels[16] = {0, 8,  1, 9,  2, 10, 3, 11,
                                          4, 12, 5, 13, 6, 14, 7, 15};

inline void DecodeStep(const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
                       const uint8_t* v, uint8_t* bgr0, uint8_t* bgr1) {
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

// acc + x * w for a byte weight of either sign, in 16-bit lanes (modulo
// 2^16, which the partial sums stay inside of as signed or unsigned
// values).
inline uint16x8_t MulAdd(uint16x8_t acc, uint8x8_t x, int w) {
  return w >= 0 ? vmlal_u8(acc, x, vdup_n_u8(static_cast<uint8_t>(w)))
                : vmlsl_u8(acc, x, vdup_n_u8(static_cast<uint8_t>(-w)));
}
inline uint16x8_t Mul(uint8x8_t x, int w) {
  return vmull_u8(x, vdup_n_u8(static_cast<uint8_t>(w)));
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
inline uint16x8_t LowSum(const LumaWeights& w, uint8x8_t b, uint8x8_t g,
                         uint8x8_t r) {
  if (w.b.l >= 0) return MulAdd(MulAdd(Mul(b, w.b.l), g, w.g.l), r, w.r.l);
  if (w.g.l >= 0) return MulAdd(MulAdd(Mul(g, w.g.l), b, w.b.l), r, w.r.l);
  return MulAdd(MulAdd(Mul(r, w.r.l), b, w.b.l), g, w.g.l);
}

inline uint16x8_t LumaOver256(const LumaWeights& w, uint8x8_t b, uint8x8_t g,
                              uint8x8_t r) {
  const uint16x8_t high =
      vmlal_u8(vmlal_u8(vmull_u8(b, vdup_n_u8(static_cast<uint8_t>(w.b.h))), g,
                        vdup_n_u8(static_cast<uint8_t>(w.g.h))),
               r, vdup_n_u8(static_cast<uint8_t>(w.r.h)));
  const uint16x8_t low = LowSum(w, b, g, r);
  return vreinterpretq_u16_s16(
      vsraq_n_s16(vreinterpretq_s16_u16(high), vreinterpretq_s16_u16(low), 8));
}

// The three channels of 16 BGRA pixels and their 2x2 block sums with the
// row below.
struct BlockSums {
  uint16x8_t b, g, r;
};

inline BlockSums SumBlocks(const uint8x16x4_t& p0, const uint8x16x4_t& p1) {
  return {vpadalq_u8(vpaddlq_u8(p0.val[0]), p1.val[0]),
          vpadalq_u8(vpaddlq_u8(p0.val[1]), p1.val[1]),
          vpadalq_u8(vpaddlq_u8(p0.val[2]), p1.val[2])};
}

inline int16x8_t S16(uint16x8_t x) { return vreinterpretq_s16_u16(x); }

// The high halves of `sum` + bias for 8 lanes: floor((sum + bias) / 65536).
inline int16x8_t HighHalves(const int32x4_t sum[2], int32_t bias) {
  const int32x4_t k = vdupq_n_s32(bias);
  return vaddhn_high_s32(vaddhn_s32(sum[0], k), sum[1], k);
}

// m * a - n1 * b1 - n2 * b2 for 8 lanes of block sums, weights below 32768.
inline void WeighSums(int32x4_t out[2], uint16x8_t a, int16_t m, uint16x8_t b1,
                      int16_t n1, uint16x8_t b2, int16_t n2) {
  out[0] = vmlsl_n_s16(vmlsl_n_s16(vmull_n_s16(vget_low_s16(S16(a)), m),
                                   vget_low_s16(S16(b1)), n1),
                       vget_low_s16(S16(b2)), n2);
  out[1] = vmlsl_high_n_s16(vmlsl_high_n_s16(vmull_high_n_s16(S16(a), m),
                                             S16(b1), n1),
                            S16(b2), n2);
}

static_assert(kStudioChromaMain < 32768, "signed 16-bit weight");

struct StudioKernel {
  const coeff::StudioEncoder& k;
  LumaWeights luma;

  // 16 + floor((H' + 128) / 256) = floor((sum + 16.5 * 65536) / 65536).
  uint8x16_t Luma(const uint8x16x4_t& p) const {
    static_assert(kStudioLumaBias % 256 == 0, "the bias is whole in H'");
    const uint16x8_t offset = vdupq_n_u16(kStudioLumaBias / 256 - 128);
    const uint16x8_t lo = LumaOver256(luma, vget_low_u8(p.val[0]),
                                      vget_low_u8(p.val[1]),
                                      vget_low_u8(p.val[2]));
    const uint16x8_t hi = LumaOver256(luma, vget_high_u8(p.val[0]),
                                      vget_high_u8(p.val[1]),
                                      vget_high_u8(p.val[2]));
    return vraddhn_high_u16(vraddhn_u16(lo, offset), hi, offset);
  }
  // U in bytes 0..7, V in 8..15.
  uint8x16_t Chroma(const BlockSums& s) const {
    constexpr int32_t kBias = (kChromaZero << kChromaShift) + kStudioChromaRound;
    int32x4_t u[2], v[2];
    WeighSums(u, s.b, kStudioChromaMain, s.g, static_cast<int16_t>(k.u_g), s.r,
              static_cast<int16_t>(k.u_r));
    WeighSums(v, s.r, kStudioChromaMain, s.g, static_cast<int16_t>(k.v_g), s.b,
              static_cast<int16_t>(k.v_b));
    // The results are 16..240 before the last shift: no lane saturates.
    const uint16x8_t hu = vreinterpretq_u16_s16(HighHalves(u, kBias));
    const uint16x8_t hv = vreinterpretq_u16_s16(HighHalves(v, kBias));
    return vshrn_high_n_u16(vshrn_n_u16(hu, 2), hv, 2);
  }
};

struct F709Kernel {
  LumaWeights luma;

  static uint8x16_t Clamp(uint8x16_t x) {
    return vminq_u8(vmaxq_u8(x, vdupq_n_u8(static_cast<uint8_t>(kF709Min))),
                    vdupq_n_u8(static_cast<uint8_t>(kF709Max)));
  }
  // floor((sum + 32768) / 65536) = floor((H' + 128) / 256).
  uint8x16_t Luma(const uint8x16x4_t& p) const {
    static_assert(kF709LumaRound == 128 * 256, "rounding of the narrowing");
    const uint16x8_t lo = LumaOver256(luma, vget_low_u8(p.val[0]),
                                      vget_low_u8(p.val[1]),
                                      vget_low_u8(p.val[2]));
    const uint16x8_t hi = LumaOver256(luma, vget_high_u8(p.val[0]),
                                      vget_high_u8(p.val[1]),
                                      vget_high_u8(p.val[2]));
    return Clamp(vrshrn_high_n_u16(vrshrn_n_u16(lo, 8), hi, 8));
  }
  // The main weight 33489 does not fit a signed 16-bit lane: umull, whose
  // products (below 2^31) read the same as signed.
  static void Weigh(int32x4_t out[2], uint16x8_t a, uint16x8_t b1, int16_t n1,
                    uint16x8_t b2, int16_t n2) {
    const uint16x8_t m = vdupq_n_u16(static_cast<uint16_t>(kF709UB));
    out[0] = vmlsl_n_s16(
        vmlsl_n_s16(vreinterpretq_s32_u32(
                        vmull_u16(vget_low_u16(a), vget_low_u16(m))),
                    vget_low_s16(S16(b1)), n1),
        vget_low_s16(S16(b2)), n2);
    out[1] = vmlsl_high_n_s16(
        vmlsl_high_n_s16(vreinterpretq_s32_u32(vmull_high_u16(a, m)), S16(b1),
                         n1),
        S16(b2), n2);
  }
  uint8x16_t Chroma(const BlockSums& s) const {
    static_assert(kF709UB == kF709VR, "one main weight");
    int32x4_t u[2], v[2];
    Weigh(u, s.b, s.g, kF709UG, s.r, kF709UR);
    Weigh(v, s.r, s.g, kF709VG, s.b, kF709VB);
    // -9..1033 before the last shift: saturate to bytes, then clamp.
    const int16x8_t hu = HighHalves(u, kF709ChromaBias);
    const int16x8_t hv = HighHalves(v, kF709ChromaBias);
    return Clamp(vqshrun_high_n_s16(vqshrun_n_s16(hu, 2), hv, 2));
  }
};

// Full-range BT.601. The block's luma products sum to
// kF601LumaB SB + kF601LumaG SG + kF601LumaR SR, so each difference
// 65536 S - sum P is linear in the block sums: three 32-bit products.
struct F601Kernel {
  LumaWeights luma;

  uint8x16_t Luma(const uint8x16x4_t& p) const {
    const uint16x8_t lo = LumaOver256(luma, vget_low_u8(p.val[0]),
                                      vget_low_u8(p.val[1]),
                                      vget_low_u8(p.val[2]));
    const uint16x8_t hi = LumaOver256(luma, vget_high_u8(p.val[0]),
                                      vget_high_u8(p.val[1]),
                                      vget_high_u8(p.val[2]));
    return vshrn_high_n_u16(vshrn_n_u16(lo, 8), hi, 8);
  }
  // floor((m a - n1 b1 - n2 b2 + kF601DiffRound) / 65536) for 8 lanes; the
  // unsigned products wrap, and the sum (within +-2^26) reads as signed.
  static int16x8_t Difference(uint16x8_t a, uint16_t m, uint16x8_t b1,
                              uint16_t n1, uint16x8_t b2, uint16_t n2) {
    int32x4_t d[2];
    d[0] = vreinterpretq_s32_u32(vmlsl_n_u16(
        vmlsl_n_u16(vmull_n_u16(vget_low_u16(a), m), vget_low_u16(b1), n1),
        vget_low_u16(b2), n2));
    d[1] = vreinterpretq_s32_u32(vmlsl_high_n_u16(
        vmlsl_high_n_u16(vmull_high_n_u16(a, m), b1, n1), b2, n2));
    return HighHalves(d, kF601DiffRound);
  }
  uint8x16_t Chroma(const BlockSums& s) const {
    constexpr int32_t kZero = kChromaZero << kChromaShift;
    const int16x8_t db = Difference(
        s.b, static_cast<uint16_t>(kF601One - kF601LumaB), s.g,
        static_cast<uint16_t>(kF601LumaG), s.r,
        static_cast<uint16_t>(kF601LumaR));
    const int16x8_t dr = Difference(
        s.r, static_cast<uint16_t>(kF601One - kF601LumaR), s.g,
        static_cast<uint16_t>(kF601LumaG), s.b,
        static_cast<uint16_t>(kF601LumaB));
    // U: 32244 fits a signed 16-bit lane.
    static_assert(kF601U < 32768, "signed 16-bit weight");
    int32x4_t pu[2] = {vmull_n_s16(vget_low_s16(db), kF601U),
                       vmull_high_n_s16(db, kF601U)};
    // V: 57475 does not; 57475 d = (d << 16) - 8061 d.
    constexpr int16_t kVRest = static_cast<int16_t>(65536 - kF601V);
    int32x4_t pv[2] = {
        vmlsl_n_s16(vshll_n_s16(vget_low_s16(dr), 16), vget_low_s16(dr), kVRest),
        vmlsl_high_n_s16(vshll_high_n_s16(dr, 16), dr, kVRest)};
    // U stays inside 17..239; V saturates as the baseline clips.
    return vqshrun_high_n_s16(vqshrun_n_s16(HighHalves(pu, kZero), 2),
                              HighHalves(pv, kZero), 2);
  }
};

constexpr LumaWeights kBT601Luma = MakeLumaWeights(
    kEncBT601.luma_b, kEncBT601.luma_g, kEncBT601.luma_r);
constexpr LumaWeights kBT709Luma = MakeLumaWeights(
    kEncBT709.luma_b, kEncBT709.luma_g, kEncBT709.luma_r);
constexpr LumaWeights kF709Luma =
    MakeLumaWeights(kF709LumaB, kF709LumaG, kF709LumaR);
constexpr LumaWeights kF601Luma =
    MakeLumaWeights(kF601LumaB, kF601LumaG, kF601LumaR);
static_assert(LowSumsFit16(kBT601Luma) && LowSumsFit16(kBT709Luma) &&
                  LowSumsFit16(kF709Luma) && LowSumsFit16(kF601Luma),
              "low-byte partial sums fit 16-bit lanes");

template <class Encoder>
inline void EncodeStep(const Encoder& enc, const uint8_t* bgra0,
                       const uint8_t* bgra1, uint8_t* y0, uint8_t* y1,
                       uint8_t* u, uint8_t* v) {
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
    EncodeStep(enc, bgra0 + 8 * i, bgra1 + 8 * i, y0 + 2 * i, y1 + 2 * i,
               u + i, v + i);
  }
  const ptrdiff_t rest = pairs - i;
  if (rest > 0 && i > 0) {
    i = pairs - kStepPairs;
    EncodeStep(enc, bgra0 + 8 * i, bgra1 + 8 * i, y0 + 2 * i, y1 + 2 * i,
               u + i, v + i);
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
                              const uint8_t* u, const uint8_t* v,
                              uint8_t* bgr0, uint8_t* bgr1, int pairs) {
  DecodeRow(y0, y1, u, v, bgr0, bgr1, pairs);
}

void EncodeRowBT709_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                         uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                         int pairs) {
  EncodeRow(StudioKernel{kEncBT709, kBT709Luma}, bgra0, bgra1, y0, y1, u, v,
            pairs);
}

void EncodeRowBT601_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                         uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                         int pairs) {
  EncodeRow(StudioKernel{kEncBT601, kBT601Luma}, bgra0, bgra1, y0, y1, u, v,
            pairs);
}

void EncodeRowBT709Full_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs) {
  EncodeRow(F709Kernel{kF709Luma}, bgra0, bgra1, y0, y1, u, v, pairs);
}

void EncodeRowBT601Full_Neon(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs) {
  EncodeRow(F601Kernel{kF601Luma}, bgra0, bgra1, y0, y1, u, v, pairs);
}

}  // namespace tintwell
