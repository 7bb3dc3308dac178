// Vector row kernels of the decoder and the four encoders, written once over
// a small set of lane operations. Each processor-level file supplies the
// operations (128-bit SSE4.1, 256-bit AVX2 or AVX-VNNI) as a struct `V` and
// instantiates the kernels. Every arithmetic operation works within 128-bit
// lanes, so one algorithm serves both widths; only loads and stores differ.
//
// All arithmetic is the integer fixed point of the scalar formulas, split so
// that every multiplier fits a signed 16-bit lane and every floor shift is
// distributed exactly; the kernels give the baseline's bytes for every input.
//
// Include from one *_sse41.cc, *_avx2.cc or *_avxvnni.cc file only: the
// contents live in an unnamed namespace so each level keeps its own copy,
// built for it.
#ifndef TINTWELL_PRIMITIVES_ROW_KERNELS_X86_INL_H_
#define TINTWELL_PRIMITIVES_ROW_KERNELS_X86_INL_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "primitives/coefficients.h"
#include "primitives/x86_step.h"

namespace tintwell {
namespace {

// ---------------------------------------------------------------------------
// Splitting constants for 16-bit multipliers.

// c = 65536 * Whole(c) + Part(c), Part(c) in [-32768, 32767]. Multiplying by
// Part fits a 16-bit lane; the Whole part adds whole units after the >> 16.
constexpr int32_t Whole(int32_t c) { return (c + 32768) >> 16; }
constexpr int32_t Part(int32_t c) { return c - Whole(c) * 65536; }

// Two signed 16-bit multipliers in one 32-bit lane, for Madd16: the first
// multiplies the even 16-bit lane, the second the odd one.
constexpr int32_t PairOf16(int32_t even, int32_t odd) {
  return static_cast<int32_t>((static_cast<uint32_t>(odd) << 16) |
                              (static_cast<uint32_t>(even) & 0xFFFFu));
}

struct ByteMask {
  int8_t b[16];
};

// ---------------------------------------------------------------------------
// Decoder: two rows of BT.601 studio-range Y, sharing one row of U and V,
// to packed BGR.
//
// For a channel with chroma coefficients cu, cv (on U - 128 and V - 128):
//   out = (76284 * (Y - 16) + cu * (U - 128) + cv * (V - 128) + 32768) >> 16
//       = (76284 * Y + C + 1) >> 16,  C = cu * U + cv * V + K.
// Write 76284 * Y = 65536 * Ah + Al and C = 65536 * Ch + Cl with Al, Cl in
// 0..65535. Then out = Ah + Ch + ((Al + Cl + 1) >> 16), and the last term is
// 1 exactly where Al >= 65535 - Cl = ~Cl (unsigned). With the sign bit of
// both sides flipped that is a signed compare, whose -1 where it fails is
// added to Ah + Ch + 1: Al ^ 0x8000 is formed per row, ~Cl ^ 0x8000 =
// Cl ^ 0x7FFF per step, and the + 1 is 65536 more in C's bias. Ah, Al are the
// high and low halves of 19071 times 4 Y (a byte multiply-add); C is exact in
// 32 bits (Madd16 on the Part multipliers plus the Whole parts added to Ch in
// 16 bits). Pixels are handled as even and odd columns, so each 16-bit lane of
// chroma lines up with one even and one odd luma lane.

struct DecodeChannelCoeffs {
  int32_t cu, cv;
};
constexpr DecodeChannelCoeffs kDecodeB = {coeff::kDecUB, 0};
constexpr DecodeChannelCoeffs kDecodeG = {-coeff::kDecUG, -coeff::kDecVG};
constexpr DecodeChannelCoeffs kDecodeR = {0, coeff::kDecVR};

constexpr int32_t DecodeBias(DecodeChannelCoeffs c) {
  return coeff::kDecRound - 1 - coeff::kDecY * coeff::kDecLumaOffset -
         coeff::kChromaZero * (c.cu + c.cv) + 65536;  // Ch + 1, see above
}

// After the per-channel pack, lane byte i holds pixel 2i (i < 8) or pixel
// 2(i - 8) + 1. The lane's 48 BGR bytes go to three output registers; byte i
// of output k is channel (k + i) % 3 (16 = 1 mod 3), so the positions each
// channel fills in the three outputs are disjoint and cover 0..15. One
// shuffle per channel puts every byte at its position, and two byte blends
// per output pick the channel of each position: output k takes channel
// (k + i) % 3 at i, so it is output 0's blend of the channels rotated by k,
// and the two blend masks of output 0 serve all three.
struct BgrMasks {
  ByteMask shuffle[3];  // [channel]
  ByteMask select[2];   // where output 0 holds G, R: [i % 3 == 1, == 2]
};
constexpr BgrMasks MakeBgrMasks() {
  BgrMasks t{};
  for (int ch = 0; ch < 3; ++ch) {
    for (int i = 0; i < 16; ++i) {
      const int k = ((ch - i) % 3 + 3) % 3;  // output with channel ch at i
      const int p = (16 * k + i) / 3;
      t.shuffle[ch].b[i] = static_cast<int8_t>(p % 2 == 0 ? p / 2 : 8 + p / 2);
    }
  }
  for (int i = 0; i < 16; ++i) {
    t.select[0].b[i] = static_cast<int8_t>(i % 3 == 1 ? -128 : 0);
    t.select[1].b[i] = static_cast<int8_t>(i % 3 == 2 ? -128 : 0);
  }
  return t;
}
constexpr BgrMasks kBgrMasks = MakeBgrMasks();

// A channel that reads one plane (B: U, R: V) has C = c X + K, and its terms
// come from 16-bit lanes without widening. With c = 65536 W + P (W = 2),
// P X = 65536 Ph + Pl (a 16-bit multiply's high and low halves) and
// K = 65536 Kh + Kl (Pl, Kl in 0..65535): Cl = (Pl + Kl) mod 65536, which
// carries one into Ch = 2 X + Ph + Kh exactly where Pl > 65535 - Kl, that
// is where Pl minus 65535 - Kl does not saturate to 0; and ~Cl =
// (65535 - Kl) - Pl modulo 65536.
template <class V>
struct OnePlaneConsts {
  using R = typename V::Reg;
  static constexpr int32_t High(int32_t bias) { return bias >> 16; }
  static constexpr int32_t NotLow(int32_t bias) {
    return 65535 - (bias - High(bias) * 65536);
  }
  OnePlaneConsts(int32_t c, int32_t bias)
      : part(V::Set16(Part(c))),
        not_low(V::Set16(NotLow(bias))),
        not_low_flipped(V::Set16(NotLow(bias) ^ 0x8000)),
        // Kh, with the + 1 of Ch + 1 that DecodeBias holds, and the carry
        // that the compare's -1 takes back where there is none.
        high_and_carry(V::Set16(High(bias) + 1)) {}
  R part, not_low, not_low_flipped, high_and_carry;
};

template <class V>
struct DecodeConsts {
  using R = typename V::Reg;
  R four_even = V::Set16(4);
  R four_odd = V::Set16(4 << 8);
  R luma_quarter = V::Set16(coeff::kDecY / 4);
  static_assert(coeff::kDecY % 4 == 0 && coeff::kDecY / 4 < 65536,
                "76284 Y = 19071 (4 Y) in unsigned 16-bit lanes");
  R low_half = V::Set32(0xFFFF);
  R sign16 = V::Set16(0x8000);
  R flip_not = V::Set16(0x7FFF);
  R madd_g = V::Set32(PairOf16(Part(kDecodeG.cu), Part(kDecodeG.cv)));
  R bias_g = V::Set32(DecodeBias(kDecodeG));
  OnePlaneConsts<V> plane_b{kDecodeB.cu, DecodeBias(kDecodeB)};
  OnePlaneConsts<V> plane_r{kDecodeR.cv, DecodeBias(kDecodeR)};
  R shuffle[3];
  R select[2];
  DecodeConsts() {
    for (int ch = 0; ch < 3; ++ch) {
      shuffle[ch] = V::Broadcast16(kBgrMasks.shuffle[ch].b);
    }
    select[0] = V::Broadcast16(kBgrMasks.select[0].b);
    select[1] = V::Broadcast16(kBgrMasks.select[1].b);
  }
};

// x + m * w for a small compile-time whole multiplier m.
template <class V, int32_t m>
inline typename V::Reg AddMultiple(typename V::Reg x, typename V::Reg w) {
  static_assert(m >= -2 && m <= 2, "whole parts of the decoder are small");
  if constexpr (m == 1) return V::Add16(x, w);
  if constexpr (m == 2) return V::Add16(V::Add16(x, w), w);
  if constexpr (m == -1) return V::Sub16(x, w);
  if constexpr (m == -2) return V::Sub16(V::Sub16(x, w), w);
  return x;
}

// Ch + 1 and ~Cl ^ 0x8000 of one channel for the lane's 8 chroma samples
// (16-bit lanes).
template <class V, int32_t kCu, int32_t kCv>
inline void DecodeChroma(const DecodeConsts<V>& k, typename V::Reg uv_lo,
                         typename V::Reg uv_hi, typename V::Reg madd,
                         typename V::Reg bias, typename V::Reg u16,
                         typename V::Reg v16, typename V::Reg* hi,
                         typename V::Reg* lo) {
  using R = typename V::Reg;
  const R a = V::MaddAdd32(bias, uv_lo, madd);
  const R b = V::MaddAdd32(bias, uv_hi, madd);
  R h = V::PackS32(V::template Srai32<16>(a), V::template Srai32<16>(b));
  h = AddMultiple<V, Whole(kCu)>(h, u16);
  *hi = AddMultiple<V, Whole(kCv)>(h, v16);
  *lo = V::Xor(V::PackU32(V::And(a, k.low_half), V::And(b, k.low_half)),
               k.flip_not);
}

// Ch + 1 and ~Cl ^ 0x8000 of a one-plane channel whose whole part is 2, for
// the lane's 8 samples of plane x.
template <class V>
inline void OnePlaneChroma(const OnePlaneConsts<V>& c, typename V::Reg x,
                           typename V::Reg* hi, typename V::Reg* lo) {
  using R = typename V::Reg;
  static_assert(Whole(kDecodeB.cu) == 2 && Whole(kDecodeR.cv) == 2,
                "B and R take 2 X as their whole part");
  const R low = V::Mullo16(x, c.part);
  // -1 where nothing carries, 0 where it does.
  const R stays = V::CmpEq16(V::SubsU16(low, c.not_low), V::Zero());
  *hi = V::Add16(V::Add16(V::Add16(x, x), V::Mulhi16(x, c.part)),
                 V::Add16(c.high_and_carry, stays));
  *lo = V::Sub16(c.not_low_flipped, low);
}

// Ah and Al ^ 0x8000 of the even and the odd columns of one row.
template <class V>
struct LumaTerms {
  typename V::Reg base_e, low_e, base_o, low_o;
};

template <class V>
inline LumaTerms<V> DecodeLuma(const DecodeConsts<V>& k, const uint8_t* y) {
  using R = typename V::Reg;
  const R yy = V::Load(y);
  // 4 Y of the even and the odd columns; 76284 Y = 19071 (4 Y).
  const R ye = V::MaddUbs16(yy, k.four_even);
  const R yo = V::MaddUbs16(yy, k.four_odd);
  return {V::MulhiU16(ye, k.luma_quarter),
          V::Xor(V::Mullo16(ye, k.luma_quarter), k.sign16),
          V::MulhiU16(yo, k.luma_quarter),
          V::Xor(V::Mullo16(yo, k.luma_quarter), k.sign16)};
}

// One channel's bytes, even columns then odd columns per lane, clipped.
template <class V>
inline typename V::Reg DecodeChannel(const LumaTerms<V>& l, typename V::Reg hi,
                                     typename V::Reg lo) {
  using R = typename V::Reg;
  const R e = V::Add16(V::Add16(l.base_e, hi), V::CmpGt16(lo, l.low_e));
  const R o = V::Add16(V::Add16(l.base_o, hi), V::CmpGt16(lo, l.low_o));
  return V::PackU16(e, o);  // saturates to 0..255: the clip
}

template <class V>
inline void StoreBgrRow(const DecodeConsts<V>& k, typename V::Reg b,
                        typename V::Reg g, typename V::Reg r, uint8_t* bgr) {
  using R = typename V::Reg;
  const R c[3] = {V::Shuffle8(b, k.shuffle[0]), V::Shuffle8(g, k.shuffle[1]),
                  V::Shuffle8(r, k.shuffle[2])};
  R out[3];
  for (int j = 0; j < 3; ++j) {
    out[j] = V::BlendV8(V::BlendV8(c[j], c[(j + 1) % 3], k.select[0]),
                        c[(j + 2) % 3], k.select[1]);
  }
  V::StoreBgr(bgr, out[0], out[1], out[2]);
}

// 16 * V::kLanes pixels of two rows that share their chroma: the chroma
// terms are computed once for both. Reads 16 * kLanes Y bytes per row and
// 8 * kLanes U and V bytes, writes 48 * kLanes BGR bytes per row.
template <class V>
TINTWELL_STEP_INLINE void DecodeStep(const DecodeConsts<V>& k,
                                     const uint8_t* y0, const uint8_t* y1,
                                     const uint8_t* u, const uint8_t* v,
                                     uint8_t* bgr0, uint8_t* bgr1) {
  using R = typename V::Reg;
  const LumaTerms<V> l0 = DecodeLuma<V>(k, y0);
  const LumaTerms<V> l1 = DecodeLuma<V>(k, y1);

  const R u16 = V::LoadWiden(u);
  const R v16 = V::LoadWiden(v);

  R hi, lo;
  OnePlaneChroma<V>(k.plane_b, u16, &hi, &lo);
  const R b0 = DecodeChannel<V>(l0, hi, lo);
  const R b1 = DecodeChannel<V>(l1, hi, lo);
  // G reads both planes: (U, V) pairs into a 32-bit multiply-add.
  DecodeChroma<V, kDecodeG.cu, kDecodeG.cv>(k, V::Unpacklo16(u16, v16),
                                            V::Unpackhi16(u16, v16), k.madd_g,
                                            k.bias_g, u16, v16, &hi, &lo);
  const R g0 = DecodeChannel<V>(l0, hi, lo);
  const R g1 = DecodeChannel<V>(l1, hi, lo);
  OnePlaneChroma<V>(k.plane_r, v16, &hi, &lo);
  StoreBgrRow<V>(k, b0, g0, DecodeChannel<V>(l0, hi, lo), bgr0);
  StoreBgrRow<V>(k, b1, g1, DecodeChannel<V>(l1, hi, lo), bgr1);
}

template <class V>
void DecodeRowVector(const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
                     const uint8_t* v, uint8_t* bgr0, uint8_t* bgr1,
                     int pairs) {
  constexpr int kStep = 8 * V::kLanes;  // pairs per step
  // A step reads 2 * kStep luma bytes of each row, part of a cache line:
  // the next pair's line is asked for once, as the step reaching it starts.
  // The same kLinePairs pairs write three lines of each output row; those
  // of the pair after next are asked for with it, so that a frame fresh
  // from memory does not wait on the stores' line reads.
  constexpr ptrdiff_t kLinePairs = kCacheLineBytes / 2;
  static_assert(kLinePairs % kStep == 0, "steps split a line evenly");
  constexpr int kOutputLines = 6 * kLinePairs / kCacheLineBytes;
  constexpr int kOutputPairsAhead = 2;
  const DecodeConsts<V> k;
  const RowPairBelow next(y0, y1);
  const RowPairBelow out_ahead(bgr0, bgr1, kOutputPairsAhead);
  ptrdiff_t i = 0;
  for (; i + kStep <= pairs; i += kStep) {
    if (i % kLinePairs == 0) {
      next.Fetch<1>(2 * i);
      out_ahead.Fetch<kOutputLines>(6 * i);
    }
    DecodeStep<V>(k, y0 + 2 * i, y1 + 2 * i, u + i, v + i, bgr0 + 6 * i,
                  bgr1 + 6 * i);
  }
  const ptrdiff_t rest = pairs - i;
  if (rest > 0 && i > 0) {
    // A row of at least one step ends with a step over its last kStep pairs,
    // rewriting some bytes with the same values; it stays inside the row.
    i = pairs - kStep;
    DecodeStep<V>(k, y0 + 2 * i, y1 + 2 * i, u + i, v + i, bgr0 + 6 * i,
                  bgr1 + 6 * i);
  } else if (rest > 0) {
    // The tail goes through the same step on copies, so nothing beyond the
    // caller's 2 * pairs pixels per row is read or written.
    alignas(32) uint8_t ys0[2 * kStep] = {};
    alignas(32) uint8_t ys1[2 * kStep] = {};
    alignas(32) uint8_t us[kStep] = {};
    alignas(32) uint8_t vs[kStep] = {};
    alignas(32) uint8_t out0[6 * kStep];
    alignas(32) uint8_t out1[6 * kStep];
    std::memcpy(ys0, y0 + 2 * i, static_cast<size_t>(2 * rest));
    std::memcpy(ys1, y1 + 2 * i, static_cast<size_t>(2 * rest));
    std::memcpy(us, u + i, static_cast<size_t>(rest));
    std::memcpy(vs, v + i, static_cast<size_t>(rest));
    DecodeStep<V>(k, ys0, ys1, us, vs, out0, out1);
    std::memcpy(bgr0 + 6 * i, out0, static_cast<size_t>(6 * rest));
    std::memcpy(bgr1 + 6 * i, out1, static_cast<size_t>(6 * rest));
  }
}

// ---------------------------------------------------------------------------
// Encoders: two BGRA rows to two Y rows and one U and one V row.
//
// Each load of 4 pixels per lane is shuffled into two registers of 16-bit
// pairs, [B, G] and [R, G] per pixel. Luma is Madd16 of both with weights
// (cB, g1) and (cR, g2), g1 + g2 = cG, so the green weight (above 32767 in
// every encoder) is split over two lanes. Adding the two rows gives column
// sums; adding neighbouring 32-bit lanes (Hadd32) gives block sums
// [sum B, sum G] and [sum R, sum G] exactly, since no 16-bit sum reaches
// 65536. Chroma is Madd16 of the block sums. Where a term needs 65536 times
// a sum, it is the block register shifted left by 16 bits, which leaves
// exactly the low 16-bit sum in place.

template <class V>
struct EncodeConsts {
  using R = typename V::Reg;
  R shuffle_bg;
  R shuffle_rg;
  R luma_order;
  EncodeConsts() {
    ByteMask bg{}, rg{};
    for (int j = 0; j < 4; ++j) {
      const int8_t zero = -128;
      const int8_t b = static_cast<int8_t>(4 * j), g = b + 1, r = b + 2;
      const int8_t bgs[4] = {b, zero, g, zero}, rgs[4] = {r, zero, g, zero};
      for (int n = 0; n < 4; ++n) {
        bg.b[4 * j + n] = bgs[n];
        rg.b[4 * j + n] = rgs[n];
      }
    }
    // Luma bytes arrive as pixels 0, 4, 1, 5, 2, 6, 3, 7 and then the same
    // for 8..15 (per lane, in units of the lane's 4-pixel loads).
    constexpr ByteMask order = {
        {0, 2, 4, 6, 1, 3, 5, 7, 8, 10, 12, 14, 9, 11, 13, 15}};
    shuffle_bg = V::Broadcast16(bg.b);
    shuffle_rg = V::Broadcast16(rg.b);
    luma_order = V::Broadcast16(order.b);
  }
};

// Luma weights as two Madd16 pairs plus the bias added before >> 16.
struct LumaWeights {
  int32_t b, g, r, bias;
};

// A bias of 32768 + 65536 k (round to nearest, then add k) is applied after
// the weighted sum: with x = sum >> 15, (sum + bias) >> 16 = (x + 1 + 2k) >> 1
// (floors compose), which is AvgU16(x, 2k) on 16-bit lanes. For two loads
// that trades the two 32-bit bias adds for one more shift and an average.
constexpr bool RoundsToNearest(int32_t bias) {
  return bias >= 32768 && (bias - 32768) % 65536 == 0;
}

template <class V>
struct LumaConsts {
  using R = typename V::Reg;
  R bg, rg, bias;
  // With `rounded`, bias holds 2k in 16-bit lanes (see RoundsToNearest).
  LumaConsts(LumaWeights w, bool rounded)
      : bg(V::Set32(PairOf16(w.b, w.g - w.g / 2))),
        rg(V::Set32(PairOf16(w.r, w.g / 2))),
        bias(rounded ? V::Set16((w.bias - 32768) >> 15) : V::Set32(w.bias)) {}
};

// Weighted sums of two loads of one row, as one register of 16-bit luma
// values. Each 32-bit sum is non-negative and below 2^24 in every encoder.
// Without rounding, the luma byte sits in bits 16..23: the low 16 bits come
// from the first load (shifted down), the high 16 bits from the second
// (already in place). With rounding, bits 15..30 of each sum are gathered
// the same way and averaged with 2k.
template <class V, bool kRounds, bool kBiased>
inline typename V::Reg LumaPair(const LumaConsts<V>& w, typename V::Reg bg0,
                                typename V::Reg rg0, typename V::Reg bg1,
                                typename V::Reg rg1) {
  using R = typename V::Reg;
  if constexpr (kRounds) {
    const R s0 = V::MaddAdd32(V::Madd16(bg0, w.bg), rg0, w.rg);
    const R s1 = V::MaddAdd32(V::Madd16(bg1, w.bg), rg1, w.rg);
    return V::AvgU16(
        V::Blend16Odd(V::template Srli32<15>(s0), V::template Slli32<1>(s1)),
        w.bias);
  } else {
    // A zero bias is left out: a fused multiply-add would need a zeroed
    // register for it.
    R s0 = V::Madd16(bg0, w.bg), s1 = V::Madd16(bg1, w.bg);
    if constexpr (kBiased) {
      s0 = V::MaddAdd32(w.bias, bg0, w.bg);
      s1 = V::MaddAdd32(w.bias, bg1, w.bg);
    }
    s0 = V::MaddAdd32(s0, rg0, w.rg);
    s1 = V::MaddAdd32(s1, rg1, w.rg);
    return V::Blend16Odd(V::template Srli32<16>(s0), s1);
  }
}

// Block sums of the step: [sum B, sum G] and [sum R, sum G] per block, two
// registers each (blocks of loads 0-1, then 2-3).
template <class V>
struct BlockSums {
  typename V::Reg bg[2], rg[2];
};

template <class V, class Encoder>
TINTWELL_STEP_INLINE void EncodeStep(const EncodeConsts<V>& k,
                                     const Encoder& enc, const uint8_t* row0,
                                     const uint8_t* row1, uint8_t* y0,
                                     uint8_t* y1, uint8_t* u, uint8_t* v) {
  using R = typename V::Reg;
  constexpr int kLoadBytes = 16 * V::kLanes;
  BlockSums<V> sums;
  R luma0[2], luma1[2];
  // Two halves of two loads per row keep the live registers few; each
  // half issues its four loads before any arithmetic, so that they overlap.
  for (int h = 0; h < 2; ++h) {
    R p[2][2];  // [row][load]
    for (int j = 0; j < 2; ++j) {
      p[0][j] = V::Load(row0 + (2 * h + j) * kLoadBytes);
      p[1][j] = V::Load(row1 + (2 * h + j) * kLoadBytes);
    }
    R bg[2][2], rg[2][2];
    for (int r = 0; r < 2; ++r) {
      for (int j = 0; j < 2; ++j) {
        bg[r][j] = V::Shuffle8(p[r][j], k.shuffle_bg);
        rg[r][j] = V::Shuffle8(p[r][j], k.shuffle_rg);
      }
    }
    constexpr bool kRounds = Encoder::kRoundedLuma;
    constexpr bool kBiased = Encoder::kBiasedLuma;
    luma0[h] = LumaPair<V, kRounds, kBiased>(enc.luma, bg[0][0], rg[0][0],
                                             bg[0][1], rg[0][1]);
    luma1[h] = LumaPair<V, kRounds, kBiased>(enc.luma, bg[1][0], rg[1][0],
                                             bg[1][1], rg[1][1]);
    // Column sums of both rows, then neighbouring columns.
    sums.bg[h] =
        V::Hadd32(V::Add16(bg[0][0], bg[1][0]), V::Add16(bg[0][1], bg[1][1]));
    sums.rg[h] =
        V::Hadd32(V::Add16(rg[0][0], rg[1][0]), V::Add16(rg[0][1], rg[1][1]));
  }
  V::StoreLuma(y0, enc.ClampBytes(V::Shuffle8(V::PackU16(luma0[0], luma0[1]),
                                              k.luma_order)));
  V::StoreLuma(y1, enc.ClampBytes(V::Shuffle8(V::PackU16(luma1[0], luma1[1]),
                                              k.luma_order)));
  V::StoreChroma(u, v, enc.Chroma(sums));
}

// Studio-range BT.601 / BT.709: U, V = 128 + ((w . sums + 32768) >> 18); the
// 128 is folded into the bias. Results stay in 16..240.
template <class V>
struct StudioEncoder {
  using R = typename V::Reg;
  // The 32-bit bias measures faster here than the averaging form.
  static constexpr bool kRoundedLuma = false;
  static constexpr bool kBiasedLuma = true;
  LumaConsts<V> luma;
  R u_bg, u_rg, v_bg, v_rg, bias;
  explicit StudioEncoder(const coeff::StudioEncoder& c)
      : luma({c.luma_b, c.luma_g, c.luma_r, coeff::kStudioLumaBias},
             kRoundedLuma),
        u_bg(V::Set32(PairOf16(coeff::kStudioChromaMain, -c.u_g))),
        u_rg(V::Set32(PairOf16(-c.u_r, 0))),
        v_bg(V::Set32(PairOf16(-c.v_b, -c.v_g))),
        v_rg(V::Set32(PairOf16(coeff::kStudioChromaMain, 0))),
        bias(V::Set32(coeff::kStudioChromaRound +
                      (coeff::kChromaZero << coeff::kChromaShift))) {}

