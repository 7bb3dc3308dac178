// YUV420ToBGRA under hostile arguments, on the single-call and the banded
// path. Every pixel is decoded, odd sizes included, so the chroma planes
// hold exactly (width + 1) / 2 samples of (|height| + 1) / 2 rows; a
// negative height writes the rows bottom-up. Every pixel is compared with
// the formula of the selected coefficient set.
//
// Input: the layout of PlanarArgs, with a selector.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "harness.h"
#include "planar_call.h"
#include "support/reference.h"
#include "tintwell.h"

using namespace tintwell_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArgReader reader(data, size);
  const PlanarArgs a = PlanarArgs::Read(reader, /*has_selector=*/true);

  // A height of INT32_MIN has no magnitude to convert bottom-up.
  const bool runs = a.PlanesAcceptable() && a.PackedPresent() && a.width >= 1 &&
                    a.height != 0 &&
                    a.height != std::numeric_limits<int32_t>::min() &&
                    a.width <= std::numeric_limits<int32_t>::max() / 4;
  const int64_t cols = std::max(a.width, 0);
  const int64_t rows = a.height < 0 ? -int64_t{a.height} : a.height;
  const int64_t pitch = cols * 4;
  const int64_t chroma_cols = (cols + 1) / 2;
  const int64_t chroma_rows = (rows + 1) / 2;
  const RowSpans dst_rows{rows, pitch, pitch};
  const RowSpans plane_rows[3] = {
      {rows, std::max(a.strides[0], 0), cols},
      {chroma_rows, std::max(a.strides[1], 0), chroma_cols},
      {chroma_rows, std::max(a.strides[2], 0), chroma_cols}};

  ByteSource source(reader.rest(), reader.rest_size());
  PlanarBuffers b;
  if (!b.Allocate(a, dst_rows, plane_rows, runs, source)) return 0;

  const std::string description =
      DescribePlanarCall("YUV420ToBGRA", a, /*encoder=*/false, true);
  const char* call = description.c_str();
  TraceCall(call);
  UseLibyuvPath(a.path);
  const int32_t result = YUV420ToBGRA(
      b.packed_arg(), a.width, a.height, b.plane_arg(0), a.strides[0],
      b.plane_arg(1), a.strides[1], b.plane_arg(2), a.strides[2], a.selector);
  CheckResult(call, result, runs ? 1 : 0,
              {&b.plane(0), &b.plane(1), &b.plane(2)}, {&b.packed()});
  if (result == 0) return 0;

  const uint8_t* y = b.plane(0).data();
  const uint8_t* u = b.plane(1).data();
  const uint8_t* v = b.plane(2).data();
  for (int64_t r = 0; r < rows; ++r) {
    const int64_t out_row = a.height > 0 ? r : rows - 1 - r;
    for (int64_t c = 0; c < cols; ++c) {
      const auto want = tintwell::reference::DecodeBGRA(
          a.selector, y[r * a.strides[0] + c],
          u[(r / 2) * a.strides[1] + c / 2], v[(r / 2) * a.strides[2] + c / 2]);
      const uint8_t* got = b.packed().data() + out_row * pitch + c * 4;
      for (int k = 0; k < 4; ++k) {
        if (got[k] != want[k]) {
          Fail("%s: source pixel (%lld, %lld) byte %d is %d, expected %d", call,
               static_cast<long long>(c), static_cast<long long>(r), k, got[k],
               want[k]);
        }
      }
    }
  }
  return 0;
}
