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

constexpr RepackRows kBaselineRows = {
    ProcessorLevel::kBaseline, BGRToBGRARow_Baseline, BGRAToBGRRow_Baseline};
#if defined(TINTWELL_X86_SIMD)
// Each kernel file is compiled for its level, so the compiler may use any
// instruction of that level in it; the AVX2 kernels hand short rows to the
// SSE4.1 ones.
constexpr RepackRows kSse41Rows = {ProcessorLevel::kSse41, BGRToBGRARow_Sse41,
                                   BGRAToBGRRow_Sse41};
constexpr RepackRows kAvx2Rows = {ProcessorLevel::kAvx2, BGRToBGRARow_Avx2,
                                  BGRAToBGRRow_Avx2};
constexpr RepackRows kAvx512Rows = {ProcessorLevel::kAvx512,
                                    BGRToBGRARow_Avx512, BGRAToBGRRow_Avx512};
#endif
#if defined(TINTWELL_ARM64_SIMD)
constexpr RepackRows kNeonRows = {ProcessorLevel::kNeon, BGRToBGRARow_Neon,
                                  BGRAToBGRRow_Neon};
#endif

// Levels without kernels of their own fall back to the best ones below.
constexpr const RepackRows* kRows[kProcessorLevelCount] = {
    &kBaselineRows,
#if defined(TINTWELL_X86_SIMD)
    &kSse41Rows,    &kAvx2Rows,
    nullptr,  // avxvnni: no dot products to fuse in repacking
    &kAvx512Rows,
#endif
#if defined(TINTWELL_ARM64_SIMD)
    &kNeonRows,
#endif
};

}  // namespace

const RepackRows* RepackRowsForLevel(ProcessorLevel level) {
  return TableOfLevel(kRows, level);
}

const RepackRows& ActiveRepackRows() {
  return *TableAtOrBelow(kRows, ChosenLevel());
}

}  // namespace tintwell
