// Row kernels for the BGR <-> BGRA repacking: one row of any width. Each
// kernel reads exactly width * 3 (or 4) source bytes and writes exactly
// width * 4 (or 3) destination bytes; vector kernels give the same bytes as
// the scalar ones.
#ifndef TINTWELL_PACKED_REPACK_ROWS_H_
#define TINTWELL_PACKED_REPACK_ROWS_H_

#include <cstddef>
#include <cstdint>

#include "primitives/dispatch.h"

namespace tintwell {

// Widens `width` BGR pixels to BGRA with alpha 255.
using BGRToBGRARowFn = void (*)(const uint8_t* src_bgr, uint8_t* dst_bgra,
                                ptrdiff_t width);
// Drops the alpha byte of `width` BGRA pixels; the alpha is never read.
using BGRAToBGRRowFn = void (*)(const uint8_t* src_bgra, uint8_t* dst_bgr,
                                ptrdiff_t width);

void BGRToBGRARow_Scalar(const uint8_t* src_bgr, uint8_t* dst_bgra,
                         ptrdiff_t width);
void BGRAToBGRRow_Scalar(const uint8_t* src_bgra, uint8_t* dst_bgr,
                         ptrdiff_t width);
#if defined(TINTWELL_X86_SIMD)
void BGRToBGRARow_SSSE3(const uint8_t* src_bgr, uint8_t* dst_bgra,
                        ptrdiff_t width);
void BGRAToBGRRow_SSSE3(const uint8_t* src_bgra, uint8_t* dst_bgr,
                        ptrdiff_t width);
void BGRToBGRARow_AVX2(const uint8_t* src_bgr, uint8_t* dst_bgra,
                       ptrdiff_t width);
void BGRAToBGRRow_AVX2(const uint8_t* src_bgra, uint8_t* dst_bgr,
                       ptrdiff_t width);
#endif

struct RepackRows {
  PrimitiveLevel level;
  BGRToBGRARowFn bgr_to_bgra;
  BGRAToBGRRowFn bgra_to_bgr;
};

// The kernels of `level`, or nullptr when this build or this processor
// cannot run them (the same answer the primitives' dispatcher gives).
const RepackRows* RepackRowsForLevel(PrimitiveLevel level);

// The fastest kernels this processor runs, chosen on first use and then
// published once for the whole process.
const RepackRows& BestRepackRows();

}  // namespace tintwell

#endif  // TINTWELL_PACKED_REPACK_ROWS_H_
