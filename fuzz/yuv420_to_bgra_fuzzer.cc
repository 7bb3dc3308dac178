// YUV420ToBGRA under hostile arguments, on the single-call and the banded
// path. Every pixel is decoded, odd sizes included, so the chroma planes
// hold exactly (width + 1) / 2 samples of (|height| + 1) / 2 rows; a
// negative height writes the rows bottom-up. Every pixel is compared with
// the formula of the selected coefficient set.
//
// Input: width, height (3 bytes each), Y, U, V strides (2 bytes each),
// selector (1), null choice (destination, Y, U, V), buffer placement bits,
// then pixel bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "harness.h"
#include "support/reference.h"
#include "tintwell.h"

using namespace tintwell_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArgReader args(data, size);
  const int32_t width = args.Dimension(kLargeWidth);
  int32_t height = args.Dimension(kLargeHeight);
  LimitArea(width, &height);
  const int64_t chroma_width = width > 0 ? (int64_t{width} + 1) / 2 : 0;
  const int32_t y_stride = args.Stride(width);
  const int32_t u_stride = args.Stride(chroma_width);
  const int32_t v_stride = args.Stride(chroma_width);
  const int32_t selector = args.Selector();
  const int null_index = args.NullChoice(4);
  const uint8_t placement = args.Byte();

  // A height of INT32_MIN has no magnitude to convert bottom-up.
  const bool runs = null_index < 0 && y_stride >= 0 && u_stride >= 0 &&
                    v_stride >= 0 && width >= 1 && height != 0 &&
                    height != std::numeric_limits<int32_t>::min() &&
                    width <= std::numeric_limits<int32_t>::max() / 4;
  const int64_t cols = std::max(width, 0);
  const int64_t rows = height < 0 ? -int64_t{height} : height;
  const int64_t pitch = cols * 4;
  const RowSpans dst_rows{rows, pitch, pitch};
  const int64_t chroma_rows = (rows + 1) / 2;
  const RowSpans plane_rows[3] = {
      {rows, std::max(y_stride, 0), cols},
      {chroma_rows, std::max(u_stride, 0), chroma_width},
      {chroma_rows, std::max(v_stride, 0), chroma_width}};

  const int64_t dst_bytes = BufferBytes(dst_rows, runs);
  int64_t plane_bytes[3];
  for (int p = 0; p < 3; ++p) plane_bytes[p] = BufferBytes(plane_rows[p], runs);
  if (dst_bytes < 0 || plane_bytes[0] < 0 || plane_bytes[1] < 0 ||
      plane_bytes[2] < 0) {
    return 0;
  }

  ByteSource source(args.rest(), args.rest_size());
  ExactBuffer dst(dst_bytes, PlacementFrom(placement, 0));
  ExactBuffer y(plane_bytes[0], PlacementFrom(placement, 1));
  ExactBuffer u(plane_bytes[1], PlacementFrom(placement, 2));
  ExactBuffer v(plane_bytes[2], PlacementFrom(placement, 3));
  for (ExactBuffer* b : {&y, &u, &v, &dst}) b->Fill(source);

  char call[220];
  std::snprintf(call, sizeof(call),
                "YUV420ToBGRA(dst%s, %d, %d, y%s, %d, u%s, %d, v%s, %d, %d)",
                null_index == 0 ? "=null" : "", width, height,
                null_index == 1 ? "=null" : "", y_stride,
                null_index == 2 ? "=null" : "", u_stride,
                null_index == 3 ? "=null" : "", v_stride, selector);
  TraceCall(call);
  const int32_t result = YUV420ToBGRA(
      null_index == 0 ? nullptr : dst.data(), width, height,
      null_index == 1 ? nullptr : y.data(), y_stride,
      null_index == 2 ? nullptr : u.data(), u_stride,
      null_index == 3 ? nullptr : v.data(), v_stride, selector);

  if (result != (runs ? 1 : 0)) {
    Fail("%s returned %d, expected %d", call, result, runs ? 1 : 0);
  }
  CheckInputsUnchanged(call, {&y, &u, &v});
  CheckUntouchedOnFailure(call, result, {&dst});
  if (result == 0) return 0;

  for (int64_t r = 0; r < rows; ++r) {
    const int64_t out_row = height > 0 ? r : rows - 1 - r;
    for (int64_t c = 0; c < cols; ++c) {
      const auto want = tintwell::reference::DecodeBGRA(
          selector, y.data()[r * y_stride + c],
          u.data()[(r / 2) * u_stride + c / 2],
          v.data()[(r / 2) * v_stride + c / 2]);
      const uint8_t* got = dst.data() + out_row * pitch + c * 4;
      for (int k = 0; k < 4; ++k) {
        if (got[k] != want[k]) {
          Fail("%s: source pixel (%lld, %lld) byte %d is %d, expected %d",
               call, static_cast<long long>(c), static_cast<long long>(r), k,
               got[k], want[k]);
        }
      }
    }
  }
  return 0;
}
