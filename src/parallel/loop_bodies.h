// The loop bodies of the banded path: each converts one row band of a large
// frame with the band converter that handles small frames, given the band's
// sub-images.
#ifndef TINTWELL_PARALLEL_LOOP_BODIES_H_
#define TINTWELL_PARALLEL_LOOP_BODIES_H_

#include <cstdint>
#include <opencv2/core/utility.hpp>

#include "image/packed_image.h"
#include "image/planar_image.h"

namespace tintwell {

// What both loop bodies hold: the whole frame's packed and planar images,
// checked by the export, and the colour matrix. Built on the export's
// stack; owns nothing.
template <typename Dst, typename Src>
class BandLoopBody : public cv::ParallelLoopBody {
 public:
  BandLoopBody(Dst dst, Src src, int32_t color_matrix)
      : dst_(dst), src_(src), color_matrix_(color_matrix) {}
  ~BandLoopBody() override = default;

 protected:
  // A band's rows of both images: the one place a band is cut from its
  // frame. Bands start on even rows (see StripeCount).
  struct Band {
    Dst dst;
    Src src;
  };
  Band BandAt(const cv::Range& rows) const {
    const int32_t count = rows.end - rows.start;
    return {dst_.Rows(rows.start, count), src_.Rows(rows.start, count)};
  }

  const Dst dst_;
  const Src src_;
  const int32_t color_matrix_;
};

// Decodes bands of a 4:2:0 frame into a BGRA destination.
class parallelYUV420ToBGRA
    : public BandLoopBody<PackedImage<uint8_t>, PlanarImage<const uint8_t>> {
 public:
  using BandLoopBody::BandLoopBody;
  ~parallelYUV420ToBGRA() override;
  void operator()(const cv::Range& rows) const override;
};

// Encodes bands of a BGRA source into a 4:2:0 frame.
class parallelBGRAToYUV420
    : public BandLoopBody<PlanarImage<uint8_t>, PackedImage<const uint8_t>> {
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
