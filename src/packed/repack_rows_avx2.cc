// AVX2 repacking kernels, 8 pixels per step, walked as
// WalkRowInSteps describes; loads and stores stay inside the row.
#include <immintrin.h>

#include "packed/repack_rows.h"
#include "packed/repack_steps.h"

namespace tintwell {
namespace {

constexpr ptrdiff_t kStep = 8;

// 8 BGR pixels are 24 bytes: the low lane loads bytes 0..15 (pixels 0..3 in
// 0..11), the high lane bytes 8..23 (pixels 4..7 in 4..15), so no load
// passes the 24 bytes of the step.
inline void WidenStep(const uint8_t* src, uint8_t* dst, __m256i spread,
                      __m256i alpha) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i high =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8));
  const __m256i bgr =
      _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  const __m256i bgra = _mm256_or_si256(_mm256_shuffle_epi8(bgr, spread), alpha);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), bgra);
}

// Packs each lane's 4 pixels into its bytes 0..11, joins the two 12-byte
// halves into bytes 0..23 and stores exactly those 24 bytes.
inline void NarrowStep(const uint8_t* src, uint8_t* dst, __m256i pack,
                       __m256i join) {
  const __m256i bgra = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  const __m256i bgr =
      _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bgra, pack), join);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                   _mm256_castsi256_si128(bgr));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16),
                   _mm256_extracti128_si256(bgr, 1));
}

}  // namespace

void BGRToBGRARow_AVX2(const uint8_t* src_bgr, uint8_t* dst_bgra,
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
      [&] { BGRToBGRARow_Scalar(src_bgr, dst_bgra, width); });
}

void BGRAToBGRRow_AVX2(const uint8_t* src_bgra, uint8_t* dst_bgr,
                       ptrdiff_t width) {
  const __m256i pack = _mm256_setr_epi8(
      0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
      0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  WalkRowInSteps<kStep>(
      width,
      [&](ptrdiff_t x) {
        NarrowStep(src_bgra + 4 * x, dst_bgr + 3 * x, pack, join);
      },
      [&] { BGRAToBGRRow_Scalar(src_bgra, dst_bgr, width); });
}

}  // namespace tintwell
