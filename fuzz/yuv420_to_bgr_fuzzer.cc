// YUV420ToBGR under hostile arguments. The decoder works on the even-sized
// top-left part of the frame, so each buffer holds exactly the rows and
// columns of that part; every decoded pixel is compared with the formula.
//
// Input: the layout of PlanarArgs, without a selector.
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
  const PlanarArgs a = PlanarArgs::Read(reader, /*has_selector=*/false);

  const bool runs = a.PlanesAcceptable() && a.PackedPresent() && a.width >= 1 &&
                    a.height >= 1 &&
                    a.width <= std::numeric_limits<int32_t>::max() / 3;
  const BlockRows part = BlockRowsOf(a, 3);
  const int64_t cols = part.cols, rows = part.rows, pitch = part.pitch;

  ByteSource source(reader.rest(), reader.rest_size());
  PlanarBuffers b;
  if (!b.Allocate(a, part.packed, part.planes, runs, source)) return 0;

  const std::string description =
      DescribePlanarCall("YUV420ToBGR", a, /*encoder=*/false, false);
  const char* call = description.c_str();
  TraceCall(call);
  UsePrimitivePath(a.path);
  const int32_t result = YUV420ToBGR(
      b.packed_arg(), a.width, a.height, b.plane_arg(0), a.strides[0],
      b.plane_arg(1), a.strides[1], b.plane_arg(2), a.strides[2]);
  CheckResult(call, result, runs ? 1 : 0,
              {&b.plane(0), &b.plane(1), &b.plane(2)}, {&b.packed()});
  if (result == 0) return 0;

  CheckOnlyRowsWritten(call, "destination", b.packed(), part.packed);
  const uint8_t* y = b.plane(0).data();
  const uint8_t* u = b.plane(1).data();
  const uint8_t* v = b.plane(2).data();
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      const auto want = tintwell::reference::DecodeBT601(
          y[r * a.strides[0] + c], u[(r / 2) * a.strides[1] + c / 2],
          v[(r / 2) * a.strides[2] + c / 2]);
      const uint8_t* got = b.packed().data() + r * pitch + c * 3;
      for (int k = 0; k < 3; ++k) {
        if (got[k] != want[k]) {
          Fail("%s: pixel (%lld, %lld) byte %d is %d, expected %d", call,
               static_cast<long long>(c), static_cast<long long>(r), k, got[k],
               want[k]);
        }
      }
    }
  }
  return 0;
}
