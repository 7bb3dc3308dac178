// PNG through libpng, where the tool was built with it: snapshots written
// as 8-bit RGB, and images of any PNG kind read as BGRA frames.
#ifndef TINTWELL_TOOLS_SNAP_FORMATS_PNG_H_
#define TINTWELL_TOOLS_SNAP_FORMATS_PNG_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "formats/frame_layout.h"
#include "io/input_file.h"

namespace tintwell_tools {

// True when the tool was built with libpng.
bool PngSupported();
// "this tintwell-snap was built without PNG support".
extern const char kNoPngSupport[];

// Writes a BGRA frame (pitch width x 4) to `file` as an 8-bit RGB PNG;
// false on any error of libpng or of the file.
bool EncodePng(std::FILE* file, const uint8_t* bgra, FrameSize size);

// Reads one PNG image from an input at its first byte: palette, grey,
// 16-bit and interlaced images alike, as top-down BGRA, 8 bits a channel
// (alpha 255 where the image has none).
class PngReader {
 public:
  PngReader();
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Reads the headers from `input`, which must outlive the reader. False
  // with the reason for a file that is not a PNG image of at most
  // max_side x max_side pixels.
  bool ReadHeader(ByteInput& input, int max_side, std::string* error);
  FrameSize size() const;
  // Reads the pixels into `bgra`, which grows as the rows arrive (an
  // interlaced image needs its whole frame from the first pass on).
  bool ReadPixels(std::vector<uint8_t>* bgra, std::string* error);

  // libpng's state, known to png.cc alone.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_FORMATS_PNG_H_
