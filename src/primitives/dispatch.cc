#include "primitives/dispatch.h"

#include <atomic>

#include "interface/primitives.h"
#include "primitives/cpu_features.h"

namespace tintwell {
namespace {

constexpr PrimitiveTable kBaselineTable = {
    PrimitiveLevel::kBaseline,   DecodeRowBT601ToBGR_Baseline,
    EncodeRowBT709_Baseline,     EncodeRowBT709Full_Baseline,
    EncodeRowBT601_Baseline,     EncodeRowBT601Full_Baseline,
};

#if defined(TINTWELL_X86_SIMD)
constexpr PrimitiveTable kSse41Table = {
    PrimitiveLevel::kSse41, DecodeRowBT601ToBGR_Sse41,
    EncodeRowBT709_Sse41,   EncodeRowBT709Full_Sse41,
    EncodeRowBT601_Sse41,   EncodeRowBT601Full_Sse41,
};
constexpr PrimitiveTable kAvx2Table = {
    PrimitiveLevel::kAvx2, DecodeRowBT601ToBGR_Avx2,
    EncodeRowBT709_Avx2,   EncodeRowBT709Full_Avx2,
    EncodeRowBT601_Avx2,   EncodeRowBT601Full_Avx2,
};
#endif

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
#if defined(TINTWELL_X86_SIMD)
    case PrimitiveLevel::kSse41:
      return DetectCpuFeatures().sse41 ? &kSse41Table : nullptr;
    case PrimitiveLevel::kAvx2:
      return DetectCpuFeatures().avx2 ? &kAvx2Table : nullptr;
#endif
    default:
      return nullptr;
  }
}

PrimitiveLevel BestSupportedLevel() {
  for (int level = kPrimitiveLevelCount - 1; level > 0; --level) {
    const PrimitiveLevel candidate = static_cast<PrimitiveLevel>(level);
    if (PrimitivesForLevel(candidate) != nullptr) return candidate;
  }
  return PrimitiveLevel::kBaseline;
}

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
