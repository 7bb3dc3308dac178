/*
 * Turns a frame's width and height into byte counts for planar 4:2:0, BGRA and BGR frames, and
 * into a printable size.
 */
#include "formats/frame_layout.h"

namespace tintwell_tools {

// An odd side rounds its chroma up: 5x3 gives 3x2 chroma planes and 15 + 2 * 6 = 27 bytes.
PlanarLayout PlanarLayoutFor(FrameSize size) {
  PlanarLayout layout;
  layout.chroma_width = (size.width + 1) / 2;
  layout.chroma_height = (size.height + 1) / 2;
  layout.y_bytes = static_cast<size_t>(size.width) * size.height;
  layout.chroma_bytes =
      static_cast<size_t>(layout.chroma_width) * layout.chroma_height;
  layout.frame_bytes = layout.y_bytes + 2 * layout.chroma_bytes;
  return layout;
}

size_t BgraFrameBytes(FrameSize size) {
  return static_cast<size_t>(size.width) * size.height * 4;
}

size_t BgrFrameBytes(FrameSize size) {
  return static_cast<size_t>(size.width) * size.height * 3;
}

std::string Dims(FrameSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace tintwell_tools
