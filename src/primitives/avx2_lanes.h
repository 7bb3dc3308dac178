// The lane operations of the shared vector kernels on 256-bit registers
// (two 128-bit lanes), 32 pixels per step. The AVX2 and the AVX-VNNI row
// kernel files both build the kernels on them; the AVX-VNNI file defines
// TINTWELL_AVX2_FUSED_MADD first, which makes each 16-bit multiply-add and
// the 32-bit sum after it one vpdpwssd.
//
// Include from those two files only: each is compiled for its own level.
#ifndef TINTWELL_PRIMITIVES_AVX2_LANES_H_
#define TINTWELL_PRIMITIVES_AVX2_LANES_H_

#include <immintrin.h>

#include <cstdint>

namespace tintwell {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr int kLanes = 2;

  static Reg Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  // 16 bytes widened to 16-bit lanes: bytes 0..7 to the low lane, 8..15 to
  // the high lane.
  static Reg LoadWiden(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static Reg Broadcast16(const int8_t* bytes) {
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
  }
  static Reg Set8(int32_t x) { return _mm256_set1_epi8(static_cast<char>(x)); }
  static Reg Set16(int32_t x) {
    return _mm256_set1_epi16(static_cast<short>(x));
  }
  static Reg Set32(int32_t x) { return _mm256_set1_epi32(x); }
  static Reg Zero() { return _mm256_setzero_si256(); }

  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg Add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
  static Reg Sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
  template <int n>
  static Reg Srli16(Reg a) {
    return _mm256_srli_epi16(a, n);
  }
  template <int n>
  static Reg Srai16(Reg a) {
    return _mm256_srai_epi16(a, n);
  }
  template <int n>
  static Reg Srli32(Reg a) {
    return _mm256_srli_epi32(a, n);
  }
  template <int n>
  static Reg Srai32(Reg a) {
    return _mm256_srai_epi32(a, n);
  }
  template <int n>
  static Reg Slli32(Reg a) {
    return _mm256_slli_epi32(a, n);
  }
  static Reg MulhiU16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
  static Reg Mulhi16(Reg a, Reg b) { return _mm256_mulhi_epi16(a, b); }
  static Reg Mullo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg Madd16(Reg a, Reg b) { return _mm256_madd_epi16(a, b); }
  // Unsigned bytes of a times signed bytes of b, pairs summed to 16 bits.
  static Reg MaddUbs16(Reg a, Reg b) { return _mm256_maddubs_epi16(a, b); }
  // acc + Madd16(a, b), one vpdpwssd where the file is built for AVX-VNNI:
  // both wrap modulo 2^32 alike, so the sums are the same bits.
#if defined(TINTWELL_AVX2_FUSED_MADD)
  static constexpr bool kFusedMadd = true;
  static Reg MaddAdd32(Reg acc, Reg a, Reg b) {
    return _mm256_dpwssd_avx_epi32(acc, a, b);
  }
#else
  static constexpr bool kFusedMadd = false;
  static Reg MaddAdd32(Reg acc, Reg a, Reg b) {
    return _mm256_add_epi32(acc, _mm256_madd_epi16(a, b));
  }
#endif
  static Reg AvgU16(Reg a, Reg b) { return _mm256_avg_epu16(a, b); }
  // -1 in the 16-bit lanes where a > b (signed), else 0.
  static Reg CmpGt16(Reg a, Reg b) { return _mm256_cmpgt_epi16(a, b); }
  static Reg CmpEq16(Reg a, Reg b) { return _mm256_cmpeq_epi16(a, b); }
  static Reg SubsU16(Reg a, Reg b) { return _mm256_subs_epu16(a, b); }
  static Reg MinU8(Reg a, Reg b) { return _mm256_min_epu8(a, b); }
  static Reg MaxU8(Reg a, Reg b) { return _mm256_max_epu8(a, b); }
  static Reg Unpacklo16(Reg a, Reg b) { return _mm256_unpacklo_epi16(a, b); }
  static Reg Unpackhi16(Reg a, Reg b) { return _mm256_unpackhi_epi16(a, b); }
  static Reg Hadd32(Reg a, Reg b) { return _mm256_hadd_epi32(a, b); }
  static Reg Blend16Odd(Reg a, Reg b) { return _mm256_blend_epi16(a, b, 0xAA); }
  static Reg BlendV8(Reg a, Reg b, Reg m) {
    return _mm256_blendv_epi8(a, b, m);
  }
  static Reg PackS32(Reg a, Reg b) { return _mm256_packs_epi32(a, b); }
  static Reg PackU32(Reg a, Reg b) { return _mm256_packus_epi32(a, b); }
  static Reg PackU16(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
  static Reg Shuffle8(Reg a, Reg m) { return _mm256_shuffle_epi8(a, m); }

  static void Store128(uint8_t* p, __m128i a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a);
  }
  // Each lane holds 48 consecutive BGR bytes: the low lane's pixels first.
  static void StoreBgr(uint8_t* p, Reg r0, Reg r1, Reg r2) {
    Store256(p, _mm256_permute2x128_si256(r0, r1, 0x20));
    Store256(p + 32, _mm256_permute2x128_si256(r2, r0, 0x30));
    Store256(p + 64, _mm256_permute2x128_si256(r1, r2, 0x31));
  }
  static void Store256(uint8_t* p, Reg a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
  }
  // Lane L holds 4-byte groups 2j + L of the 32 luma bytes, j = 0..3.
  static void StoreLuma(uint8_t* p, Reg a) {
    const Reg order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                        _mm256_permutevar8x32_epi32(a, order));
  }
  // Lane L holds U of blocks {0,1,4,5,8,9,12,13} + 2L, then V of the same.
  static void StoreChroma(uint8_t* u, uint8_t* v, Reg uv) {
    const Reg halves = _mm256_permute4x64_epi64(uv, 0xD8);
    const Reg order =
        _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                         0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const Reg blocks = _mm256_shuffle_epi8(halves, order);
    Store128(u, _mm256_castsi256_si128(blocks));
    Store128(v, _mm256_extracti128_si256(blocks, 1));
  }
};

}  // namespace
}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_AVX2_LANES_H_
