// The conversions between a source's frames and a sink's: raw 4:2:0 to
// BGRA for decode, BGRA to raw 4:2:0 for encode, through the library.
#ifndef TINTWELL_TOOLS_SNAP_PIPELINE_FRAME_CONVERT_H_
#define TINTWELL_TOOLS_SNAP_PIPELINE_FRAME_CONVERT_H_

#include <cstdint>
#include <vector>

#include "formats/frame_layout.h"

namespace tintwell_tools {

class FrameConverter {
 public:
  virtual ~FrameConverter() = default;
  // Converts one frame; `out` is sized on the first call (so only once a
  // frame has arrived) and reused after.
  virtual bool Convert(const std::vector<uint8_t>& in,
                       std::vector<uint8_t>* out) = 0;
};

// Raw 4:2:0 to BGRA (pitch width x 4).
class PlanarToBgra : public FrameConverter {
 public:
  PlanarToBgra(FrameSize size, int32_t selector);
  bool Convert(const std::vector<uint8_t>& in,
               std::vector<uint8_t>* out) override;

 private:
  FrameSize size_;
  PlanarLayout layout_;
  int32_t selector_;
};

// BGRA to raw 4:2:0. The encoder converts whole 2x2 blocks only, so the
// rows of an odd-sized frame are encoded in bands copied with the last
// column or row repeated, and the planes are cropped back: every byte of
// the output frame is written, and no copy of the whole frame is made.
class BgraToPlanar : public FrameConverter {
 public:
  BgraToPlanar(FrameSize size, int32_t selector);
  bool Convert(const std::vector<uint8_t>& in,
               std::vector<uint8_t>* out) override;

 private:
  bool EncodeBand(const uint8_t* bgra, int first_row, int rows, uint8_t* out);

  FrameSize size_;
  PlanarLayout layout_;
  int32_t selector_;
  int even_width_;
  int band_rows_;
  std::vector<uint8_t> band_bgra_;
  std::vector<uint8_t> band_planes_;
};

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_PIPELINE_FRAME_CONVERT_H_
