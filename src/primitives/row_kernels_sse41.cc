// SSE4.1 row kernels: the shared vector kernels on 128-bit registers,
// 16 pixels per step.
#include <immintrin.h>

#include "primitives/row_kernels.h"
#include "primitives/row_kernels_x86_inl.h"

namespace tintwell {
namespace {

// Stateless lane operations that the shared kernels take as their template parameter `V`: rows
// enter through the loads, pass through the arithmetic and leave through the stores. An operation
// must keep the operand order and saturation the kernels rely on, since their fixed-point splits
// are exact only with these.
struct Sse41 {
  using Reg = __m128i;
  // Makes a step 8 pairs: 16 Y bytes in, 48 BGR bytes out per row.
  static constexpr int kLanes = 1;

  // Unaligned, because a row's last step starts at pairs - 8: with 11 pairs, at Y byte 6.
  static Reg Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  // 8 bytes widened to 16-bit lanes.
  static Reg LoadWiden(const uint8_t* p) {
    // Reads just 8 bytes, so the last chroma step stays inside its row.
    return _mm_cvtepu8_epi16(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  static Reg Broadcast16(const int8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  }
  static Reg Set8(int32_t x) { return _mm_set1_epi8(static_cast<char>(x)); }
  // The cast keeps the low 16 bits, so 0x8000 and unsigned constants up to 65535 keep their bit
  // pattern.
  static Reg Set16(int32_t x) { return _mm_set1_epi16(static_cast<short>(x)); }
  static Reg Set32(int32_t x) { return _mm_set1_epi32(x); }
  static Reg Zero() { return _mm_setzero_si128(); }

  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg Add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
  static Reg Sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
  template <int n>
  static Reg Srli16(Reg a) {
    return _mm_srli_epi16(a, n);
  }
  template <int n>
  static Reg Srai16(Reg a) {
    return _mm_srai_epi16(a, n);
  }
  template <int n>
  static Reg Srli32(Reg a) {
    return _mm_srli_epi32(a, n);
  }
  template <int n>
  static Reg Srai32(Reg a) {
    return _mm_srai_epi32(a, n);
  }
  template <int n>
  static Reg Slli32(Reg a) {
    return _mm_slli_epi32(a, n);
  }
  static Reg MulhiU16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
  static Reg Mulhi16(Reg a, Reg b) { return _mm_mulhi_epi16(a, b); }
  static Reg Mullo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg Madd16(Reg a, Reg b) { return _mm_madd_epi16(a, b); }
  // Unsigned bytes of a times signed bytes of b, pairs summed to 16 bits.
  static Reg MaddUbs16(Reg a, Reg b) { return _mm_maddubs_epi16(a, b); }
  // Makes Full601Encoder form sum P with positive weights and subtract it.
  static constexpr bool kFusedMadd = false;
  static Reg MaddAdd32(Reg acc, Reg a, Reg b) {
    return _mm_add_epi32(acc, _mm_madd_epi16(a, b));
  }
  // Computes (a + b + 1) >> 1 without losing the carry: 5 and 2 give 4.
  static Reg AvgU16(Reg a, Reg b) { return _mm_avg_epu16(a, b); }
  // -1 in the 16-bit lanes where a > b (signed), else 0.
  static Reg CmpGt16(Reg a, Reg b) { return _mm_cmpgt_epi16(a, b); }
  static Reg CmpEq16(Reg a, Reg b) { return _mm_cmpeq_epi16(a, b); }
  static Reg SubsU16(Reg a, Reg b) { return _mm_subs_epu16(a, b); }
  static Reg MinU8(Reg a, Reg b) { return _mm_min_epu8(a, b); }
  static Reg MaxU8(Reg a, Reg b) { return _mm_max_epu8(a, b); }
  static Reg Unpacklo16(Reg a, Reg b) { return _mm_unpacklo_epi16(a, b); }
  static Reg Unpackhi16(Reg a, Reg b) { return _mm_unpackhi_epi16(a, b); }
  static Reg Hadd32(Reg a, Reg b) { return _mm_hadd_epi32(a, b); }
  // Mask 0xAA takes odd 16-bit lanes from b, even ones from a.
  static Reg Blend16Odd(Reg a, Reg b) { return _mm_blend_epi16(a, b, 0xAA); }
  static Reg BlendV8(Reg a, Reg b, Reg m) { return _mm_blendv_epi8(a, b, m); }
  static Reg PackS32(Reg a, Reg b) { return _mm_packs_epi32(a, b); }
  // Unsigned saturation keeps masked low halves above 32767, which PackS32 would clip.
  static Reg PackU32(Reg a, Reg b) { return _mm_packus_epi32(a, b); }
  // Reads its input as signed: -9 becomes 0, 300 becomes 255.
  static Reg PackU16(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
  // A mask byte with its top bit set writes zero, which widens channels to 16 bits.
  static Reg Shuffle8(Reg a, Reg m) { return _mm_shuffle_epi8(a, m); }

  static void Store(uint8_t* p, Reg a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a);
  }
  static void StoreBgr(uint8_t* p, Reg r0, Reg r1, Reg r2) {
    Store(p, r0);
    Store(p + 16, r1);
    Store(p + 32, r2);
  }
  static void StoreLuma(uint8_t* p, Reg a) { Store(p, a); }
  // uv = 8 U bytes then 8 V bytes, in block order.
  static void StoreChroma(uint8_t* u, uint8_t* v, Reg uv) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u), uv);
    // The store writes only the low half, so V is moved down first.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v), _mm_unpackhi_epi64(uv, uv));
  }
};

}  // namespace

// Stays outside the unnamed namespace so the five functions have external linkage.
TINTWELL_DEFINE_VECTOR_ROW_KERNELS(Sse41, Sse41)

}  // namespace tintwell
