// The loop bodies of the banded path: each converts one row band of a large
// frame with the band converter that handles small frames, given pointers
// advanced to the band's first row.
#ifndef TINTWELL_PARALLEL_LOOP_BODIES_H_
#define TINTWELL_PARALLEL_LOOP_BODIES_H_

#include <opencv2/core/utility.hpp>

#include <cstddef>
#include <cstdint>

#include "yuv/packed_pitch.h"

namespace tintwell {

// What both loop bodies hold, copied from the export's arguments: the packed
// BGRA image (contiguous rows), its size, the three planes and the colour
// matrix. Built on the export's stack; owns nothing.
template <typename PackedByte, typename PlaneByte>
class BandLoopBody : public cv::ParallelLoopBody {
 public:
  BandLoopBody(PackedByte* packed, int32_t width, int32_t height,
               PlaneByte* y, int32_t y_stride, PlaneByte* u, int32_t u_stride,
               PlaneByte* v, int32_t v_stride, int32_t color_matrix)
      : packed_(packed),
        width_(width),
        height_(height),
        y_(y),
        y_stride_(y_stride),
        u_(u),
        u_stride_(u_stride),
        v_(v),
        v_stride_(v_stride),
        color_matrix_(color_matrix) {}
  ~BandLoopBody() override = default;

  // The whole frame's height; kept with the frame, bands need only rows.
  int32_t height() const { return height_; }

 protected:
  // A band's first row in each image. Offsets are pointer-sized, so no
  // product wraps. A band starts on an even row, so its first chroma row is
  // start / 2 and it pairs every row with the chroma row a whole-frame call
  // would use.
  struct Band {
    PackedByte* packed;
    PlaneByte* y;
    PlaneByte* u;
    PlaneByte* v;
    int32_t rows;
  };
  Band BandAt(const cv::Range& rows) const {
    const ptrdiff_t start = rows.start;
    const ptrdiff_t chroma_start = rows.start / 2;
    return {packed_ + start * width_ * kBgraPixelBytes, y_ + start * y_stride_,
            u_ + chroma_start * u_stride_, v_ + chroma_start * v_stride_,
            rows.end - rows.start};
  }

  PackedByte* const packed_;
  const int32_t width_;
  const int32_t height_;
  PlaneByte* const y_;
  const int32_t y_stride_;
  PlaneByte* const u_;
  const int32_t u_stride_;
  PlaneByte* const v_;
  const int32_t v_stride_;
  const int32_t color_matrix_;
};

// Decodes bands of a 4:2:0 frame into a BGRA destination.
class parallelYUV420ToBGRA : public BandLoopBody<uint8_t, const uint8_t> {
 public:
  using BandLoopBody::BandLoopBody;
  ~parallelYUV420ToBGRA() override;
  void operator()(const cv::Range& rows) const override;
};

// Encodes bands of a BGRA source into a 4:2:0 frame.
class parallelBGRAToYUV420 : public BandLoopBody<const uint8_t, uint8_t> {
 public:
  using BandLoopBody::BandLoopBody;
  ~parallelBGRAToYUV420() override;
  void operator()(const cv::Range& rows) const override;
};

namespace testing {

// Called by every band with its row range, on the thread that converts it,
// before it converts. Lets tests watch how frames are banded; null (the
// default) when nobody watches.
using BandObserver = void (*)(int32_t start, int32_t end);
void SetBandObserver(BandObserver observer);

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_PARALLEL_LOOP_BODIES_H_
