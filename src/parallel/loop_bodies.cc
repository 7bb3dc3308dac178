#include "parallel/loop_bodies.h"

#include <atomic>
#include <cstddef>

#include "yuv/bgra_to_yuv420.h"
#include "yuv/packed_pitch.h"
#include "yuv/yuv420_to_bgra.h"

namespace tintwell {
namespace {

std::atomic<testing::BandObserver> g_band_observer{nullptr};

void ReportBand(const cv::Range& rows) {
  const testing::BandObserver observer =
      g_band_observer.load(std::memory_order_acquire);
  if (observer != nullptr) observer(rows.start, rows.end);
}

// Byte offset of a band's first row; pointer-sized, so no product wraps.
ptrdiff_t RowOffset(int32_t row, int32_t stride) {
  return static_cast<ptrdiff_t>(row) * stride;
}

// A band starts on an even row, so its first chroma row is start / 2 and it
// pairs every row with the chroma row a whole-frame call would use.
int32_t ChromaRow(int32_t row) { return row / 2; }

}  // namespace

parallelYUV420ToBGRA::parallelYUV420ToBGRA(
    uint8_t* dst_bgra, int32_t width, int32_t height, const uint8_t* y,
    int32_t y_stride, const uint8_t* u, int32_t u_stride, const uint8_t* v,
    int32_t v_stride, int32_t color_matrix)
    : dst_bgra_(dst_bgra),
      width_(width),
      height_(height),
      y_(y),
      y_stride_(y_stride),
      u_(u),
      u_stride_(u_stride),
      v_(v),
      v_stride_(v_stride),
      color_matrix_(color_matrix) {}

parallelYUV420ToBGRA::~parallelYUV420ToBGRA() = default;

void parallelYUV420ToBGRA::operator()(const cv::Range& rows) const {
  ReportBand(rows);
  const int32_t c = ChromaRow(rows.start);
  const ptrdiff_t pitch = static_cast<ptrdiff_t>(width_) * kBgraPixelBytes;
  sliceYUV420ToBGRA(dst_bgra_ + rows.start * pitch, width_,
                    rows.end - rows.start,
                    y_ + RowOffset(rows.start, y_stride_), y_stride_,
                    u_ + RowOffset(c, u_stride_), u_stride_,
                    v_ + RowOffset(c, v_stride_), v_stride_, color_matrix_);
}

parallelBGRAToYUV420::parallelBGRAToYUV420(
    const uint8_t* src_bgra, int32_t width, int32_t height, uint8_t* y,
    int32_t y_stride, uint8_t* u, int32_t u_stride, uint8_t* v,
    int32_t v_stride, int32_t color_matrix)
    : src_bgra_(src_bgra),
      width_(width),
      height_(height),
      y_(y),
      y_stride_(y_stride),
      u_(u),
      u_stride_(u_stride),
      v_(v),
      v_stride_(v_stride),
      color_matrix_(color_matrix) {}

parallelBGRAToYUV420::~parallelBGRAToYUV420() = default;

void parallelBGRAToYUV420::operator()(const cv::Range& rows) const {
  ReportBand(rows);
  const int32_t c = ChromaRow(rows.start);
  const ptrdiff_t pitch = static_cast<ptrdiff_t>(width_) * kBgraPixelBytes;
  sliceBGRAToYUV420(y_ + RowOffset(rows.start, y_stride_), y_stride_,
                    u_ + RowOffset(c, u_stride_), u_stride_,
                    v_ + RowOffset(c, v_stride_), v_stride_,
                    src_bgra_ + rows.start * pitch, width_,
                    rows.end - rows.start, color_matrix_);
}

namespace testing {
void SetBandObserver(BandObserver observer) {
  g_band_observer.store(observer, std::memory_order_release);
}
}  // namespace testing

}  // namespace tintwell
