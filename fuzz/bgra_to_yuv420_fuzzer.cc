// BGRAToYUV420 under hostile arguments, on the single-call and the banded
// path. The encoders work by 2x2 blocks over the even-sized top-left part of
// the frame, so every buffer holds exactly that part; each Y, U and V byte
// is compared with the formula of the selected encoder. Where a plane's rows
// share bytes (a stride below the row) the order of writes decides, and the
// planes are compared with one whole-frame call instead.
//
// Input: the layout of PlanarArgs, with a selector.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "harness.h"
#include "planar_call.h"
#include "support/band_converter_calls.h"
#include "support/reference.h"
#include "tintwell.h"
#include "yuv/bgra_to_yuv420.h"

using namespace tintwell_fuzz;

namespace {

void CheckByte(const char* call, const char* what, int64_t x, int64_t y,
               uint8_t got, uint8_t want) {
  if (got != want) {
    Fail("%s: %s (%lld, %lld) is %d, expected %d", call, what,
         static_cast<long long>(x), static_cast<long long>(y), got, want);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArgReader reader(data, size);
  const PlanarArgs a = PlanarArgs::Read(reader, /*has_selector=*/true);

  // The full-range BT.601 encoder takes any non-empty frame; the other three
  // need one whole block.
  const int32_t min_side = a.selector == TINTWELL_BT601_FULL ? 1 : 2;
  const bool runs = a.PlanesAcceptable() && a.PackedPresent() &&
                    a.width >= min_side && a.height >= min_side &&
                    a.width <= std::numeric_limits<int32_t>::max() / 4;
  const BlockRows part = BlockRowsOf(a, 4);
  const int64_t cols = part.cols, rows = part.rows, pitch = part.pitch;

  ByteSource source(reader.rest(), reader.rest_size());
  PlanarBuffers b;
  if (!b.Allocate(a, part.packed, part.planes, runs, source)) return 0;

  const std::string description =
      DescribePlanarCall("BGRAToYUV420", a, /*encoder=*/true, true);
  const char* call = description.c_str();
  TraceCall(call);
  UsePrimitivePath(a.path);
  const int32_t result =
      BGRAToYUV420(b.plane_arg(0), a.strides[0], b.plane_arg(1), a.strides[1],
                   b.plane_arg(2), a.strides[2], b.packed_arg(), a.width,
                   a.height, a.selector);
  CheckResult(call, result, runs ? 1 : 0, {&b.packed()},
              {&b.plane(0), &b.plane(1), &b.plane(2)});
  if (result == 0) return 0;

  const char* const names[3] = {"Y", "U", "V"};
  bool check[3];
  for (int p = 0; p < 3; ++p) {
    CheckOnlyRowsWritten(call, names[p], b.plane(p), part.planes[p]);
    check[p] = !part.planes[p].Overlapping();
  }
  if (!check[0] || !check[1] || !check[2]) {
    // Rows that share bytes keep what the last write left: the export (on
    // either path) must leave what one whole-frame call leaves.
    std::vector<uint8_t> single[3];
    for (int p = 0; p < 3; ++p) {
      single[p].resize(b.plane(p).size());
      for (int64_t i = 0; i < b.plane(p).size(); ++i) {
        single[p][i] = b.plane(p).before(i);
      }
    }
    tintwell::testing::CheckedSliceBGRAToYUV420(
        single[0].data(), a.strides[0], single[1].data(), a.strides[1],
        single[2].data(), a.strides[2], b.packed().data(), a.width, a.height,
        a.selector);
    for (int p = 0; p < 3; ++p) {
      if (!single[p].empty() && std::memcmp(single[p].data(), b.plane(p).data(),
                                            single[p].size()) != 0) {
        Fail("%s: %s plane differs from one whole-frame call", call, names[p]);
      }
    }
  }
  const uint8_t* src = b.packed().data();
  for (int64_t r = 0; r < rows; r += 2) {
    for (int64_t c = 0; c < cols; c += 2) {
      std::array<uint8_t, 3> block[4];
      for (int i = 0; i < 4; ++i) {
        const uint8_t* px = src + (r + i / 2) * pitch + (c + i % 2) * 4;
        block[i] = {px[0], px[1], px[2]};
      }
      const auto want = tintwell::reference::EncodeBlock(a.selector, block);
      for (int i = 0; i < 4 && check[0]; ++i) {
        const int64_t x = c + i % 2, row = r + i / 2;
        CheckByte(call, "Y of pixel", x, row,
                  b.plane(0).data()[row * a.strides[0] + x], want.y[i]);
      }
      const int64_t at = r / 2, bx = c / 2;
      if (check[1]) {
        CheckByte(call, "U of block", bx, at,
                  b.plane(1).data()[at * a.strides[1] + bx], want.u);
      }
      if (check[2]) {
        CheckByte(call, "V of block", bx, at,
                  b.plane(2).data()[at * a.strides[2] + bx], want.v);
      }
    }
  }
  return 0;
}
