// NEON repacking kernels, 16 pixels per step, walked as WalkRowInSteps
// describes: the structure loads and stores split and join the channels
// (ld3/st4 widening, ld4/st3 narrowing). Rows under one step take the
// scalar kernels. Loads and stores stay inside the row.
#include <arm_neon.h>

#include "packed/repack_rows.h"
#include "packed/repack_steps.h"

namespace tintwell {
namespace {

constexpr ptrdiff_t kStep = 16;
constexpr uint8_t kOpaque = 255;

}  // namespace

void BGRToBGRARow_Neon(const uint8_t* src_bgr, uint8_t* dst_bgra,
                       ptrdiff_t width) {
  const uint8x16_t alpha = vdupq_n_u8(kOpaque);
  WalkRowInSteps<kStep>(
      width,
      [&](ptrdiff_t x) {
        const uint8x16x3_t bgr = vld3q_u8(src_bgr + 3 * x);
        uint8x16x4_t bgra;
        bgra.val[0] = bgr.val[0];
        bgra.val[1] = bgr.val[1];
        bgra.val[2] = bgr.val[2];
        bgra.val[3] = alpha;
        vst4q_u8(dst_bgra + 4 * x, bgra);
      },
      [&] { BGRToBGRARow_Baseline(src_bgr, dst_bgra, width); });
}

void BGRAToBGRRow_Neon(const uint8_t* src_bgra, uint8_t* dst_bgr,
                       ptrdiff_t width) {
  WalkRowInSteps<kStep>(
      width,
      [&](ptrdiff_t x) {
        const uint8x16x4_t bgra = vld4q_u8(src_bgra + 4 * x);
        uint8x16x3_t bgr;
        bgr.val[0] = bgra.val[0];
        bgr.val[1] = bgra.val[1];
        bgr.val[2] = bgra.val[2];
        vst3q_u8(dst_bgr + 3 * x, bgr);
      },
      [&] { BGRAToBGRRow_Baseline(src_bgra, dst_bgr, width); });
}

}  // namespace tintwell
