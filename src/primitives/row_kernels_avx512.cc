// AVX-512 row kernels (F, BW, VL, VNNI, VBMI): 64 pixels of each row per
// step. Integer dot products (vpdpbusd on bytes, vpdpwssd on 16-bit pairs)
// carry the 16-bit fixed-point weights exactly, byte permutes gather and
// interleave the results, and k-masked loads and stores finish a row
// without touching a byte outside it. Every kernel gives the baseline's
// bytes for every input.
//
// The algorithms differ from the SSE4.1 / AVX2 ones (which share one
// template): those levels have no integer dot products, byte permutes
// across lanes, or masked stores, and emulating them would cost more than
// the arithmetic they replace.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "primitives/avx512_support.h"
#include "primitives/coefficients.h"
#include "primitives/row_kernels.h"
#include "primitives/x86_step.h"

namespace tintwell {
namespace {

using Reg = __m512i;

constexpr int kStepPairs = 32;  // 2x2 blocks (pixel pairs) per step

// A permute index table of 16-bit lanes.
struct alignas(64) Words32 {
  uint16_t w[32];
};
inline Reg Load(const Words32& t) { return _mm512_load_si512(t.w); }

// A whole step reads and writes full registers. The last, shorter step of a
// row reads and writes through masks that end with the row, and forms no
// address for a part of a register that lies wholly past it. Offsets are in
// bytes from the step's first pixel or pair.
struct WholeStep {
  static Reg LoadPixels(const uint8_t* row, ptrdiff_t at) {
    return _mm512_loadu_si512(row + at);
  }
  static Reg LoadBytes(const uint8_t* row) { return _mm512_loadu_si512(row); }
  static __m256i LoadChroma(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void StoreLuma(uint8_t* row, ptrdiff_t at, Reg low_half) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + at),
                        _mm512_castsi512_si256(low_half));
  }
  static void StoreLumaRow(uint8_t* row, Reg x) { _mm512_storeu_si512(row, x); }
  static void StoreChroma(uint8_t* p, __m256i x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
  }
  static void StoreBytes(uint8_t* row, ptrdiff_t at, Reg x) {
    _mm512_storeu_si512(row + at, x);
  }
};

class MaskedStep {
 public:
  explicit MaskedStep(ptrdiff_t pairs) : pairs_(pairs) {}

  // 16 BGRA pixels from byte `at` (a multiple of 64) of an encoder step.
  Reg LoadPixels(const uint8_t* row, ptrdiff_t at) const {
    const ptrdiff_t n = 2 * pairs_ - at / 4;
    if (n <= 0) return _mm512_setzero_si512();
    return _mm512_maskz_loadu_epi32(FirstBits16(n), row + at);
  }
  // The 64 luma bytes of a decoder step.
  Reg LoadBytes(const uint8_t* row) const {
    return _mm512_maskz_loadu_epi8(FirstBits64(2 * pairs_), row);
  }
  // One chroma byte per pair.
  __m256i LoadChroma(const uint8_t* p) const {
    return _mm256_maskz_loadu_epi8(FirstBits32(pairs_), p);
  }
  // 32 luma bytes from byte `at` (0 or 32) of an encoder step.
  void StoreLuma(uint8_t* row, ptrdiff_t at, Reg low_half) const {
    const ptrdiff_t n = 2 * pairs_ - at;
    if (n <= 0) return;
    _mm256_mask_storeu_epi8(row + at, FirstBits32(n),
                            _mm512_castsi512_si256(low_half));
  }
  // The 64 luma bytes of an encoder step.
  void StoreLumaRow(uint8_t* row, Reg x) const {
    _mm512_mask_storeu_epi8(row, FirstBits64(2 * pairs_), x);
  }
  void StoreChroma(uint8_t* p, __m256i x) const {
    _mm256_mask_storeu_epi8(p, FirstBits32(pairs_), x);
  }
  // 64 BGR bytes from byte `at` of a decoder step (6 bytes per pair).
  void StoreBytes(uint8_t* row, ptrdiff_t at, Reg x) const {
    const ptrdiff_t n = 6 * pairs_ - at;
    if (n <= 0) return;
    _mm512_mask_storeu_epi8(row + at, FirstBits64(n), x);
  }

 private:
  ptrdiff_t pairs_;
};

constexpr bool Fits16(int32_t w) { return w >= -32768 && w <= 32767; }

// Two signed 16-bit weights, for the even and the odd 16-bit lane of a
// 32-bit lane.
struct Pair16 {
  int32_t even, odd;
};
constexpr uint32_t Packed(Pair16 p) {
  return (static_cast<uint32_t>(p.even) & 0xFFFFu) |
         static_cast<uint32_t>(p.odd) << 16;
}
// One pair in the even 32-bit lanes, another in the odd ones.
inline Reg LanePairs(Pair16 even_lanes, Pair16 odd_lanes) {
  return _mm512_set1_epi64(static_cast<long long>(
      Packed(even_lanes) | static_cast<uint64_t>(Packed(odd_lanes)) << 32));
}