  R Channel(const BlockSums<V>& s, R w_bg, R w_rg) const {
    R half[2];
    for (int h = 0; h < 2; ++h) {
      const R t =
          V::MaddAdd32(V::MaddAdd32(bias, s.bg[h], w_bg), s.rg[h], w_rg);
      half[h] = V::template Srai32<coeff::kChromaShift>(t);
    }
    return V::PackS32(half[0], half[1]);
  }
  R Chroma(const BlockSums<V>& s) const {
    return V::PackU16(Channel(s, u_bg, u_rg), Channel(s, v_bg, v_rg));
  }
  R ClampBytes(R y) const { return y; }
};

// Full-swing BT.709: the main chroma weight 33489 does not fit 16 bits, but
// it is the sum of the other two (U: 25821 + 7668, V: 30409 + 3080), so
// U = 25821 (sum B - sum G) + 7668 (sum B - sum R) and
// V = 30409 (sum R - sum G) + 3080 (sum R - sum B), before bias and shift.
// The [sum B, sum G] and [sum R, sum G] registers give the first terms with
// weights (w, -w); their 16-bit difference [sum B - sum R, 0] the second.
// Every output is clamped to 1..254 (after the saturating pack to 0..255,
// which the clamp contains).
template <class V>
struct Full709Encoder {
  using R = typename V::Reg;
  static constexpr bool kRoundedLuma = true;
  static constexpr bool kBiasedLuma = true;
  static_assert(RoundsToNearest(coeff::kF709LumaRound), "half a step");
  LumaConsts<V> luma{{coeff::kF709LumaB, coeff::kF709LumaG, coeff::kF709LumaR,
                      coeff::kF709LumaRound},
                     kRoundedLuma};
  R u_bg = V::Set32(PairOf16(coeff::kF709UG, -coeff::kF709UG));
  R u_diff = V::Set32(PairOf16(coeff::kF709UR, 0));
  R v_rg = V::Set32(PairOf16(coeff::kF709VG, -coeff::kF709VG));
  R v_diff = V::Set32(PairOf16(-coeff::kF709VB, 0));
  R bias = V::Set32(coeff::kF709ChromaBias);
  R lo = V::Set8(coeff::kF709Min);
  R hi = V::Set8(coeff::kF709Max);
  static_assert(coeff::kF709UB == coeff::kF709UG + coeff::kF709UR &&
                    coeff::kF709VR == coeff::kF709VG + coeff::kF709VB,
                "main chroma weight is the sum of the other two");

