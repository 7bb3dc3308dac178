// The dispatch table: one set of row kernels per processor level. The
// active table is published once by InitPrimitives; until then every
// primitive runs the baseline kernels.
#ifndef TINTWELL_PRIMITIVES_DISPATCH_H_
#define TINTWELL_PRIMITIVES_DISPATCH_H_

#include "primitives/row_kernels.h"

namespace tintwell {

enum class PrimitiveLevel : int {
  kBaseline = 0,
  kSse41 = 1,
  kAvx2 = 2,
};
constexpr int kPrimitiveLevelCount = 3;

struct PrimitiveTable {
  PrimitiveLevel level;
  DecodeRowFn decode_bt601_to_bgr;
  EncodeRowFn encode_bt709;
  EncodeRowFn encode_bt709_full;
  EncodeRowFn encode_bt601;
  EncodeRowFn encode_bt601_full;
};

// The table the primitives use now.
const PrimitiveTable& ActivePrimitives();

// The table of a level, or nullptr when this build or this processor cannot
// run it.
const PrimitiveTable* PrimitivesForLevel(PrimitiveLevel level);

// The best level this build, the processor and the operating system support.
PrimitiveLevel BestSupportedLevel();

namespace testing {
// Publishes the table of `level` as the active one; false (and no change)
// when the level cannot run here. Test-only: the library never calls it, and
// a later InitPrimitives publishes the best level again.
bool ForcePrimitiveLevel(PrimitiveLevel level);
}  // namespace testing

}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_DISPATCH_H_
