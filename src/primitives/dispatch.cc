#include "primitives/dispatch.h"

#include <atomic>

#include "interface/primitives.h"

namespace tintwell {
namespace {

constexpr PrimitiveTable kBaselineTable = {
    PrimitiveLevel::kBaseline,   DecodeRowBT601ToBGR_Baseline,
    EncodeRowBT709_Baseline,     EncodeRowBT709Full_Baseline,
    EncodeRowBT601_Baseline,     EncodeRowBT601Full_Baseline,
};

// Constant-initialized to the baseline, so encodes before InitPrimitives are
// exact and no global constructor is needed.
std::atomic<const PrimitiveTable*> g_active{&kBaselineTable};

}  // namespace

const PrimitiveTable& ActivePrimitives() {
  return *g_active.load(std::memory_order_acquire);
}

const PrimitiveTable* PrimitivesForLevel(PrimitiveLevel level) {
  switch (level) {
    case PrimitiveLevel::kBaseline:
      return &kBaselineTable;
    default:
      return nullptr;
  }
}

PrimitiveLevel BestSupportedLevel() { return PrimitiveLevel::kBaseline; }

PrimitiveStatus InitPrimitives() {
  g_active.store(PrimitivesForLevel(BestSupportedLevel()),
                 std::memory_order_release);
  return StatusOk;
}

namespace testing {
bool ForcePrimitiveLevel(PrimitiveLevel level) {
  const PrimitiveTable* table = PrimitivesForLevel(level);
  if (table == nullptr) return false;
  g_active.store(table, std::memory_order_release);
  return true;
}
}  // namespace testing

}  // namespace tintwell