// ===========================================================================
// Encoders.
//
// Luma. Each pixel's bytes become signed by x' = x ^ 0x80 = x - 128, and a
// weight c (below 65536) splits into unsigned byte digits c = 256 D1 + D0.
// With S = sum c x + bias = sum c x' + bias', bias' = bias + 128 sum c:
//   S = 256 H + L,  H = sum D1 x',  L = sum D0 x' + bias'.
// vpdpbusd gives L exactly (these sums never come near saturation), an
// arithmetic shift gives floor(L / 256), a second vpdpbusd adds H, and as
// floors compose,
//   floor(S / 65536) = floor((H + floor(L / 256)) / 256),
// the luma byte is byte 1 of that 32-bit lane: 0 <= S < 2^24 in every
// encoder, so the bytes above it are zero. The alpha byte has weight 0.
//
// Chroma. A byte shuffle lays each horizontal pixel pair out as
// [B0 B1 G0 G1 R0 R1 G0 G1]; vpmaddubsw with weights 1 adds the pairs into
// 16-bit [B, G, R, G], and the two rows added give each block's
// [sum B, sum G, sum R, sum G] in one 64-bit lane, no sum above 1020. Its
// 32-bit lanes (sum B, sum G) and (sum R, sum G), as they are and swapped,
// feed two vpdpwssd whose per-lane weights leave U's numerator in the even
// 32-bit lane and V's in the odd one. A weight of 65536 + w (w a 16-bit
// weight) is the lane shifted left by 16, which keeps exactly 65536 times
// its low sum, plus w. The bias (chroma zero and rounding) starts the
// accumulator and an arithmetic shift by 18 is the formula's floor.
//
// The full-range encoders, whose U and V both take 65536 times a sum, lay
// the pairs out green first instead, [G0 G1 B0 B1 G0 G1 R0 R1], so that the
// lanes are (sum G, sum B) and (sum G, sum R): each lane as a 32-bit value is
// sum G + 65536 sum B (sum R), and the accumulator starts at the bias plus
// the lanes themselves, one add for the 65536 term; sum G's weight there
// is 1 more than its dot-product weight.

struct LumaWeights {
  int32_t b, g, r, bias;
};

constexpr int32_t DigitLanes(int32_t b, int32_t g, int32_t r) {
  return static_cast<int32_t>(static_cast<uint32_t>(b) |
                              static_cast<uint32_t>(g) << 8 |
                              static_cast<uint32_t>(r) << 16);
}

class LumaConsts {
 public:
  explicit LumaConsts(const LumaWeights& w)
      : low_(_mm512_set1_epi32(DigitLanes(w.b & 0xFF, w.g & 0xFF, w.r & 0xFF))),
        high_(_mm512_set1_epi32(DigitLanes(w.b >> 8, w.g >> 8, w.r >> 8))),
        bias_(_mm512_set1_epi32(w.bias + 128 * (w.b + w.g + w.r))),
        sign_(_mm512_set1_epi8(static_cast<char>(0x80))) {}

  // 16 BGRA pixels in; their luma bytes in byte 1 of each 32-bit lane out.
  Reg Luma(Reg bgra) const {
    const Reg px = _mm512_xor_si512(bgra, sign_);
    const Reg low = _mm512_srai_epi32(_mm512_dpbusd_epi32(bias_, low_, px), 8);
    return _mm512_dpbusd_epi32(low, high_, px);
  }

 private:
  Reg low_, high_, bias_, sign_;
};

// The weights of U (even lanes) and V (odd lanes) on the block sums' 32-bit
// lanes as they are, (sum B, sum G) and (sum R, sum G), and swapped.
struct ChromaWeights {
  Pair16 u_direct, u_swapped, v_direct, v_swapped;
  int32_t bias;
};

// With kGreenFirst, the sums are laid out green first (above) and the
// accumulator starts at the bias plus the sums.
template <bool kGreenFirst>
class ChromaConsts {
 public:
  explicit ChromaConsts(const ChromaWeights& w)
      : direct_(LanePairs(w.u_direct, w.v_direct)),
        swapped_(LanePairs(w.u_swapped, w.v_swapped)),
        bias_(_mm512_set1_epi32(w.bias)) {}

  // Numerators of 8 blocks, floor-shifted by kShift: U of block k in 32-bit
  // lane 2k, V in 2k + 1.
  template <int kShift>
  Reg Apply(Reg sums) const {
    Reg acc = bias_;
    if constexpr (kGreenFirst) acc = _mm512_add_epi32(acc, sums);
    acc = _mm512_dpwssd_epi32(acc, sums, direct_);
    // (sum R, sum G) in the even lanes, (sum B, sum G) in the odd ones.
    const Reg swapped = _mm512_shuffle_epi32(sums, _MM_PERM_CDAB);
    acc = _mm512_dpwssd_epi32(acc, swapped, swapped_);
    return _mm512_srai_epi32(acc, kShift);
  }

 private:
  Reg direct_, swapped_, bias_;
};

constexpr ChromaWeights StudioChromaWeights(const coeff::StudioEncoder& k) {
  return {
      {coeff::kStudioChromaMain, -k.u_g},
      {-k.u_r, 0},
      {coeff::kStudioChromaMain, -k.v_g},
      {-k.v_b, 0},
      (coeff::kChromaZero << coeff::kChromaShift) + coeff::kStudioChromaRound};
}

// Full-swing BT.709, green first: the main weight 33489 is 65536 - 32047,
// and sum G's direct weight is 1 less than its weight.
constexpr int32_t kF709MainPart = coeff::kF709UB - 65536;
static_assert(coeff::kF709UB == coeff::kF709VR, "one main chroma weight");
constexpr ChromaWeights kF709ChromaWeights = {
    {-coeff::kF709UG - 1, kF709MainPart},
    {0, -coeff::kF709UR},
    {-coeff::kF709VG - 1, kF709MainPart},
    {0, -coeff::kF709VB},
    coeff::kF709ChromaBias};

