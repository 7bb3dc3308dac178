// Row kernels: one pair of rows, any number of 2-pixel columns. Plane drivers
// own strides, sizes and odd edges; kernels only see whole pairs. Vector
// kernels for each processor level have these same signatures and must give
// the same bytes as the baseline.
#ifndef TINTWELL_PRIMITIVES_ROW_KERNELS_H_
#define TINTWELL_PRIMITIVES_ROW_KERNELS_H_

#include <cstdint>

namespace tintwell {

// Decodes 2 * pairs pixels of each of two Y rows that share one U and one V
// row; columns 2i and 2i + 1 of both rows use u[i], v[i].
using DecodeRowFn = void (*)(const uint8_t* y0, const uint8_t* y1,
                             const uint8_t* u, const uint8_t* v, uint8_t* bgr0,
                             uint8_t* bgr1, int pairs);

// Encodes `pairs` 2x2 blocks from two BGRA rows into two Y rows and one U and
// one V row.
using EncodeRowFn = void (*)(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs);

void DecodeRowBT601ToBGR_Baseline(const uint8_t* y0, const uint8_t* y1,
                                  const uint8_t* u, const uint8_t* v,
                                  uint8_t* bgr0, uint8_t* bgr1, int pairs);
void EncodeRowBT709_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs);
void EncodeRowBT709Full_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                                 uint8_t* y0, uint8_t* y1, uint8_t* u,
                                 uint8_t* v, int pairs);
void EncodeRowBT601_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs);
void EncodeRowBT601Full_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                                 uint8_t* y0, uint8_t* y1, uint8_t* u,
                                 uint8_t* v, int pairs);

#if defined(TINTWELL_X86_SIMD) || defined(TINTWELL_ARM64_SIMD)
// Vector kernels, one set per processor level. Callers must check that the
// processor and the operating system support the level first.
#define TINTWELL_DECLARE_LEVEL_KERNELS(Level)                                 \
  void DecodeRowBT601ToBGR_##Level(const uint8_t* y0, const uint8_t* y1,      \
                                   const uint8_t* u, const uint8_t* v,        \
                                   uint8_t* bgr0, uint8_t* bgr1, int pairs);  \
  void EncodeRowBT709_##Level(const uint8_t* bgra0, const uint8_t* bgra1,     \
                              uint8_t* y0, uint8_t* y1, uint8_t* u,           \
                              uint8_t* v, int pairs);                         \
  void EncodeRowBT709Full_##Level(const uint8_t* bgra0, const uint8_t* bgra1, \
                                  uint8_t* y0, uint8_t* y1, uint8_t* u,       \
                                  uint8_t* v, int pairs);                     \
  void EncodeRowBT601_##Level(const uint8_t* bgra0, const uint8_t* bgra1,     \
                              uint8_t* y0, uint8_t* y1, uint8_t* u,           \
                              uint8_t* v, int pairs);                         \
  void EncodeRowBT601Full_##Level(const uint8_t* bgra0, const uint8_t* bgra1, \
                                  uint8_t* y0, uint8_t* y1, uint8_t* u,       \
                                  uint8_t* v, int pairs);
#if defined(TINTWELL_X86_SIMD)
TINTWELL_DECLARE_LEVEL_KERNELS(Sse41)
TINTWELL_DECLARE_LEVEL_KERNELS(Avx2)
TINTWELL_DECLARE_LEVEL_KERNELS(AvxVnni)
TINTWELL_DECLARE_LEVEL_KERNELS(Avx512)
#endif
#if defined(TINTWELL_ARM64_SIMD)
TINTWELL_DECLARE_LEVEL_KERNELS(Neon)
#endif
#undef TINTWELL_DECLARE_LEVEL_KERNELS
#endif  // TINTWELL_X86_SIMD || TINTWELL_ARM64_SIMD

}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_ROW_KERNELS_H_
