// The colour-matrix selector shared by the BGRA encoder and decoder, made
// from the public header's selector values so the two cannot disagree.
#ifndef TINTWELL_YUV_COLOR_MATRIX_H_
#define TINTWELL_YUV_COLOR_MATRIX_H_

#include <cstdint>

#include "tintwell.h"

namespace tintwell {

enum ColorMatrix : int32_t {
  BT709 = TINTWELL_BT709,
  BT709Full = TINTWELL_BT709_FULL,
  BT601 = TINTWELL_BT601,
  BT601Full = TINTWELL_BT601_FULL,
};

}  // namespace tintwell

#endif  // TINTWELL_YUV_COLOR_MATRIX_H_
