// Frame sizes, rates and the byte layouts of the frames the tool reads and
// writes.
#ifndef TINTWELL_TOOLS_SNAP_FORMATS_FRAME_LAYOUT_H_
#define TINTWELL_TOOLS_SNAP_FORMATS_FRAME_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace tintwell_tools {

// Largest accepted width or height: a 16384 x 16384 BGRA frame and its BMP
// file still fit the 32-bit sizes of the library's arguments and of BMP.
constexpr int kMaxSide = 16384;

struct FrameSize {
  int width = 0;
  int height = 0;
};
inline bool operator==(FrameSize a, FrameSize b) {
  return a.width == b.width && a.height == b.height;
}
inline bool operator!=(FrameSize a, FrameSize b) { return !(a == b); }

// Frames per second as a fraction, as y4m states it; 0:0 is unknown.
struct FrameRate {
  int32_t num = 25;
  int32_t den = 1;
  bool known() const { return num > 0 && den > 0; }
  double fps() const { return known() ? double(num) / den : 0; }
};

// The bytes of one raw planar 4:2:0 frame: a full Y plane, then U and V of
// ceil(width / 2) x ceil(height / 2) samples, no row padding.
struct PlanarLayout {
  int chroma_width = 0;
  int chroma_height = 0;
  size_t y_bytes = 0;
  size_t chroma_bytes = 0;
  size_t frame_bytes = 0;
};
PlanarLayout PlanarLayoutFor(FrameSize size);

size_t BgraFrameBytes(FrameSize size);
size_t BgrFrameBytes(FrameSize size);

// "1280x720".
std::string Dims(FrameSize size);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_FORMATS_FRAME_LAYOUT_H_
