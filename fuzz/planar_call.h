// The arguments and buffers shared by the targets of the three 4:2:0
// exports: one packed image and the Y, U, V planes with their strides.
#ifndef TINTWELL_FUZZ_PLANAR_CALL_H_
#define TINTWELL_FUZZ_PLANAR_CALL_H_

#include <cstdint>
#include <memory>
#include <string>

#include "harness.h"

namespace tintwell_fuzz {

// Input layout: width, height (3 bytes each), Y, U, V strides (2 bytes
// each), selector (1, only for exports that take one), null choice (1:
// packed image, Y, U, V), buffer placement bits (1), processor path (1),
// then pixel bytes.
struct PlanarArgs {
  int32_t width = 0;
  int32_t height = 0;
  int32_t strides[3] = {0, 0, 0};
  int32_t selector = 0;
  int null_index = -1;  // 0 packed image, 1 + p plane p, -1 none
  uint8_t placement = 0;
  uint8_t path = 0;  // processor path, see UsePrimitivePath / UseLibyuvPath

  static PlanarArgs Read(ArgReader& args, bool has_selector);

  // The export's own checks: Y, U, V present and no negative stride.
  bool PlanesAcceptable() const;
  bool PackedPresent() const { return null_index != 0; }
};

// Forces the processor level chosen by `choice` (any level; baseline where
// it cannot run here) for the primitives and the repacking alike, after the
// once-only initialization, so the run is the same whatever ran before.
void UsePrimitivePath(uint8_t choice);
// Restricts libyuv to its C, SSSE3 or AVX2 rows, as `choice` says.
void UseLibyuvPath(uint8_t choice);

// What a block-wise converter (the BGR decoder, the encoders) touches: the
// even-sized top-left part of the frame in the packed image (pitch width *
// bytes_per_pixel) and one chroma sample per whole 2x2 block.
struct BlockRows {
  int64_t cols;   // even pixel columns converted
  int64_t rows;   // even rows converted
  int64_t pitch;  // bytes per packed row
  RowSpans packed;
  RowSpans planes[3];
};
BlockRows BlockRowsOf(const PlanarArgs& args, int bytes_per_pixel);

// The packed image and the three planes, each exactly as large as the call
// may touch, filled with the fuzzer's bytes.
class PlanarBuffers {
 public:
  // False when a buffer is too large for a call that runs: skip the input.
  bool Allocate(const PlanarArgs& args, const RowSpans& packed,
                const RowSpans planes[3], bool runs, ByteSource& source);

  ExactBuffer& packed() const { return *packed_; }
  ExactBuffer& plane(int p) const { return *planes_[p]; }
  // What the call receives: the buffer, or null where the fuzzer chose.
  uint8_t* packed_arg() const;
  uint8_t* plane_arg(int p) const;

 private:
  int null_index_ = -1;
  std::unique_ptr<ExactBuffer> packed_;
  std::unique_ptr<ExactBuffer> planes_[3];
};

// "Name(dst, w, h, y, ys, u, us, v, vs[, selector])" for decoders, or
// "Name(y, ys, u, us, v, vs, src, w, h, selector)" for the encoder, with
// "=null" after the pointer passed as null, and the processor path.
std::string DescribePlanarCall(const char* name, const PlanarArgs& args,
                               bool encoder, bool has_selector);

}  // namespace tintwell_fuzz

#endif  // TINTWELL_FUZZ_PLANAR_CALL_H_