  R Chroma(const BlockSums<V>& s) const {
    R u[2], v[2];
    for (int h = 0; h < 2; ++h) {
      const R diff = V::Sub16(s.bg[h], s.rg[h]);  // [sum B - sum R, 0]
      const R ut =
          V::MaddAdd32(V::MaddAdd32(bias, s.bg[h], u_bg), diff, u_diff);
      const R vt =
          V::MaddAdd32(V::MaddAdd32(bias, s.rg[h], v_rg), diff, v_diff);
      u[h] = V::template Srai32<coeff::kChromaShift>(ut);
      v[h] = V::template Srai32<coeff::kChromaShift>(vt);
    }
    return ClampBytes(
        V::PackU16(V::PackS32(u[0], u[1]), V::PackS32(v[0], v[1])));
  }
  R ClampBytes(R y) const { return V::MinU8(V::MaxU8(y, lo), hi); }
};

// Full-range BT.601: sum P = 7471 sum B + 38470 sum G + 19595 sum R per
// block (linear, so from the block sums). DB = (65536 sum B - sum P +
// 131071) >> 16 with the 65536 sum B term again from the shifted register.
// U = 128 + ((32244 DB) >> 18) = 128 + (Mulhi16(DB, 32244) >> 2) (floors
// compose); 57475 = 65536 - 8061, so V = 128 + ((DR + Mulhi16(DR, -8061))
// >> 2), then clipped to 0..255 by the saturating pack.
template <class V>
struct Full601Encoder {
  using R = typename V::Reg;
  static constexpr bool kRoundedLuma = false;
  static constexpr bool kBiasedLuma = false;  // luma = sum >> 16
  LumaConsts<V> luma{
      {coeff::kF601LumaB, coeff::kF601LumaG, coeff::kF601LumaR, 0},
      kRoundedLuma};
  // Where multiply-adds fuse with the sum, -sum P is two of them on the
  // negated weights; otherwise sum P is formed apart and subtracted, which
  // keeps the dependency chain short.
  static constexpr int32_t kSign = V::kFusedMadd ? -1 : 1;
  R p_bg =
      V::Set32(PairOf16(kSign * coeff::kF601LumaB,
                        kSign*(coeff::kF601LumaG - coeff::kF601LumaG / 2)));
  R p_rg = V::Set32(
      PairOf16(kSign * coeff::kF601LumaR, kSign*(coeff::kF601LumaG / 2)));
  R diff_round = V::Set32(coeff::kF601DiffRound);
  R u_mul = V::Set16(coeff::kF601U);
  R v_mul = V::Set16(Part(coeff::kF601V));
  R zero = V::Set16(coeff::kChromaZero);
  static_assert(coeff::kF601One == 65536, "DB and DR scale sums by 2^16");
  static_assert(Whole(coeff::kF601U) == 0 && Whole(coeff::kF601V) == 1,
                "U weight fits 16 bits, V weight is 65536 + Part");
  static_assert(coeff::kChromaShift - 16 == 2, "two more bits after Mulhi16");

