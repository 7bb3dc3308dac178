/*
 * Runs one band of a frame conversion: the band is reported to the observer, cut out of both
 * images, then passed to the slice converter on the same thread.
 */
#include "parallel/loop_bodies.h"

#include <atomic>

#include "yuv/bgra_to_yuv420.h"
#include "yuv/yuv420_to_bgra.h"

namespace tintwell {
namespace {

// Atomic because bands on several threads may read it while another thread replaces it.
std::atomic<testing::BandObserver> g_band_observer{nullptr};

void ReportBand(const cv::Range& rows) {
  // Loaded once, so the pointer tested is the pointer called.
  const testing::BandObserver observer =
      g_band_observer.load(std::memory_order_acquire);
  if (observer != nullptr) observer(rows.start, rows.end);
}

}  // namespace

parallelYUV420ToBGRA::~parallelYUV420ToBGRA() = default;

void parallelYUV420ToBGRA::operator()(const cv::Range& rows) const {
  ReportBand(rows);
  const Band band = BandAt(rows);
  sliceYUV420ToBGRA(band.dst, band.src, color_matrix_);
}

parallelBGRAToYUV420::~parallelBGRAToYUV420() = default;

void parallelBGRAToYUV420::operator()(const cv::Range& rows) const {
  ReportBand(rows);
  const Band band = BandAt(rows);
  sliceBGRAToYUV420(band.dst, band.src, color_matrix_);
}

namespace testing {
void SetBandObserver(BandObserver observer) {
  g_band_observer.store(observer, std::memory_order_release);
}
}  // namespace testing

}  // namespace tintwell