// Full-range BT.601, green first: DB = (65536 sum B - sum P + 131071) >>
// 16 with sum P = 7471 sum B + 38470 sum G + 19595 sum R, the green weight
// split over both copies of sum G (38470 = 2 x 19235, 1 less on the direct
// one for the accumulator's sum G); DR likewise with sum R.
constexpr int32_t kF601GreenHalf = coeff::kF601LumaG / 2;
static_assert(coeff::kF601LumaG % 2 == 0, "green weight splits evenly");
static_assert(coeff::kF601One == 65536, "DB and DR scale sums by 2^16");
constexpr ChromaWeights kF601DiffWeights = {
    {-kF601GreenHalf - 1, -coeff::kF601LumaB},
    {-kF601GreenHalf, -coeff::kF601LumaR},
    {-kF601GreenHalf - 1, -coeff::kF601LumaR},
    {-kF601GreenHalf, -coeff::kF601LumaB},
    coeff::kF601DiffRound};
// Then U = 128 + ((32244 DB) >> 18) and V = 128 + ((57475 DR) >> 18), with
// |DB|, |DR| < 1024 and 57475 DR = 65536 DR - 8061 DR.
constexpr int32_t kF601VPart = coeff::kF601V - 65536;

constexpr bool WeightsFit16(const ChromaWeights& w) {
  for (const Pair16& p : {w.u_direct, w.u_swapped, w.v_direct, w.v_swapped}) {
    if (!Fits16(p.even) || !Fits16(p.odd)) return false;
  }
  return true;
}
static_assert(WeightsFit16(StudioChromaWeights(coeff::kEncBT601)) &&
                  WeightsFit16(StudioChromaWeights(coeff::kEncBT709)) &&
                  WeightsFit16(kF709ChromaWeights) &&
                  WeightsFit16(kF601DiffWeights) && Fits16(coeff::kF601U) &&
                  Fits16(kF601VPart),
              "every chroma weight fits a signed 16-bit lane");

// A chroma part gives 32-bit results per register of block sums (Apply)
// and packs two of them into 16-bit lanes (Pack), U of block k in 16-bit
// lane 2k and V in 2k + 1 of each 128-bit lane's half.
template <bool kGreenFirst>
struct StudioChroma {
  static constexpr bool kGreenFirstSums = kGreenFirst;
  ChromaConsts<kGreenFirst> numerators;
  Reg Apply(Reg sums) const {
    return numerators.template Apply<coeff::kChromaShift>(sums);
  }
  Reg Pack(Reg a, Reg b) const { return _mm512_packus_epi32(a, b); }
};

struct Full601Chroma {
  static constexpr bool kGreenFirstSums = true;
  ChromaConsts<true> differences{kF601DiffWeights};
  // 32244 in the U lanes, 57475 - 65536 in the V lanes.
  Reg scale =
      _mm512_set1_epi32(static_cast<int>(Packed({coeff::kF601U, kF601VPart})));
  // 128 before the last shift by 2.
  Reg zero = _mm512_set1_epi16(coeff::kChromaZero << 2);

  // DB in the even lanes, DR in the odd ones.
  Reg Apply(Reg sums) const {
    return differences.Apply<coeff::kF601DiffShift>(sums);
  }
  // DB and DR fit 16 bits, so (32244 DB) >> 18 = Mulhi16(DB, 32244) >> 2
  // and (57475 DR) >> 18 = (DR + Mulhi16(DR, -8061)) >> 2 (floors compose);
  // the V lanes (odd) add DR under a mask.
  Reg Pack(Reg a, Reg b) const {
    const Reg d = _mm512_packs_epi32(a, b);
    Reg m = _mm512_mulhi_epi16(d, scale);
    m = _mm512_mask_add_epi16(m, __mmask32{0xAAAAAAAA}, m, d);
    return _mm512_srai_epi16(_mm512_add_epi16(m, zero), 2);
  }
};

// After the block sums: byte 1 of 32 luma lanes of two registers, and the
// U, V bytes of four registers of chroma after two saturating packs.
struct EncodeTables {
  Bytes64 pair_channels;  // vpshufb, within each 128-bit lane
  Bytes64 green_first;    // the same, green first
  Bytes64 luma;           // vpermt2b; its bytes 32..63 are dropped
  Bytes64 chroma;         // vpermb: 32 U bytes, then 32 V bytes
};

constexpr EncodeTables MakeEncodeTables() {
  EncodeTables t{};
  // Per 128-bit lane: pixels 0, 1 (bytes 0..7) and 2, 3 (bytes 8..15).
  constexpr uint8_t kPair[8] = {0, 4, 1, 5, 2, 6, 1, 5};
  constexpr uint8_t kGreenFirst[8] = {1, 5, 0, 4, 1, 5, 2, 6};
  for (int i = 0; i < 64; ++i) {
    t.pair_channels.b[i] = static_cast<uint8_t>(kPair[i % 8] + 8 * (i / 8 % 2));
    t.green_first.b[i] =
        static_cast<uint8_t>(kGreenFirst[i % 8] + 8 * (i / 8 % 2));
    const int j = i % 32;  // luma of pixel j of the pair of registers
    t.luma.b[i] = static_cast<uint8_t>(4 * j + 1);
  }
  // Pack(c0, c1) and Pack(c2, c3), joined by packus_epi16,
  // leave U, V of block 8g + 2L + q (register c_g, q = 0, 1) in 128-bit lane
  // L at bytes 16L + 8 (g / 2) + 4 (g % 2) + 2q and one further.
  for (int k = 0; k < 32; ++k) {
    const int g = k / 8, lane = k % 8 / 2, q = k % 2;
    const int at = 16 * lane + 8 * (g / 2) + 4 * (g % 2) + 2 * q;
    t.chroma.b[k] = static_cast<uint8_t>(at);
    t.chroma.b[32 + k] = static_cast<uint8_t>(at + 1);
  }
  return t;
}
constexpr EncodeTables kEncodeTables = MakeEncodeTables();

