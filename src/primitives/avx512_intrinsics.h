// <immintrin.h> for the AVX-512 kernel files. GCC 12 warns that the
// undefined start value some AVX-512 intrinsics use internally may be
// uninitialized (GCC bug 105593, fixed in GCC 13); the warning is about the
// header's own code, so it is silenced for the header only.
#ifndef TINTWELL_PRIMITIVES_AVX512_INTRINSICS_H_
#define TINTWELL_PRIMITIVES_AVX512_INTRINSICS_H_

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#endif  // TINTWELL_PRIMITIVES_AVX512_INTRINSICS_H_
