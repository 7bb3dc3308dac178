// SSE4.1 repacking kernels (SSSE3 byte shuffles), 16 pixels per step, walked as
// WalkRowInSteps describes; loads and stores stay inside the row.
#include <tmmintrin.h>

#include "packed/repack_rows.h"
#include "packed/repack_steps.h"

namespace tintwell {
namespace {

constexpr ptrdiff_t kStep = 16;

// Spreads pixels 0..3 (bytes 0..11) to 4-byte slots; the alpha slots become
// zero and are then set to 255.
inline __m128i WidenFour(__m128i bgr, __m128i spread, __m128i alpha) {
  return _mm_or_si128(_mm_shuffle_epi8(bgr, spread), alpha);
}

// Turns 48 source bytes into 64. Four pixels take 12 bytes, so the groups start at bytes 0, 12, 24
// and 36, and each must move to the bottom of a register before the one shuffle fits it.
inline void WidenStep(const uint8_t* src, uint8_t* dst, __m128i spread,
                      __m128i alpha) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
  __m128i* out = reinterpret_cast<__m128i*>(dst);
  _mm_storeu_si128(out + 0, WidenFour(a, spread, alpha));
  _mm_storeu_si128(out + 1,
                   WidenFour(_mm_alignr_epi8(b, a, 12), spread, alpha));
  _mm_storeu_si128(out + 2, WidenFour(_mm_alignr_epi8(c, b, 8), spread, alpha));
  // Shifting c brings bytes 36..47 down; a load at src + 36 would read through byte 51, past the
  // step's 48.
  _mm_storeu_si128(out + 3, WidenFour(_mm_srli_si128(c, 4), spread, alpha));
}

inline void NarrowStep(const uint8_t* src, uint8_t* dst, __m128i pack) {
  const __m128i* in = reinterpret_cast<const __m128i*>(src);
  // Each register holds 4 pixels in bytes 0..11 and zeros in 12..15.
  const __m128i p0 = _mm_shuffle_epi8(_mm_loadu_si128(in + 0), pack);
  const __m128i p1 = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), pack);
  const __m128i p2 = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), pack);
  const __m128i p3 = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), pack);
  __m128i* out = reinterpret_cast<__m128i*>(dst);
  // The zeros atop p0 leave room for the first 4 bytes of p1; the next store joins p1's other 8
  // with 8 of p2, and the last joins p2's final 4 with all 12 of p3.
  _mm_storeu_si128(out + 0, _mm_or_si128(p0, _mm_slli_si128(p1, 12)));
  _mm_storeu_si128(out + 1,
                   _mm_or_si128(_mm_srli_si128(p1, 4), _mm_slli_si128(p2, 8)));
  _mm_storeu_si128(out + 2,
                   _mm_or_si128(_mm_srli_si128(p2, 8), _mm_slli_si128(p3, 4)));
}

}  // namespace

void BGRToBGRARow_Sse41(const uint8_t* src_bgr, uint8_t* dst_bgra,
                        ptrdiff_t width) {
  const __m128i spread =
      _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // A width of 20 steps at 0 and then at 4, rereading source pixels 4..15 after the first stores,
  // so the two rows must not overlap.
  WalkRowInSteps<kStep>(
      width,
      [&](ptrdiff_t x) {
        WidenStep(src_bgr + 3 * x, dst_bgra + 4 * x, spread, alpha);
      },
      [&] { BGRToBGRARow_Baseline(src_bgr, dst_bgra, width); });
}

void BGRAToBGRRow_Sse41(const uint8_t* src_bgra, uint8_t* dst_bgr,
                        ptrdiff_t width) {
  // Skips the alphas at bytes 3, 7, 11 and 15; each -1 yields a zero, which the ORs in NarrowStep
  // rely on.
  const __m128i pack =
      _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  WalkRowInSteps<kStep>(
      width,
      [&](ptrdiff_t x) { NarrowStep(src_bgra + 4 * x, dst_bgr + 3 * x, pack); },
      [&] { BGRAToBGRRow_Baseline(src_bgra, dst_bgr, width); });
}

}  // namespace tintwell