struct EncodeConsts {
  Reg pair_channels = Load(kEncodeTables.pair_channels);
  Reg green_first = Load(kEncodeTables.green_first);
  Reg luma = Load(kEncodeTables.luma);
  Reg chroma = Load(kEncodeTables.chroma);
  Reg ones = _mm512_set1_epi8(1);
};

template <class ChromaPart, bool kClamp>
struct Encoder {
  static constexpr bool kClamps = kClamp;
  using Chroma = ChromaPart;
  LumaConsts luma;
  ChromaPart chroma;
  Reg lo = _mm512_set1_epi8(static_cast<char>(coeff::kF709Min));
  Reg hi = _mm512_set1_epi8(static_cast<char>(coeff::kF709Max));
  // Full-swing BT.709 clamps every output to 1..254; the saturating packs
  // have already brought chroma to 0..255.
  Reg Clamp(Reg x) const {
    if constexpr (kClamp) return _mm512_min_epu8(_mm512_max_epu8(x, lo), hi);
    return x;
  }
};

// A row's luma from its four registers of luma lanes: pixels 0..31 and
// 32..63 by one permute each. Where the bytes are clamped they are joined
// into one register first, which takes one clamp instead of two.
template <class Io, class Enc>
inline void StoreLumaOfRow(const EncodeConsts& k, const Enc& enc, const Io& io,
                           const Reg (&luma)[4], uint8_t* row) {
  const Reg low = _mm512_permutex2var_epi8(luma[0], k.luma, luma[1]);
  const Reg high = _mm512_permutex2var_epi8(luma[2], k.luma, luma[3]);
  if constexpr (Enc::kClamps) {
    io.StoreLumaRow(row, enc.Clamp(_mm512_inserti64x4(
                             low, _mm512_castsi512_si256(high), 1)));
  } else {
    io.StoreLuma(row, 0, low);
    io.StoreLuma(row, 32, high);
  }
}

// 32 blocks of two BGRA rows: four registers of 16 pixels per row. Each
// half of the step issues its four loads before its arithmetic, which
// measures faster than loading each register pair as it is used.
template <class Io, class Enc>
TINTWELL_STEP_INLINE void EncodeStep(const EncodeConsts& k, const Enc& enc,
                                     const Io& io, const uint8_t* row0,
                                     const uint8_t* row1, uint8_t* y0,
                                     uint8_t* y1, uint8_t* u, uint8_t* v) {
  Reg luma0[4], luma1[4], chroma[4];
  const Reg pairs =
      Enc::Chroma::kGreenFirstSums ? k.green_first : k.pair_channels;
  for (ptrdiff_t h = 0; h < 4; h += 2) {
    Reg p0[2], p1[2];
    for (ptrdiff_t j = 0; j < 2; ++j) {
      p0[j] = io.LoadPixels(row0, 64 * (h + j));
      p1[j] = io.LoadPixels(row1, 64 * (h + j));
    }
    for (ptrdiff_t j = 0; j < 2; ++j) {
      luma0[h + j] = enc.luma.Luma(p0[j]);
      luma1[h + j] = enc.luma.Luma(p1[j]);
      const Reg s0 =
          _mm512_maddubs_epi16(_mm512_shuffle_epi8(p0[j], pairs), k.ones);
      const Reg s1 =
          _mm512_maddubs_epi16(_mm512_shuffle_epi8(p1[j], pairs), k.ones);
      chroma[h + j] = enc.chroma.Apply(_mm512_add_epi16(s0, s1));
    }
  }
  StoreLumaOfRow(k, enc, io, luma0, y0);
  StoreLumaOfRow(k, enc, io, luma1, y1);
  const Reg packed = _mm512_packus_epi16(enc.chroma.Pack(chroma[0], chroma[1]),
                                         enc.chroma.Pack(chroma[2], chroma[3]));
  const Reg uv = enc.Clamp(_mm512_permutexvar_epi8(k.chroma, packed));
  io.StoreChroma(u, _mm512_castsi512_si256(uv));
  io.StoreChroma(v, _mm512_extracti64x4_epi64(uv, 1));
}

// Source lines of the next row pair asked for per step: the four 64-byte
// lines of each row this step reads, one pair below.
constexpr int kEncodePrefetchLines = 4;

// Inlined into each encoder's kernel with the encoder's constants, so that
// they are made once per row in registers rather than read from memory in
// every step.
template <class Enc>
TINTWELL_STEP_INLINE void EncodeRow(const Enc enc, const uint8_t* bgra0,
                                    const uint8_t* bgra1, uint8_t* y0,
                                    uint8_t* y1, uint8_t* u, uint8_t* v,
                                    int pairs) {
  const EncodeConsts k;
  const RowPairBelow next(bgra0, bgra1);
  const bool wide = pairs >= kWideRowPairs;
  const RowPairBelow luma_ahead(y0, y1, kLumaStorePairsAhead);
  ptrdiff_t i = 0;
  for (; i + kStepPairs <= pairs; i += kStepPairs) {
    next.Fetch<kEncodePrefetchLines>(8 * i);
    // The step stores one line of each luma row.
    if (wide) luma_ahead.FetchToL2<1>(2 * i);
    EncodeStep(k, enc, WholeStep{}, bgra0 + 8 * i, bgra1 + 8 * i, y0 + 2 * i,
               y1 + 2 * i, u + i, v + i);
  }
  if (i < pairs) {
    EncodeStep(k, enc, MaskedStep(pairs - i), bgra0 + 8 * i, bgra1 + 8 * i,
               y0 + 2 * i, y1 + 2 * i, u + i, v + i);
  }
}

using StudioEncoder = Encoder<StudioChroma<false>, false>;

