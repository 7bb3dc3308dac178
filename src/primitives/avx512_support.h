// What every AVX-512 kernel file uses: <immintrin.h>, permute index tables
// and the k-masks that end a row. Include from *_avx512.cc files only.
//
// GCC 12 warns that the undefined start value some AVX-512 intrinsics use
// internally may be uninitialized (GCC bug 105593, fixed in GCC 13); the
// warning is about the header's own code, so it is silenced for the header
// only.
#ifndef TINTWELL_PRIMITIVES_AVX512_SUPPORT_H_
#define TINTWELL_PRIMITIVES_AVX512_SUPPORT_H_

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace tintwell {
// Internal linkage: these files are compiled for AVX-512 alone.
namespace {

// A permute index table, one register's worth.
struct alignas(64) Bytes64 {
  uint8_t b[64];
};
inline __m512i Load(const Bytes64& t) { return _mm512_load_si512(t.b); }

// The low `n` bits set, n >= 0; all of them from the mask's width on.
inline __mmask64 FirstBits64(ptrdiff_t n) {
  return n >= 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
}
inline __mmask32 FirstBits32(ptrdiff_t n) {
  return static_cast<__mmask32>(FirstBits64(n < 32 ? n : 32));
}
inline __mmask16 FirstBits16(ptrdiff_t n) {
  return static_cast<__mmask16>(FirstBits64(n < 16 ? n : 16));
}

}  // namespace
}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_AVX512_SUPPORT_H_
