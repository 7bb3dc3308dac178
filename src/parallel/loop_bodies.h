// The loop bodies of the banded path: each converts one row band of a large
// frame with the band converter that handles small frames, given pointers
// advanced to the band's first row.
#ifndef TINTWELL_PARALLEL_LOOP_BODIES_H_
#define TINTWELL_PARALLEL_LOOP_BODIES_H_

#include <opencv2/core/utility.hpp>

#include <cstdint>

namespace tintwell {

// Decodes bands of a 4:2:0 frame into a BGRA destination with contiguous
// rows. Built on the export's stack; owns nothing.
class parallelYUV420ToBGRA : public cv::ParallelLoopBody {
 public:
  parallelYUV420ToBGRA(uint8_t* dst_bgra, int32_t width, int32_t height,
                       const uint8_t* y, int32_t y_stride, const uint8_t* u,
                       int32_t u_stride, const uint8_t* v, int32_t v_stride,
                       int32_t color_matrix);
  ~parallelYUV420ToBGRA() override;
  void operator()(const cv::Range& rows) const override;
  // The whole frame's height; kept with the frame, bands need only rows.
  int32_t height() const { return height_; }

 private:
  uint8_t* const dst_bgra_;
  const int32_t width_;
  const int32_t height_;
  const uint8_t* const y_;
  const int32_t y_stride_;
  const uint8_t* const u_;
  const int32_t u_stride_;
  const uint8_t* const v_;
  const int32_t v_stride_;
  const int32_t color_matrix_;
};

// Encodes bands of a BGRA source with contiguous rows into a 4:2:0 frame.
// Built on the export's stack; owns nothing.
class parallelBGRAToYUV420 : public cv::ParallelLoopBody {
 public:
  parallelBGRAToYUV420(const uint8_t* src_bgra, int32_t width,
                       int32_t height, uint8_t* y, int32_t y_stride,
                       uint8_t* u, int32_t u_stride, uint8_t* v,
                       int32_t v_stride, int32_t color_matrix);
  ~parallelBGRAToYUV420() override;
  void operator()(const cv::Range& rows) const override;
  // The whole frame's height; kept with the frame, bands need only rows.
  int32_t height() const { return height_; }

 private:
  const uint8_t* const src_bgra_;
  const int32_t width_;
  const int32_t height_;
  uint8_t* const y_;
  const int32_t y_stride_;
  uint8_t* const u_;
  const int32_t u_stride_;
  uint8_t* const v_;
  const int32_t v_stride_;
  const int32_t color_matrix_;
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
