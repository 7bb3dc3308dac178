// Row kernels for the BGR <-> BGRA repacking: one row of any width. Each
// kernel reads exactly width * 3 (or 4) source bytes and writes exactly
// width * 4 (or 3) destination bytes; vector kernels give the same bytes as
// the scalar ones.
#ifndef TINTWELL_PACKED_REPACK_ROWS_H_
#define TINTWELL_PACKED_REPACK_ROWS_H_

#include <cstddef>
#include <cstdint>

#include "cpu/processor_level.h"

namespace tintwell {

// Widens `width` BGR pixels to BGRA with alpha 255.
using BGRToBGRARowFn = void (*)(const uint8_t* src_bgr, uint8_t* dst_bgra,
                                ptrdiff_t width);
// Drops the alpha byte of `width` BGRA pixels; the alpha is never read.
using BGRAToBGRRowFn = void (*)(const uint8_t* src_bgra, uint8_t* dst_bgr,
                                ptrdiff_t width);

#define TINTWELL_DECLARE_REPACK_ROWS(Level)                            \
  void BGRToBGRARow_##Level(const uint8_t* src_bgr, uint8_t* dst_bgra, \
                            ptrdiff_t width);                          \
  void BGRAToBGRRow_##Level(const uint8_t* src_bgra, uint8_t* dst_bgr, \
                            ptrdiff_t width);
TINTWELL_DECLARE_REPACK_ROWS(Baseline)
#if defined(TINTWELL_X86_SIMD)
// Callers must check that the processor runs the level first.
TINTWELL_DECLARE_REPACK_ROWS(Sse41)
TINTWELL_DECLARE_REPACK_ROWS(Avx2)
TINTWELL_DECLARE_REPACK_ROWS(Avx512)
#endif
#if defined(TINTWELL_ARM64_SIMD)
TINTWELL_DECLARE_REPACK_ROWS(Neon)
#endif
#undef TINTWELL_DECLARE_REPACK_ROWS

struct RepackRows {
  ProcessorLevel level;
  BGRToBGRARowFn bgr_to_bgra;
  BGRAToBGRRowFn bgra_to_bgr;
};

// The kernels of exactly `level`, or nullptr when this build or this
// processor cannot run them.
const RepackRows* RepackRowsForLevel(ProcessorLevel level);

// The kernels of the chosen processor level, or the best ones below it.
const RepackRows& ActiveRepackRows();

}  // namespace tintwell

#endif  // TINTWELL_PACKED_REPACK_ROWS_H_
