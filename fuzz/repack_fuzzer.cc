// BGRToBGRA and BGRAToBGR under hostile sizes. Both copy the top-left
// overlap of two packed images with contiguous rows, so each buffer holds
// exactly the overlap's rows up to its last pixel. Every copied pixel is
// compared with the source, widened pixels must have alpha 255, and bytes
// beyond the overlap's columns must keep their value.
//
// Input: direction (bit 0) and processor level (the other bits) in one byte,
// destination width and height, source width and height (3 bytes each), null
// choice (destination, source), buffer placement bits, then pixel bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "harness.h"
#include "planar_call.h"
#include "tintwell.h"

using namespace tintwell_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArgReader args(data, size);
  const uint8_t direction_and_level = args.Byte();
  const bool widen = (direction_and_level & 1) == 0;
  UsePrimitivePath(static_cast<uint8_t>(direction_and_level >> 1));
  const int32_t dst_width = args.Dimension(kLargeWidth);
  int32_t dst_height = args.Dimension(kLargeHeight);
  const int32_t src_width = args.Dimension(kLargeWidth);
  int32_t src_height = args.Dimension(kLargeHeight);
  LimitArea(dst_width, &dst_height);
  LimitArea(src_width, &src_height);
  const int null_index = args.NullChoice(2);
  const uint8_t placement = args.Byte();

  const int64_t dst_pixel = widen ? 4 : 3;
  const int64_t src_pixel = widen ? 3 : 4;
  const int64_t rows = std::min(dst_height, src_height);
  const int64_t cols = std::min(dst_width, src_width);
  const bool copies = rows > 0 && cols > 0;
  const int64_t dst_pitch = copies ? dst_width * dst_pixel : 0;
  const int64_t src_pitch = copies ? src_width * src_pixel : 0;
  // An empty overlap needs no buffers; otherwise both must be present. A
  // pitch beyond 32 bits may be refused (nothing written) or copied.
  const bool runs = !copies || null_index < 0;
  const int64_t kPitchLimit = std::numeric_limits<int32_t>::max();
  const bool may_refuse =
      copies && (dst_pitch > kPitchLimit || src_pitch > kPitchLimit);
  const RowSpans dst_rows{copies ? rows : 0, dst_pitch, cols * dst_pixel};
  const RowSpans src_rows{copies ? rows : 0, src_pitch, cols * src_pixel};

  const int64_t dst_bytes = BufferBytes(dst_rows, runs);
  const int64_t src_bytes = BufferBytes(src_rows, runs);
  if (dst_bytes < 0 || src_bytes < 0) return 0;

  ByteSource source(args.rest(), args.rest_size());
  ExactBuffer dst(dst_bytes, PlacementFrom(placement, 0));
  ExactBuffer src(src_bytes, PlacementFrom(placement, 1));
  src.Fill(source);
  dst.Fill(source);

  char call[160];
  std::snprintf(call, sizeof(call), "%s(dst%s, %d, %d, src%s, %d, %d)",
                widen ? "BGRToBGRA" : "BGRAToBGR",
                null_index == 0 ? "=null" : "", dst_width, dst_height,
                null_index == 1 ? "=null" : "", src_width, src_height);
  TraceCall(call);
  uint8_t* const dst_arg = null_index == 0 ? nullptr : dst.data();
  const uint8_t* const src_arg = null_index == 1 ? nullptr : src.data();
  const int32_t result = widen ? BGRToBGRA(dst_arg, dst_width, dst_height,
                                           src_arg, src_width, src_height)
                               : BGRAToBGR(dst_arg, dst_width, dst_height,
                                           src_arg, src_width, src_height);

  const bool result_ok =
      result == (runs ? 1 : 0) || (may_refuse && result == 0);
  if (!result_ok) {
    Fail("%s returned %d, expected %d", call, result, runs ? 1 : 0);
  }
  CheckInputsUnchanged(call, {&src});
  CheckUntouchedOnFailure(call, result, {&dst});
  if (result == 0 || !copies) {
    if (!dst.Unchanged()) Fail("%s wrote outside an empty overlap", call);
    return 0;
  }

  CheckOnlyRowsWritten(call, "destination", dst, dst_rows);
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      const uint8_t* got = dst.data() + r * dst_pitch + c * dst_pixel;
      const uint8_t* from = src.data() + r * src_pitch + c * src_pixel;
      for (int k = 0; k < 3; ++k) {
        if (got[k] != from[k]) {
          Fail("%s: pixel (%lld, %lld) byte %d is %d, source has %d", call,
               static_cast<long long>(c), static_cast<long long>(r), k, got[k],
               from[k]);
        }
      }
      if (widen && got[3] != 255) {
        Fail("%s: pixel (%lld, %lld) alpha is %d", call,
             static_cast<long long>(c), static_cast<long long>(r), got[3]);
      }
    }
  }
  return 0;
}
