#include "packed/repack_rows.h"

#include <atomic>

namespace tintwell {

void BGRToBGRARow_Scalar(const uint8_t* src_bgr, uint8_t* dst_bgra,
                         ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    dst_bgra[4 * x + 0] = src_bgr[3 * x + 0];
    dst_bgra[4 * x + 1] = src_bgr[3 * x + 1];
    dst_bgra[4 * x + 2] = src_bgr[3 * x + 2];
    dst_bgra[4 * x + 3] = 255;
  }
}

void BGRAToBGRRow_Scalar(const uint8_t* src_bgra, uint8_t* dst_bgr,
                         ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    dst_bgr[3 * x + 0] = src_bgra[4 * x + 0];
    dst_bgr[3 * x + 1] = src_bgra[4 * x + 1];
    dst_bgr[3 * x + 2] = src_bgra[4 * x + 2];
  }
}

namespace {

constexpr RepackRows kScalarRows = {PrimitiveLevel::kBaseline,
                                    BGRToBGRARow_Scalar, BGRAToBGRRow_Scalar};
#if defined(TINTWELL_X86_SIMD)
constexpr RepackRows kSsse3Rows = {PrimitiveLevel::kSse41, BGRToBGRARow_SSSE3,
                                   BGRAToBGRRow_SSSE3};
constexpr RepackRows kAvx2Rows = {PrimitiveLevel::kAvx2, BGRToBGRARow_AVX2,
                                  BGRAToBGRRow_AVX2};
#endif

}  // namespace

const RepackRows* RepackRowsForLevel(PrimitiveLevel level) {
  switch (level) {
    case PrimitiveLevel::kBaseline:
      return &kScalarRows;
#if defined(TINTWELL_X86_SIMD)
    // The kernel files are compiled for SSE4.1 and AVX2 respectively, so the
    // compiler may use any instruction of those levels in them; the AVX2
    // kernels hand short rows to the SSE4.1-compiled ones.
    case PrimitiveLevel::kSse41:
      return PrimitivesForLevel(level) != nullptr ? &kSsse3Rows : nullptr;
    case PrimitiveLevel::kAvx2:
      return PrimitivesForLevel(level) != nullptr ? &kAvx2Rows : nullptr;
#endif
    default:
      return nullptr;
  }
}

const RepackRows& BestRepackRows() {
  // Null until the first repack; concurrent first calls all store the same
  // choice.
  static std::atomic<const RepackRows*> chosen{nullptr};
  const RepackRows* rows = chosen.load(std::memory_order_acquire);
  if (rows == nullptr) {
    rows = RepackRowsForLevel(BestSupportedLevel());
    chosen.store(rows, std::memory_order_release);
  }
  return *rows;
}

}  // namespace tintwell