StudioEncoder MakeStudio(const coeff::StudioEncoder& c) {
  return {LumaConsts({c.luma_b, c.luma_g, c.luma_r, coeff::kStudioLumaBias}),
          StudioChroma<false>{ChromaConsts<false>(StudioChromaWeights(c))}};
}

// ===========================================================================
// Decoder: two rows of BT.601 studio-range Y sharing one row of U and V.
//
// For a channel with chroma weights cu, cv:
//   out = floor((76284 Y + E + 1) / 65536),  E = cu U + cv V + K,
//   K = 32768 - 1 - 76284 * 16 - 128 (cu + cv).
// With 76284 Y = 65536 hi + lo and E = 65536 Eh + El (lo, El in 0..65535):
//   out = hi + Eh + floor((lo + El + 1) / 65536),
// and the last term is 1 exactly where lo >= 65535 - El = ~El, one unsigned
// compare into a mask. 76284 Y = 19071 (4 Y): vpmaddubsw
// with weights (4, 0) or (0, 4) takes 4 Y of the even or the odd pixels
// into 16-bit lanes, and vpmulhuw / vpmullw give hi and lo. E comes from
// vpdpwssd on (U, V) pairs with 16-bit parts of cu, cv (cu = 65536 Wu + Pu)
// started at K; its high half, plus Wu U + Wv V, is Eh, its low half El.
// Results run from -277 to 534 before the saturating pack to bytes clips
// them.

// c = 65536 Whole(c) + Part(c), Part(c) a signed 16-bit value.
constexpr int32_t Whole(int32_t c) { return (c + 32768) >> 16; }
constexpr int32_t Part(int32_t c) { return c - Whole(c) * 65536; }

struct DecodeChannel {
  int32_t cu, cv;
};
constexpr DecodeChannel kDecodeB = {coeff::kDecUB, 0};
constexpr DecodeChannel kDecodeG = {-coeff::kDecUG, -coeff::kDecVG};
constexpr DecodeChannel kDecodeR = {0, coeff::kDecVR};
static_assert(Whole(kDecodeB.cu) == 2 && Whole(kDecodeB.cv) == 0 &&
                  Whole(kDecodeG.cu) == 0 && Whole(kDecodeG.cv) == -1 &&
                  Whole(kDecodeR.cu) == 0 && Whole(kDecodeR.cv) == 2,
              "the whole parts added in DecodeStep");
static_assert(coeff::kDecY % 4 == 0 && coeff::kDecY / 4 < 65536,
              "76284 Y = 19071 (4 Y) in unsigned 16-bit lanes");

constexpr int32_t DecodeBias(DecodeChannel c) {
  return coeff::kDecRound - 1 - coeff::kDecY * coeff::kDecLumaOffset -
         coeff::kChromaZero * (c.cu + c.cv);
}

// Tables of the decoder's permutes.
struct DecodeTables {
  // E of sample j from the two vpdpwssd results: its high (Eh) or low (El)
  // 16 bits. Unpacking U, V within 128-bit lanes left samples 8L + m (m < 4)
  // in 32-bit lane 4L + m of the first result and 8L + 4 + m in lane 4L + m
  // of the second.
  Words32 high, low;
  // Output register r of a row (bytes 64r .. 64r + 63): B and G bytes from
  // a vpermt2b of the B and G registers, then a vpermt2b of that and the R
  // register that keeps the B and G bytes where they are and brings in R.
  Bytes64 bg[3], r[3];
};

// Where pixel p of 64 lies in a channel register after
// packus_epi16(even pixels, odd pixels): 128-bit lane p / 16, even pixels
// in its first 8 bytes, odd in the last 8.
constexpr int ChannelByte(int p) {
  return 16 * (p / 16) + 8 * (p % 2) + p % 16 / 2;
}

constexpr DecodeTables MakeDecodeTables() {
  DecodeTables t{};
  for (int j = 0; j < 32; ++j) {
    const int lane = j / 8, m = j % 8;
    const int word = m < 4 ? 2 * (4 * lane + m) : 32 + 2 * (4 * lane + m - 4);
    t.high.w[j] = static_cast<uint16_t>(word + 1);
    t.low.w[j] = static_cast<uint16_t>(word);
  }
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < 64; ++i) {
      const int byte = 64 * r + i, pixel = byte / 3, channel = byte % 3;
      const int at = ChannelByte(pixel);
      t.bg[r].b[i] = static_cast<uint8_t>(channel == 1 ? 64 + at : at);
      t.r[r].b[i] = static_cast<uint8_t>(channel == 2 ? 64 + at : i);
    }
  }
  return t;
}
constexpr DecodeTables kDecodeTables = MakeDecodeTables();

struct ChromaTerms {
  Reg high;       // Eh of the 32 samples, in sample order
  Reg threshold;  // ~El = 65535 - El, the same order
};

// A channel that reads one plane (B: U, R: V) has E = c X + K, and its terms
// come from 16-bit lanes without widening. With c = 65536 W + P, P X =
// 65536 Ph + Pl (a 16-bit multiply's high and low halves) and K = 65536 Kh
// + Kl (Pl, Kl in 0..65535): El = (Pl + Kl) mod 65536, which carries one
// into Eh = W X + Ph + Kh exactly where Pl > 65535 - Kl, and ~El =
// (65535 - Kl) - Pl modulo 65536.
struct OnePlaneConsts {
  Reg part, not_low, high;
  static OnePlaneConsts Of(int32_t c, int32_t bias) {
    const int32_t bias_high = bias >> 16;  // floor
    const int32_t bias_low = bias - bias_high * 65536;
    return {_mm512_set1_epi16(static_cast<short>(Part(c))),
            _mm512_set1_epi16(static_cast<short>(65535 - bias_low)),
            _mm512_set1_epi16(static_cast<short>(bias_high))};
  }
};

