#include "packed/repack_rows.h"

namespace tintwell {

void BGRToBGRARow_Baseline(const uint8_t* src_bgr, uint8_t* dst_bgra,
                           ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    dst_bgra[4 * x + 0] = src_bgr[3 * x + 0];
    dst_bgra[4 * x + 1] = src_bgr[3 * x + 1];
    dst_bgra[4 * x + 2] = src_bgr[3 * x + 2];
    dst_bgra[4 * x + 3] = 255;
  }
}

void BGRAToBGRRow_Baseline(const uint8_t* src_bgra, uint8_t* dst_bgr,
                           ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    dst_bgr[3 * x + 0] = src_bgra[4 * x + 0];
    dst_bgr[3 * x + 1] = src_bgra[4 * x + 1];
    dst_bgr[3 * x + 2] = src_bgra[4 * x + 2];
  }
}

namespace {

// Each kernel file is compiled for its level, so the compiler may use any
// instruction of that level in it; the AVX2 kernels hand short rows to the
// SSE4.1 ones.
#define TINTWELL_REPACK_TABLE(Level) \
  {ProcessorLevel::k##Level, BGRToBGRARow_##Level, BGRAToBGRRow_##Level},
constexpr RepackRows kRows[] = {TINTWELL_REPACK_LEVELS(TINTWELL_REPACK_TABLE)};
#undef TINTWELL_REPACK_TABLE

// The levels without rows of their own, which repack with the best rows
// below: TINTWELL_REPACK_LEVELS must leave out exactly these.
constexpr bool RepacksWithTheRowsBelow(ProcessorLevel level) {
#if defined(TINTWELL_X86_SIMD)
  return level == ProcessorLevel::kAvxVnni;
#else
  static_cast<void>(level);
  return false;
#endif
}
static_assert(OneTablePerLevel(kRows, RepacksWithTheRowsBelow),
              "repacking rows for every level but those it borrows");

constexpr TablesByLevel<RepackRows> kByLevel = ByLevel(kRows);

}  // namespace

const RepackRows* RepackRowsForLevel(ProcessorLevel level) {
  return TableOfLevel(kByLevel, level);
}

const RepackRows& ActiveRepackRows() {
  return *TableAtOrBelow(kByLevel, ChosenLevel());
}

}  // namespace tintwell
