// AVX2 repacking kernels, 32 pixels per step, walked as WalkRowInSteps
// describes; rows under one step take the SSE4.1 kernels (every AVX2
// processor has SSE4.1). Loads and stores stay inside the row.
#include <immintrin.h>

#include "packed/repack_rows.h"
#include "packed/repack_steps.h"

namespace tintwell {
namespace {

constexpr ptrdiff_t kStep = 32;

// Two 16-byte loads into the low and the high lane.
inline __m256i LoadLanes(const uint8_t* low, const uint8_t* high) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// 8 BGR pixels are 24 bytes: the low lane loads bytes 0..15 (pixels 0..3 in
// 0..11), the high lane bytes 8..23 (pixels 4..7 in 4..15), so no load
// passes the 24 bytes of the group.
inline void WidenEight(const uint8_t* src, uint8_t* dst, __m256i spread,
                       __m256i alpha) {
  const __m256i bgr = LoadLanes(src, src + 8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                      _mm256_or_si256(_mm256_shuffle_epi8(bgr, spread), alpha));
}

inline void WidenStep(const uint8_t* src, uint8_t* dst, __m256i spread,
                      __m256i alpha) {
  WidenEight(src + 0, dst + 0, spread, alpha);
  WidenEight(src + 24, dst + 32, spread, alpha);
  WidenEight(src + 48, dst + 64, spread, alpha);
  WidenEight(src + 72, dst + 96, spread, alpha);
}

// The low lanes carry pixels 0..15 and the high lanes pixels 16..31, each
// lane packed as the SSE4.1 kernel packs 16 pixels into 48 bytes; the three
// stores then join the lanes' halves in output order.
inline void NarrowStep(const uint8_t* src, uint8_t* dst, __m256i pack) {
  // Each lane of p_k holds 4 pixels in bytes 0..11 and zeros in 12..15.
  const __m256i p0 = _mm256_shuffle_epi8(LoadLanes(src + 0, src + 64), pack);
  const __m256i p1 = _mm256_shuffle_epi8(LoadLanes(src + 16, src + 80), pack);
  const __m256i p2 = _mm256_shuffle_epi8(LoadLanes(src + 32, src + 96), pack);
  const __m256i p3 = _mm256_shuffle_epi8(LoadLanes(src + 48, src + 112), pack);
  // Lanes of o0, o1, o2: output bytes {0, 48}, {16, 64}, {32, 80} + 0..15.
  const __m256i o0 = _mm256_or_si256(p0, _mm256_slli_si256(p1, 12));
  const __m256i o1 =
      _mm256_or_si256(_mm256_srli_si256(p1, 4), _mm256_slli_si256(p2, 8));
  const __m256i o2 =
      _mm256_or_si256(_mm256_srli_si256(p2, 8), _mm256_slli_si256(p3, 4));
  __m256i* out = reinterpret_cast<__m256i*>(dst);
  _mm256_storeu_si256(out + 0, _mm256_permute2x128_si256(o0, o1, 0x20));
  _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(o2, o0, 0x30));
  _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(o1, o2, 0x31));
}

}  // namespace

void BGRToBGRARow_Avx2(const uint8_t* src_bgr, uint8_t* dst_bgra,
                       ptrdiff_t width) {
  const __m256i spread = _mm256_setr_epi8(
      0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
      4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  WalkRowInSteps<kStep>(
      width,
      [&](ptrdiff_t x) {
        WidenStep(src_bgr + 3 * x, dst_bgra + 4 * x, spread, alpha);
      },
      [&] { BGRToBGRARow_Sse41(src_bgr, dst_bgra, width); });
}

void BGRAToBGRRow_Avx2(const uint8_t* src_bgra, uint8_t* dst_bgr,
                       ptrdiff_t width) {
  const __m256i pack = _mm256_setr_epi8(
      0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
      0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  WalkRowInSteps<kStep>(
      width,
      [&](ptrdiff_t x) { NarrowStep(src_bgra + 4 * x, dst_bgr + 3 * x, pack); },
      [&] { BGRAToBGRRow_Sse41(src_bgra, dst_bgr, width); });
}

}  // namespace tintwell
