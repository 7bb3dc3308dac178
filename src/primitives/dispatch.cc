#include "primitives/dispatch.h"

#include "primitives/primitives.h"

namespace tintwell {
namespace {

// A level's decoder for frames too large to stay in cache: its own
// streaming one where it has it, else the ordinary one.
template <ProcessorLevel>
constexpr DecodeRowFn StreamingDecoder(DecodeRowFn ordinary) {
  return ordinary;
}
#if defined(TINTWELL_X86_SIMD)
template <>
constexpr DecodeRowFn StreamingDecoder<ProcessorLevel::kAvx512>(DecodeRowFn) {
  return DecodeRowBT601ToBGRStreaming_Avx512;
}
#endif

// One table per level of the list, each holding that level's kernels, so
// the tables cannot miss a level or sit at another level's place.
#define TINTWELL_PRIMITIVE_TABLE(Level, name)                               \
  {ProcessorLevel::k##Level,                                                \
   DecodeRowBT601ToBGR_##Level,                                             \
   StreamingDecoder<ProcessorLevel::k##Level>(DecodeRowBT601ToBGR_##Level), \
   EncodeRowBT709_##Level,                                                  \
   EncodeRowBT709Full_##Level,                                              \
   EncodeRowBT601_##Level,                                                  \
   EncodeRowBT601Full_##Level},
constexpr PrimitiveTable kTables[] = {
    TINTWELL_PROCESSOR_LEVELS(TINTWELL_PRIMITIVE_TABLE)};
#undef TINTWELL_PRIMITIVE_TABLE
static_assert(OneTablePerLevel(kTables), "a primitive table for every level");

constexpr TablesByLevel<PrimitiveTable> kByLevel = ByLevel(kTables);

}  // namespace

const PrimitiveTable& ActivePrimitives() {
  const PrimitiveTable& table = *TableAtOrBelow(kByLevel, ChosenLevel());
  NoteLevelRun(table.level);
  return table;
}

const PrimitiveTable* PrimitivesForLevel(ProcessorLevel level) {
  return TableOfLevel(kByLevel, level);
}

PrimitiveStatus InitPrimitives() {
  // The first conversion of any kind may have chosen already; the choice is
  // the same either way, and a level forced by a test stays.
  ChosenLevel();
  return StatusOk;
}

}  // namespace tintwell
