// The colour-matrix selector shared by the BGRA encoder and decoder.
#ifndef TINTWELL_YUV_COLOR_MATRIX_H_
#define TINTWELL_YUV_COLOR_MATRIX_H_

#include <cstdint>

namespace tintwell {

enum ColorMatrix : int32_t {
  BT709 = 0,
  BT709Full = 1,
  BT601 = 2,
  BT601Full = 3,
};

}  // namespace tintwell

#endif  // TINTWELL_YUV_COLOR_MATRIX_H_
