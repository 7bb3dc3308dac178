// The dispatch table of the 4:2:0 primitives: one set of row kernels per
// processor level. Every primitive runs the table of the chosen level (or
// the best one below it), chosen on the first conversion of the process.
#ifndef TINTWELL_PRIMITIVES_DISPATCH_H_
#define TINTWELL_PRIMITIVES_DISPATCH_H_

#if defined(TINTWELL_X86_SIMD)
#include <xmmintrin.h>
#endif

#include "cpu/processor_level.h"
#include "primitives/row_kernels.h"

namespace tintwell {

struct PrimitiveTable {
  ProcessorLevel level;
  DecodeRowFn decode_bt601_to_bgr;
  // The same conversion for frames whose output cannot stay in cache (the
  // plane driver chooses by size); the ordinary kernel at levels without a
  // streaming one.
  DecodeRowFn decode_bt601_to_bgr_streaming;
  EncodeRowFn encode_bt709;
  EncodeRowFn encode_bt709_full;
  EncodeRowFn encode_bt601;
  EncodeRowFn encode_bt601_full;
};

// Orders the streaming stores of decode_bt601_to_bgr_streaming before every
// later store, so a thread that sees a later one sees them too; once after
// the last row of a frame.
inline void StreamingStoresDone() {
#if defined(TINTWELL_X86_SIMD)
  _mm_sfence();
#endif
}

// The table a conversion starting now uses; chooses the level on first use.
const PrimitiveTable& ActivePrimitives();

// The table of exactly `level`, or nullptr when this build or this
// processor cannot run it.
const PrimitiveTable* PrimitivesForLevel(ProcessorLevel level);

}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_DISPATCH_H_