  R Difference(const BlockSums<V>& s, bool blue) const {
    R half[2];
    for (int h = 0; h < 2; ++h) {
      const R main = V::template Slli32<16>(blue ? s.bg[h] : s.rg[h]);
      R d;
      if constexpr (V::kFusedMadd) {
        d = V::MaddAdd32(
            V::MaddAdd32(V::Add32(main, diff_round), s.bg[h], p_bg), s.rg[h],
            p_rg);
      } else {
        const R p = V::MaddAdd32(V::Madd16(s.bg[h], p_bg), s.rg[h], p_rg);
        d = V::Add32(V::Sub32(main, p), diff_round);
      }
      half[h] = V::template Srai32<coeff::kF601DiffShift>(d);
    }
    return V::PackS32(half[0], half[1]);
  }
  R Chroma(const BlockSums<V>& s) const {
    const R db = Difference(s, true);
    const R dr = Difference(s, false);
    const R uc = V::Add16(V::template Srai16<2>(V::Mulhi16(db, u_mul)), zero);
    const R vc = V::Add16(
        V::template Srai16<2>(V::Add16(dr, V::Mulhi16(dr, v_mul))), zero);
    return V::PackU16(uc, vc);
  }
  R ClampBytes(R y) const { return y; }
};

// Inlined into each encoder's kernel with the encoder's constants, so that
// they are made once per row rather than read through a pointer in every
// step.
template <class V, class Encoder>
TINTWELL_STEP_INLINE void EncodeRowVector(const Encoder enc,
                                          const uint8_t* bgra0,
                                          const uint8_t* bgra1, uint8_t* y0,
                                          uint8_t* y1, uint8_t* u, uint8_t* v,
                                          int pairs) {
  constexpr int kStep = 8 * V::kLanes;  // blocks per step
  const EncodeConsts<V> k;
  const RowPairBelow next(bgra0, bgra1);
  const bool wide = pairs >= kWideRowPairs;
  const RowPairBelow luma_ahead(y0, y1, kLumaStorePairsAhead);
  // A luma line holds kLumaLinePairs pairs of each row.
  constexpr ptrdiff_t kLumaLinePairs = kCacheLineBytes / 2;
  static_assert(kLumaLinePairs % kStep == 0, "steps split a line evenly");
  ptrdiff_t i = 0;
  for (; i + kStep <= pairs; i += kStep) {
    // The step reads 8 * kStep bytes, kLanes lines, of each source row.
    next.Fetch<V::kLanes>(8 * i);
    if (wide && i % kLumaLinePairs == 0) luma_ahead.FetchToL2<1>(2 * i);
    EncodeStep<V>(k, enc, bgra0 + 8 * i, bgra1 + 8 * i, y0 + 2 * i, y1 + 2 * i,
                  u + i, v + i);
  }
  const ptrdiff_t rest = pairs - i;
  if (rest > 0 && i > 0) {
    // A row of at least one step ends with a step over its last kStep
    // blocks. It recomputes some blocks already written and stores the same
    // bytes again; every read and write stays inside the row.
    i = pairs - kStep;
    EncodeStep<V>(k, enc, bgra0 + 8 * i, bgra1 + 8 * i, y0 + 2 * i, y1 + 2 * i,
                  u + i, v + i);
  } else if (rest > 0) {
    // Same step on copies: reads 8 * rest bytes of each source row and
    // writes 2 * rest luma bytes per row and rest chroma bytes, no more.
    alignas(32) uint8_t in0[8 * kStep] = {};
    alignas(32) uint8_t in1[8 * kStep] = {};
    alignas(32) uint8_t ys0[2 * kStep];
    alignas(32) uint8_t ys1[2 * kStep];
    alignas(32) uint8_t us[kStep];
    alignas(32) uint8_t vs[kStep];
    std::memcpy(in0, bgra0 + 8 * i, static_cast<size_t>(8 * rest));
    std::memcpy(in1, bgra1 + 8 * i, static_cast<size_t>(8 * rest));
    EncodeStep<V>(k, enc, in0, in1, ys0, ys1, us, vs);
    std::memcpy(y0 + 2 * i, ys0, static_cast<size_t>(2 * rest));
    std::memcpy(y1 + 2 * i, ys1, static_cast<size_t>(2 * rest));
    std::memcpy(u + i, us, static_cast<size_t>(rest));
    std::memcpy(v + i, vs, static_cast<size_t>(rest));
  }
}

}  // namespace
}  // namespace tintwell

