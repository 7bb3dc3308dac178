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
using BGRToBGRARowKernel = void(const uint8_t* src_bgr, uint8_t* dst_bgra,
                                ptrdiff_t width);
using BGRToBGRARowFn = BGRToBGRARowKernel*;
// Drops the alpha byte of `width` BGRA pixels; the alpha is never read.
using BGRAToBGRRowKernel = void(const uint8_t* src_bgra, uint8_t* dst_bgr,
                                ptrdiff_t width);
using BGRAToBGRRowFn = BGRAToBGRRowKernel*;

// The levels repacking has rows of its own at, lowest first, in the level
// list's names. AVX-VNNI only fuses 16-bit multiply-adds, and repacking has
// none: at that level it repacks with the AVX2 rows.
#if defined(TINTWELL_ARM64_SIMD)
#define TINTWELL_REPACK_LEVELS(X) X(Baseline) X(Neon)
#elif defined(TINTWELL_X86_SIMD)
#define TINTWELL_REPACK_LEVELS(X) X(Baseline) X(Sse41) X(Avx2) X(Avx512)
#else
#define TINTWELL_REPACK_LEVELS(X) X(Baseline)
#endif

// The rows of each of those levels (BGRToBGRARow_Avx2, ...). Callers reach
// a vector level's rows through the table, which runs them only where the
// processor has the level.
#define TINTWELL_DECLARE_REPACK_ROWS(Level) \
  BGRToBGRARowKernel BGRToBGRARow_##Level;  \
  BGRAToBGRRowKernel BGRAToBGRRow_##Level;
TINTWELL_REPACK_LEVELS(TINTWELL_DECLARE_REPACK_ROWS)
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
