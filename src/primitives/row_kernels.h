// Row kernels: one pair of rows, any number of 2-pixel columns. Plane drivers
// own strides, sizes and odd edges; kernels only see whole pairs. Every
// kernel of a family has its family's function type, at every processor
// level.
#ifndef TINTWELL_PRIMITIVES_ROW_KERNELS_H_
#define TINTWELL_PRIMITIVES_ROW_KERNELS_H_

#include <cstdint>

#include "cpu/processor_level.h"

namespace tintwell {

// Decodes 2 * pairs pixels of each of two Y rows that share one U and one V
// row; columns 2i and 2i + 1 of both rows use u[i], v[i].
using DecodeRowKernel = void(const uint8_t* y0, const uint8_t* y1,
                             const uint8_t* u, const uint8_t* v, uint8_t* bgr0,
                             uint8_t* bgr1, int pairs);
using DecodeRowFn = DecodeRowKernel*;

// Encodes `pairs` 2x2 blocks from two BGRA rows into two Y rows and one U and
// one V row.
using EncodeRowKernel = void(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs);
using EncodeRowFn = EncodeRowKernel*;

// The kernels of every processor level of this build, one set per level of
// the level list (DecodeRowBT601ToBGR_Avx2, ...). The baseline ones are the
// scalar formulas; each vector level's file defines its own, which must give
// the same bytes. Callers reach a vector level's kernels through the
// dispatch table, which runs them only where the processor has the level.
#define TINTWELL_DECLARE_ROW_KERNELS(Level, name) \
  DecodeRowKernel DecodeRowBT601ToBGR_##Level;    \
  EncodeRowKernel EncodeRowBT709_##Level;         \
  EncodeRowKernel EncodeRowBT709Full_##Level;     \
  EncodeRowKernel EncodeRowBT601_##Level;         \
  EncodeRowKernel EncodeRowBT601Full_##Level;
TINTWELL_PROCESSOR_LEVELS(TINTWELL_DECLARE_ROW_KERNELS)
#undef TINTWELL_DECLARE_ROW_KERNELS

#if defined(TINTWELL_X86_SIMD)
// The decoder for frames too large to stay in cache: the same bytes, its
// whole output lines written by streaming stores, which are weakly ordered:
// the caller's thread reads them as usual, but the caller must run
// StreamingStoresDone (primitives/dispatch.h) before other threads may.
// Levels without one use their ordinary decoder for every frame.
DecodeRowKernel DecodeRowBT601ToBGRStreaming_Avx512;
#endif

}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_ROW_KERNELS_H_
