// BGRAToYUV420 under hostile arguments, on the single-call and the banded
// path. The encoders work by 2x2 blocks over the even-sized top-left part of
// the frame, so every buffer holds exactly that part; each Y, U and V byte
// is compared with the formula of the selected encoder unless the plane's
// rows overlap (a stride below the row), where the order of writes decides.
//
// Input: width, height (3 bytes each), Y, U, V strides (2 bytes each),
// selector (1), null choice (source, Y, U, V), buffer placement bits, then
// pixel bytes.
#include <algorithm>
#include <array>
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

  // The full-range BT.601 encoder takes any non-empty frame; the other three
  // need one whole block.
  const int32_t min_side = selector == TINTWELL_BT601_FULL ? 1 : 2;
  const bool runs = null_index < 0 && y_stride >= 0 && u_stride >= 0 &&
                    v_stride >= 0 && width >= min_side &&
                    height >= min_side &&
                    width <= std::numeric_limits<int32_t>::max() / 4;
  const int64_t cols = width > 0 ? width & ~1 : 0;
  const int64_t rows = height > 0 ? height & ~1 : 0;
  const int64_t pitch = width > 0 ? int64_t{width} * 4 : 0;
  const RowSpans src_rows{rows, pitch, cols * 4};
  const RowSpans plane_rows[3] = {{rows, std::max(y_stride, 0), cols},
                                  {rows / 2, std::max(u_stride, 0), cols / 2},
                                  {rows / 2, std::max(v_stride, 0), cols / 2}};

  const int64_t src_bytes = BufferBytes(src_rows, runs);
  int64_t plane_bytes[3];
  for (int p = 0; p < 3; ++p) plane_bytes[p] = BufferBytes(plane_rows[p], runs);
  if (src_bytes < 0 || plane_bytes[0] < 0 || plane_bytes[1] < 0 ||
      plane_bytes[2] < 0) {
    return 0;
  }

  ByteSource source(args.rest(), args.rest_size());
  ExactBuffer src(src_bytes, PlacementFrom(placement, 0));
  ExactBuffer y(plane_bytes[0], PlacementFrom(placement, 1));
  ExactBuffer u(plane_bytes[1], PlacementFrom(placement, 2));
  ExactBuffer v(plane_bytes[2], PlacementFrom(placement, 3));
  for (ExactBuffer* b : {&src, &y, &u, &v}) b->Fill(source);

  char call[220];
  std::snprintf(call, sizeof(call),
                "BGRAToYUV420(y%s, %d, u%s, %d, v%s, %d, src%s, %d, %d, %d)",
                null_index == 1 ? "=null" : "", y_stride,
                null_index == 2 ? "=null" : "", u_stride,
                null_index == 3 ? "=null" : "", v_stride,
                null_index == 0 ? "=null" : "", width, height, selector);
  TraceCall(call);
  const int32_t result = BGRAToYUV420(
      null_index == 1 ? nullptr : y.data(), y_stride,
      null_index == 2 ? nullptr : u.data(), u_stride,
      null_index == 3 ? nullptr : v.data(), v_stride,
      null_index == 0 ? nullptr : src.data(), width, height, selector);

  if (result != (runs ? 1 : 0)) {
    Fail("%s returned %d, expected %d", call, result, runs ? 1 : 0);
  }
  CheckInputsUnchanged(call, {&src});
  CheckUntouchedOnFailure(call, result, {&y, &u, &v});
  if (result == 0) return 0;

  const char* const names[3] = {"Y", "U", "V"};
  const ExactBuffer* const planes[3] = {&y, &u, &v};
  for (int p = 0; p < 3; ++p) {
    CheckOnlyRowsWritten(call, names[p], *planes[p], plane_rows[p]);
  }
  const bool check_y = !plane_rows[0].Overlapping();
  const bool check_u = !plane_rows[1].Overlapping();
  const bool check_v = !plane_rows[2].Overlapping();
  for (int64_t r = 0; r < rows; r += 2) {
    for (int64_t c = 0; c < cols; c += 2) {
      std::array<uint8_t, 3> block[4];
      for (int i = 0; i < 4; ++i) {
        const uint8_t* px = src.data() + (r + i / 2) * pitch + (c + i % 2) * 4;
        block[i] = {px[0], px[1], px[2]};
      }
      const auto want = tintwell::reference::EncodeBlock(selector, block);
      for (int i = 0; i < 4 && check_y; ++i) {
        const uint8_t got = y.data()[(r + i / 2) * y_stride + c + i % 2];
        if (got != want.y[i]) {
          Fail("%s: Y of pixel (%lld, %lld) is %d, expected %d", call,
               static_cast<long long>(c + i % 2),
               static_cast<long long>(r + i / 2), got, want.y[i]);
        }
      }
      const int64_t chroma_u = (r / 2) * u_stride + c / 2;
      const int64_t chroma_v = (r / 2) * v_stride + c / 2;
      if (check_u && u.data()[chroma_u] != want.u) {
        Fail("%s: U of block (%lld, %lld) is %d, expected %d", call,
             static_cast<long long>(c / 2), static_cast<long long>(r / 2),
             u.data()[chroma_u], want.u);
      }
      if (check_v && v.data()[chroma_v] != want.v) {
        Fail("%s: V of block (%lld, %lld) is %d, expected %d", call,
             static_cast<long long>(c / 2), static_cast<long long>(r / 2),
             v.data()[chroma_v], want.v);
      }
    }
  }
  return 0;
}