// Defines the level's five row kernels declared in row_kernels.h, e.g.
// EncodeRowBT709_Avx2, on the lane operations `Ops`. Use inside namespace
// tintwell.
#define TINTWELL_DEFINE_VECTOR_ROW_KERNELS(Level, Ops)                        \
  void DecodeRowBT601ToBGR_##Level(const uint8_t* y0, const uint8_t* y1,      \
                                   const uint8_t* u, const uint8_t* v,        \
                                   uint8_t* bgr0, uint8_t* bgr1, int pairs) { \
    DecodeRowVector<Ops>(y0, y1, u, v, bgr0, bgr1, pairs);                    \
  }                                                                           \
  void EncodeRowBT709_##Level(const uint8_t* bgra0, const uint8_t* bgra1,     \
                              uint8_t* y0, uint8_t* y1, uint8_t* u,           \
                              uint8_t* v, int pairs) {                        \
    const StudioEncoder<Ops> enc(coeff::kEncBT709);                           \
    EncodeRowVector<Ops>(enc, bgra0, bgra1, y0, y1, u, v, pairs);             \
  }                                                                           \
  void EncodeRowBT601_##Level(const uint8_t* bgra0, const uint8_t* bgra1,     \
                              uint8_t* y0, uint8_t* y1, uint8_t* u,           \
                              uint8_t* v, int pairs) {                        \
    const StudioEncoder<Ops> enc(coeff::kEncBT601);                           \
    EncodeRowVector<Ops>(enc, bgra0, bgra1, y0, y1, u, v, pairs);             \
  }                                                                           \
  void EncodeRowBT709Full_##Level(const uint8_t* bgra0, const uint8_t* bgra1, \
                                  uint8_t* y0, uint8_t* y1, uint8_t* u,       \
                                  uint8_t* v, int pairs) {                    \
    const Full709Encoder<Ops> enc;                                            \
    EncodeRowVector<Ops>(enc, bgra0, bgra1, y0, y1, u, v, pairs);             \
  }                                                                           \
  void EncodeRowBT601Full_##Level(const uint8_t* bgra0, const uint8_t* bgra1, \
                                  uint8_t* y0, uint8_t* y1, uint8_t* u,       \
                                  uint8_t* v, int pairs) {                    \
    const Full601Encoder<Ops> enc;                                            \
    EncodeRowVector<Ops>(enc, bgra0, bgra1, y0, y1, u, v, pairs);             \
  }

#endif  // TINTWELL_PRIMITIVES_ROW_KERNELS_X86_INL_H_
