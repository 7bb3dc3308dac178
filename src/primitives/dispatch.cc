#include "primitives/dispatch.h"

#include "primitives/primitives.h"

namespace tintwell {
namespace {

constexpr PrimitiveTable kBaselineTable = {
    ProcessorLevel::kBaseline, DecodeRowBT601ToBGR_Baseline,
    EncodeRowBT709_Baseline,   EncodeRowBT709Full_Baseline,
    EncodeRowBT601_Baseline,   EncodeRowBT601Full_Baseline,
};

#if defined(TINTWELL_X86_SIMD)
constexpr PrimitiveTable kSse41Table = {
    ProcessorLevel::kSse41, DecodeRowBT601ToBGR_Sse41,
    EncodeRowBT709_Sse41,   EncodeRowBT709Full_Sse41,
    EncodeRowBT601_Sse41,   EncodeRowBT601Full_Sse41,
};
constexpr PrimitiveTable kAvx2Table = {
    ProcessorLevel::kAvx2,   DecodeRowBT601ToBGR_Avx2, EncodeRowBT709_Avx2,
    EncodeRowBT709Full_Avx2, EncodeRowBT601_Avx2,      EncodeRowBT601Full_Avx2,
};
constexpr PrimitiveTable kAvxVnniTable = {
    ProcessorLevel::kAvxVnni, DecodeRowBT601ToBGR_AvxVnni,
    EncodeRowBT709_AvxVnni,   EncodeRowBT709Full_AvxVnni,
    EncodeRowBT601_AvxVnni,   EncodeRowBT601Full_AvxVnni,
};
constexpr PrimitiveTable kAvx512Table = {
    ProcessorLevel::kAvx512, DecodeRowBT601ToBGR_Avx512,
    EncodeRowBT709_Avx512,   EncodeRowBT709Full_Avx512,
    EncodeRowBT601_Avx512,   EncodeRowBT601Full_Avx512,
};
#endif
#if defined(TINTWELL_ARM64_SIMD)
constexpr PrimitiveTable kNeonTable = {
    ProcessorLevel::kNeon,   DecodeRowBT601ToBGR_Neon, EncodeRowBT709_Neon,
    EncodeRowBT709Full_Neon, EncodeRowBT601_Neon,      EncodeRowBT601Full_Neon,
};
#endif

// Levels without a table of their own (in this build) stay null and fall
// back to the best table below them.
constexpr const PrimitiveTable* kTables[kProcessorLevelCount] = {
    &kBaselineTable,
#if defined(TINTWELL_X86_SIMD)
    &kSse41Table,    &kAvx2Table, &kAvxVnniTable, &kAvx512Table,
#endif
#if defined(TINTWELL_ARM64_SIMD)
    &kNeonTable,
#endif
};

}  // namespace

const PrimitiveTable& ActivePrimitives() {
  const PrimitiveTable& table = *TableAtOrBelow(kTables, ChosenLevel());
  NoteLevelRun(table.level);
  return table;
}

const PrimitiveTable* PrimitivesForLevel(ProcessorLevel level) {
  return TableOfLevel(kTables, level);
}

PrimitiveStatus InitPrimitives() {
  // The first conversion of any kind may have chosen already; the choice is
  // the same either way, and a level forced by a test stays.
  ChosenLevel();
  return StatusOk;
}

}  // namespace tintwell
