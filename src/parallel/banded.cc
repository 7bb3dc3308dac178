#include "parallel/banded.h"

#include <algorithm>
#include <opencv2/core/utility.hpp>

#include "parallel/loop_bodies.h"
#include "yuv/bgra_to_yuv420.h"
#include "yuv/yuv420_to_bgra.h"

namespace tintwell {
namespace {

// At most four bands: 4 when the height is a multiple of 8, 2 when it is a
// multiple of 4, so that every band starts on an even row and spans an even
// number of rows; any other height is a single band. Bands thus never share
// a chroma row: the encoder's bands write disjoint chroma rows and the
// decoder's bands pair each row with the chroma row a whole-frame call
// would.
constexpr int kMostBands = 4;

double StripeCount(int32_t height) {
  if (height % 8 == 0) return kMostBands;
  if (height % 4 == 0) return 2;
  return 1;
}

// Where the library carries its own OpenCV core, its pool would start a
// worker per processor, and every call wakes them all, each spinning a
// while before it sleeps again (over a core burnt by a 60 fps stream on 15
// processors, against a fifth of one with four threads). No call has more
// than four bands, so the pool keeps that many threads at most: fewer where
// the processors or OPENCV_FOR_THREADS_NUM say so. A system OpenCV's pool
// is the host's and stays as the host sets it.
void SizeOwnPoolOnce() {
#if defined(TINTWELL_OWN_OPENCV)
  static const bool sized = [] {
    cv::setNumThreads(std::min(cv::getNumThreads(), kMostBands));
    return true;
  }();
  static_cast<void>(sized);
#endif
}

// Whether the encoder's plane rows are disjoint: each Y row receives
// width & ~1 bytes and each U and V row width / 2. A smaller stride (0 is
// accepted) makes rows share bytes; one call then writes them in row order,
// while bands would write them at the same time in no order.
bool PlaneRowsDisjoint(const PlanarImage<uint8_t>& dst) {
  const int32_t luma_bytes = dst.width & ~1;
  const int32_t chroma_bytes = dst.width / 2;
  return dst.stride[0] >= luma_bytes && dst.stride[1] >= chroma_bytes &&
         dst.stride[2] >= chroma_bytes;
}

// Runs `body` over the frame's rows in bands; false when the framework
// could not run them. No exception may reach the host: the caller then
// converts the frame in one call instead.
bool RanInBands(const cv::ParallelLoopBody& body, int32_t height) {
  try {
    SizeOwnPoolOnce();
    cv::parallel_for_(cv::Range(0, height), body, StripeCount(height));
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace

int32_t BandedBGRAToYUV420(PlanarImage<uint8_t> dst,
                           PackedImage<const uint8_t> src,
                           int32_t color_matrix) {
  if (PlaneRowsDisjoint(dst) &&
      RanInBands(parallelBGRAToYUV420(dst, src, color_matrix), src.height)) {
    return 1;
  }
  return sliceBGRAToYUV420(dst, src, color_matrix);
}

int32_t BandedYUV420ToBGRA(PackedImage<uint8_t> dst,
                           PlanarImage<const uint8_t> src,
                           int32_t color_matrix) {
  // A negative height asks for the rows bottom-up; the whole-frame call
  // does exactly that.
  if (dst.height > 0 &&
      RanInBands(parallelYUV420ToBGRA(dst, src, color_matrix), dst.height)) {
    return 1;
  }
  return sliceYUV420ToBGRA(dst, src, color_matrix);
}

}  // namespace tintwell
