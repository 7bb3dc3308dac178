// YUV420ToBGR under hostile arguments. The decoder works on the even-sized
// top-left part of the frame, so each buffer holds exactly the rows and
// columns of that part; every decoded pixel is compared with the formula.
//
// Input: width, height (3 bytes each), Y, U, V strides (2 bytes each), null
// choice (destination, Y, U, V), buffer placement bits, then pixel bytes.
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
  const int null_index = args.NullChoice(4);
  const uint8_t placement = args.Byte();

  const bool runs = null_index < 0 && y_stride >= 0 && u_stride >= 0 &&
                    v_stride >= 0 && width >= 1 && height >= 1 &&
                    width <= std::numeric_limits<int32_t>::max() / 3;
  const int64_t cols = width > 0 ? width & ~1 : 0;
  const int64_t rows = height > 0 ? height & ~1 : 0;
  const int64_t pitch = width > 0 ? int64_t{width} * 3 : 0;
  const RowSpans dst_rows{rows, pitch, cols * 3};
  const RowSpans plane_rows[3] = {{rows, std::max(y_stride, 0), cols},
                                  {rows / 2, std::max(u_stride, 0), cols / 2},
                                  {rows / 2, std::max(v_stride, 0), cols / 2}};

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

  char call[200];
  std::snprintf(call, sizeof(call),
                "YUV420ToBGR(dst%s, %d, %d, y%s, %d, u%s, %d, v%s, %d)",
                null_index == 0 ? "=null" : "", width, height,
                null_index == 1 ? "=null" : "", y_stride,
                null_index == 2 ? "=null" : "", u_stride,
                null_index == 3 ? "=null" : "", v_stride);
  TraceCall(call);
  const int32_t result = YUV420ToBGR(
      null_index == 0 ? nullptr : dst.data(), width, height,
      null_index == 1 ? nullptr : y.data(), y_stride,
      null_index == 2 ? nullptr : u.data(), u_stride,
      null_index == 3 ? nullptr : v.data(), v_stride);

  if (result != (runs ? 1 : 0)) {
    Fail("%s returned %d, expected %d", call, result, runs ? 1 : 0);
  }
  CheckInputsUnchanged(call, {&y, &u, &v});
  CheckUntouchedOnFailure(call, result, {&dst});
  if (result == 0) return 0;

  CheckOnlyRowsWritten(call, "destination", dst, dst_rows);
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      const int64_t chroma = (r / 2) * u_stride + c / 2;
      const auto want = tintwell::reference::DecodeBT601(
          y.data()[r * y_stride + c], u.data()[chroma],
          v.data()[(r / 2) * v_stride + c / 2]);
      const uint8_t* got = dst.data() + r * pitch + c * 3;
      for (int k = 0; k < 3; ++k) {
        if (got[k] != want[k]) {
          Fail("%s: pixel (%lld, %lld) byte %d is %d, expected %d", call,
               static_cast<long long>(c), static_cast<long long>(r), k,
               got[k], want[k]);
        }
      }
    }
  }
  return 0;
}