struct DecodeConsts {
  Reg four_even = _mm512_set1_epi16(4);
  Reg four_odd = _mm512_set1_epi16(4 << 8);
  Reg luma_quarter = _mm512_set1_epi16(static_cast<short>(coeff::kDecY / 4));
  Reg weights_g = _mm512_set1_epi32(
      static_cast<int>(Packed({Part(kDecodeG.cu), Part(kDecodeG.cv)})));
  Reg bias_g = _mm512_set1_epi32(DecodeBias(kDecodeG));
  OnePlaneConsts plane_b =
      OnePlaneConsts::Of(kDecodeB.cu, DecodeBias(kDecodeB));
  OnePlaneConsts plane_r =
      OnePlaneConsts::Of(kDecodeR.cv, DecodeBias(kDecodeR));
  Reg high = Load(kDecodeTables.high);
  Reg low = Load(kDecodeTables.low);
  Reg bg[3] = {Load(kDecodeTables.bg[0]), Load(kDecodeTables.bg[1]),
               Load(kDecodeTables.bg[2])};
  Reg r[3] = {Load(kDecodeTables.r[0]), Load(kDecodeTables.r[1]),
              Load(kDecodeTables.r[2])};
  Reg minus_one = _mm512_set1_epi16(-1);

  // The terms of a one-plane channel whose whole part W is 2, from the
  // plane's 32 samples in 16-bit lanes.
  ChromaTerms OnePlane(const OnePlaneConsts& c, Reg x) const {
    const Reg low = _mm512_mullo_epi16(x, c.part);
    const __mmask32 carry = _mm512_cmpgt_epu16_mask(low, c.not_low);
    Reg high =
        _mm512_add_epi16(_mm512_add_epi16(x, x), _mm512_mulhi_epi16(x, c.part));
    high = _mm512_add_epi16(high, c.high);
    return {_mm512_mask_sub_epi16(high, carry, high, minus_one),
            _mm512_sub_epi16(c.not_low, low)};
  }

  ChromaTerms Chroma(Reg uv_first, Reg uv_second, Reg weights, Reg bias) const {
    const Reg a = _mm512_dpwssd_epi32(bias, uv_first, weights);
    const Reg b = _mm512_dpwssd_epi32(bias, uv_second, weights);
    const Reg el = _mm512_permutex2var_epi16(a, low, b);
    return {_mm512_permutex2var_epi16(a, high, b),
            _mm512_ternarylogic_epi32(el, el, el, 0x55)};  // ~El
  }
};

// hi and lo of 76284 Y for the even and the odd pixels of one row.
struct LumaProducts {
  Reg hi_even, lo_even, hi_odd, lo_odd;
};

inline LumaProducts DecodeLuma(const DecodeConsts& k, Reg y) {
  const Reg even = _mm512_maddubs_epi16(y, k.four_even);
  const Reg odd = _mm512_maddubs_epi16(y, k.four_odd);
  return {_mm512_mulhi_epu16(even, k.luma_quarter),
          _mm512_mullo_epi16(even, k.luma_quarter),
          _mm512_mulhi_epu16(odd, k.luma_quarter),
          _mm512_mullo_epi16(odd, k.luma_quarter)};
}

// One channel's 64 bytes of a row, clipped, in ChannelByte order. The carry
// of lo + El + 1 out of 16 bits is lo >= 65535 - El, an unsigned compare
// against the step's threshold ~El; the lanes that carry get one more.
inline Reg DecodeChannelBytes(const DecodeConsts& k, const LumaProducts& l,
                              const ChromaTerms& c) {
  const Reg even = _mm512_add_epi16(l.hi_even, c.high);
  const Reg odd = _mm512_add_epi16(l.hi_odd, c.high);
  const __mmask32 carry_even =
      _mm512_cmp_epu16_mask(l.lo_even, c.threshold, _MM_CMPINT_NLT);
  const __mmask32 carry_odd =
      _mm512_cmp_epu16_mask(l.lo_odd, c.threshold, _MM_CMPINT_NLT);
  return _mm512_packus_epi16(
      _mm512_mask_sub_epi16(even, carry_even, even, k.minus_one),
      _mm512_mask_sub_epi16(odd, carry_odd, odd, k.minus_one));
}

// One row's 64 pixels of a step as its three registers of output bytes.
struct BgrOfRow {
  Reg out[3];
};

template <class Io>
TINTWELL_STEP_INLINE BgrOfRow DecodeRowOfStep(const DecodeConsts& k,
                                              const Io& io, const uint8_t* y,
                                              const ChromaTerms (&c)[3]) {
  const LumaProducts l = DecodeLuma(k, io.LoadBytes(y));
  const Reg b = DecodeChannelBytes(k, l, c[0]);
  const Reg g = DecodeChannelBytes(k, l, c[1]);
  const Reg r = DecodeChannelBytes(k, l, c[2]);
  BgrOfRow row;
  for (ptrdiff_t n = 0; n < 3; ++n) {
    const Reg bg = _mm512_permutex2var_epi8(b, k.bg[n], g);
    row.out[n] = _mm512_permutex2var_epi8(bg, k.r[n], r);
  }
  return row;
}

template <class Io>
TINTWELL_STEP_INLINE void StoreRowOfStep(const Io& io, const BgrOfRow& row,
                                         uint8_t* bgr) {
  for (ptrdiff_t n = 0; n < 3; ++n) io.StoreBytes(bgr, 64 * n, row.out[n]);
}

// The B, G and R chroma terms of a step's 32 U and V samples, which both
// of its rows share.
struct StepChroma {
  ChromaTerms c[3];
};

template <class Io>
TINTWELL_STEP_INLINE StepChroma DecodeStepChroma(const DecodeConsts& k,
                                                 const Io& io, const uint8_t* u,
                                                 const uint8_t* v) {
  const Reg u16 = _mm512_cvtepu8_epi16(io.LoadChroma(u));
  const Reg v16 = _mm512_cvtepu8_epi16(io.LoadChroma(v));
  // G reads both planes: (U, V) pairs into vpdpwssd, then its whole part
  // Wv = -1.
  StepChroma chroma = {
      {k.OnePlane(k.plane_b, u16),
       k.Chroma(_mm512_unpacklo_epi16(u16, v16),
                _mm512_unpackhi_epi16(u16, v16), k.weights_g, k.bias_g),
       k.OnePlane(k.plane_r, v16)}};
  chroma.c[1].high = _mm512_sub_epi16(chroma.c[1].high, v16);
  return chroma;
}

// 32 pairs of two rows sharing their chroma: 64 Y bytes per row, 32 U and V
// bytes, 192 BGR bytes per row. The chroma terms of all three channels come
// first and the rows one after the other, so that the live values (with the
// 17 constants) fit the 32 registers and no constant is reloaded.
template <class Io>
TINTWELL_STEP_INLINE void DecodeStep(const DecodeConsts& k, const Io& io,
                                     const uint8_t* y0, const uint8_t* y1,
                                     const uint8_t* u, const uint8_t* v,
                                     uint8_t* bgr0, uint8_t* bgr1) {
  const StepChroma chroma = DecodeStepChroma(k, io, u, v);
  StoreRowOfStep(io, DecodeRowOfStep(k, io, y0, chroma.c), bgr0);
  StoreRowOfStep(io, DecodeRowOfStep(k, io, y1, chroma.c), bgr1);
}

// The next pair's luma line of each row: the 64 bytes a step reads.
constexpr int kDecodeLumaPrefetchLines = 1;

// The output lines of the step this many steps ahead in each row are asked
// for as a step starts, so that a frame fresh from memory waits less on the
// stores' line reads (1918 x 1078 cold: about 0.95 of the time without, in
// a noisy range); a frame in cache loses nothing measurable. The hint is
// prefetcht0: prefetchw would need a feature the level does not require,
// for no difference beyond the noise here.
constexpr ptrdiff_t kDecodeOutputStepsAhead = 2;

// Asks for the line at byte `at` of a row; the address is formed as an
// integer, as it may lie past the row (a hint, it never faults).
inline void FetchAhead(const uint8_t* row, ptrdiff_t at) {
  _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(row) +
                                             static_cast<uintptr_t>(at)),
               _MM_HINT_T0);
}

// Asks for the three lines the step kDecodeOutputStepsAhead steps after the
// one writing at `row` writes.
inline void FetchOutputAhead(const uint8_t* row) {
  for (ptrdiff_t n = 0; n < 3; ++n) {
    FetchAhead(row, kDecodeOutputStepsAhead * 6 * kStepPairs + 64 * n);
  }
}

void DecodeRow(const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
               const uint8_t* v, uint8_t* bgr0, uint8_t* bgr1, int pairs) {
  const DecodeConsts k;
  const RowPairBelow next(y0, y1);
  ptrdiff_t i = 0;
  for (; i + kStepPairs <= pairs; i += kStepPairs) {
    next.Fetch<kDecodeLumaPrefetchLines>(2 * i);
    FetchOutputAhead(bgr0 + 6 * i);
    FetchOutputAhead(bgr1 + 6 * i);
    DecodeStep(k, WholeStep{}, y0 + 2 * i, y1 + 2 * i, u + i, v + i,
               bgr0 + 6 * i, bgr1 + 6 * i);
  }
  if (i < pairs) {
    DecodeStep(k, MaskedStep(pairs - i), y0 + 2 * i, y1 + 2 * i, u + i, v + i,
               bgr0 + 6 * i, bgr1 + 6 * i);
  }
}

// The streaming decoder, for frames whose output cannot stay in cache: the
// same steps, with every whole 64-byte line of the output written by an
// aligned streaming store, which sends the line to memory without reading it
// first and without evicting the sources. A row starts `m` bytes past a
// 64-byte boundary (m in 0..63); the aligned line k of the row holds bytes
// 64k - m .. 64k - m + 63 of the row's output, the last m bytes of output
// register k - 1 and the first 64 - m of register k, gathered by one
// two-source byte permute.
// Byte i of an aligned line is byte 64 - m + i of the two registers: this
// table less m.
constexpr Bytes64 MakeAlignIndex() {
  Bytes64 t{};
  for (int i = 0; i < 64; ++i) t.b[i] = static_cast<uint8_t>(64 + i);
  return t;
}
constexpr Bytes64 kAlignIndex = MakeAlignIndex();

class StreamedRow {
 public:
  // The first step's 192 bytes, from `row`, are already written by ordinary
  // stores; `last` is its last output register.
  StreamedRow(uint8_t* row, Reg last)
      : offset_(static_cast<ptrdiff_t>(reinterpret_cast<uintptr_t>(row) & 63)),
        row_(row),
        index_(_mm512_sub_epi8(Load(kAlignIndex),
                               _mm512_set1_epi8(static_cast<char>(offset_)))),
        last_(last) {}

  // The output registers of the step at byte `at` of the row (a multiple of
  // 192, after the first step): the lines at bytes at - m .. at - m + 191,
  // all inside the row, as the first step wrote its first 192 bytes.
  void Store(ptrdiff_t at, const BgrOfRow& row) {
    for (ptrdiff_t n = 0; n < 3; ++n) {
      _mm512_stream_si512(
          reinterpret_cast<__m512i*>(row_ + (at - offset_ + 64 * n)),
          _mm512_permutex2var_epi8(last_, index_, row.out[n]));
      last_ = row.out[n];
    }
  }

  // The last m bytes of the last register stored, before byte `end` of the
  // row, with an ordinary masked store.
  void Finish(ptrdiff_t end) const {
    _mm512_mask_storeu_epi8(row_ + (end - offset_), FirstBits64(offset_),
                            _mm512_permutex2var_epi8(last_, index_, last_));
  }

 private:
  ptrdiff_t offset_;
  uint8_t* row_;
  Reg index_;
  Reg last_;
};

// One step's output registers of both rows, in row order.
struct StepOutput {
  BgrOfRow row[2];
};

// DecodeStep with its output kept in registers.
TINTWELL_STEP_INLINE StepOutput DecodeStepToRegisters(const DecodeConsts& k,
                                                      const uint8_t* y0,
                                                      const uint8_t* y1,
                                                      const uint8_t* u,
                                                      const uint8_t* v) {
  const WholeStep io;
  const StepChroma chroma = DecodeStepChroma(k, io, u, v);
  return {{DecodeRowOfStep(k, io, y0, chroma.c),
           DecodeRowOfStep(k, io, y1, chroma.c)}};
}

// How far ahead in the rows the streaming decoder asks for its sources:
// streaming stores leave the line fill buffers to the reads, which then
// keep up with the next pair's luma line and these.
constexpr ptrdiff_t kStreamingLumaAhead = 256;

void DecodeRowStreaming(const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
                        const uint8_t* v, uint8_t* bgr0, uint8_t* bgr1,
                        int pairs) {
  // Rows of less than two steps have no whole line past the first step.
  if (pairs < 2 * kStepPairs) {
    DecodeRow(y0, y1, u, v, bgr0, bgr1, pairs);
    return;
  }
  const DecodeConsts k;
  const RowPairBelow next(y0, y1);
  const StepOutput first = DecodeStepToRegisters(k, y0, y1, u, v);
  StoreRowOfStep(WholeStep{}, first.row[0], bgr0);
  StoreRowOfStep(WholeStep{}, first.row[1], bgr1);
  StreamedRow row0(bgr0, first.row[0].out[2]), row1(bgr1, first.row[1].out[2]);
  ptrdiff_t i = kStepPairs;
  for (; i + kStepPairs <= pairs; i += kStepPairs) {
    next.Fetch<kDecodeLumaPrefetchLines>(2 * i);
    FetchAhead(y0, 2 * i + kStreamingLumaAhead);
    FetchAhead(y1, 2 * i + kStreamingLumaAhead);
    FetchAhead(u, i + kStreamingLumaAhead / 2);
    FetchAhead(v, i + kStreamingLumaAhead / 2);
    const StepOutput out =
        DecodeStepToRegisters(k, y0 + 2 * i, y1 + 2 * i, u + i, v + i);
    row0.Store(6 * i, out.row[0]);
    row1.Store(6 * i, out.row[1]);
  }
  row0.Finish(6 * i);
  row1.Finish(6 * i);
  if (i < pairs) {
    DecodeStep(k, MaskedStep(pairs - i), y0 + 2 * i, y1 + 2 * i, u + i, v + i,
               bgr0 + 6 * i, bgr1 + 6 * i);
  }
  // The streaming stores stay weakly ordered: the plane driver fences once
  // after the last row pair (a fence per row pair cost about 7 % at 4K).
}

}  // namespace

void DecodeRowBT601ToBGR_Avx512(const uint8_t* y0, const uint8_t* y1,
                                const uint8_t* u, const uint8_t* v,
                                uint8_t* bgr0, uint8_t* bgr1, int pairs) {
  DecodeRow(y0, y1, u, v, bgr0, bgr1, pairs);
}

void DecodeRowBT601ToBGRStreaming_Avx512(const uint8_t* y0, const uint8_t* y1,
                                         const uint8_t* u, const uint8_t* v,
                                         uint8_t* bgr0, uint8_t* bgr1,
                                         int pairs) {
  DecodeRowStreaming(y0, y1, u, v, bgr0, bgr1, pairs);
}

void EncodeRowBT709_Avx512(const uint8_t* bgra0, const uint8_t* bgra1,
                           uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                           int pairs) {
  EncodeRow(MakeStudio(coeff::kEncBT709), bgra0, bgra1, y0, y1, u, v, pairs);
}

void EncodeRowBT601_Avx512(const uint8_t* bgra0, const uint8_t* bgra1,
                           uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                           int pairs) {
  EncodeRow(MakeStudio(coeff::kEncBT601), bgra0, bgra1, y0, y1, u, v, pairs);
}

void EncodeRowBT709Full_Avx512(const uint8_t* bgra0, const uint8_t* bgra1,
                               uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                               int pairs) {
  const Encoder<StudioChroma<true>, true> enc{
      LumaConsts({coeff::kF709LumaB, coeff::kF709LumaG, coeff::kF709LumaR,
                  coeff::kF709LumaRound}),
      StudioChroma<true>{ChromaConsts<true>(kF709ChromaWeights)}};
  EncodeRow(enc, bgra0, bgra1, y0, y1, u, v, pairs);
}

void EncodeRowBT601Full_Avx512(const uint8_t* bgra0, const uint8_t* bgra1,
                               uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                               int pairs) {
  const Encoder<Full601Chroma, false> enc{
      LumaConsts({coeff::kF601LumaB, coeff::kF601LumaG, coeff::kF601LumaR, 0}),
      Full601Chroma{}};
  EncodeRow(enc, bgra0, bgra1, y0, y1, u, v, pairs);
}

}  // namespace tintwell
