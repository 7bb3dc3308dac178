// YUV4MPEG2 ("y4m"), the stream raw-video tools exchange through pipes: a
// header line "YUV4MPEG2 W.. H.. F..:.. ..." and then frames, each a line
// "FRAME" followed by the planes of one raw frame. Only 8-bit 4:2:0 is read
// and written here; interlaced frames are read as the woven frames they
// are stored as.
#ifndef TINTWELL_TOOLS_SNAP_FORMATS_Y4M_H_
#define TINTWELL_TOOLS_SNAP_FORMATS_Y4M_H_

#include <cstdint>
#include <string>

#include "formats/frame_layout.h"

namespace tintwell_tools {

// The stream header starts with these 10 bytes.
constexpr char kY4mMagic[] = "YUV4MPEG2 ";
constexpr size_t kY4mMagicBytes = sizeof kY4mMagic - 1;
// Longest header or FRAME line read, its line feed not counted; real ones
// are well under 100 bytes.
constexpr size_t kMaxY4mLine = 1024;

// XCOLORRANGE: absent, LIMITED, FULL, or a value the tool does not read.
enum class Y4mRange { kUnstated, kLimited, kFull, kUnknown };

struct Y4mHeader {
  FrameSize size;
  FrameRate rate{0, 0};            // F0:0 or no F tag: unknown
  std::string chroma = "420jpeg";  // the C tag, or its default
  Y4mRange range = Y4mRange::kUnstated;
  std::string range_tag;  // the XCOLORRANGE tag as found, or ""
  // The value of the colour matrix tag encode writes (XCOLORMATRIX=bt709),
  // as found, or "".
  std::string matrix;
  // "" for progressive frames, else how the fields are stored.
  std::string interlacing;
};

// Parses the header line after the magic, without the line feed. Refuses,
// naming what it found, whatever is not 8-bit 4:2:0.
bool ParseY4mHeader(const std::string& parameters, Y4mHeader* header,
                    std::string* error);

// True for a frame header line without its line feed: "FRAME", optionally
// followed by parameters.
bool IsY4mFrameLine(const std::string& line);

// Longest header line written, line feed included: ffmpeg refuses longer
// ones.
constexpr size_t kMaxY4mHeaderWritten = 96;

// The header line written for frames of `size` (with its line feed), at
// most kMaxY4mHeaderWritten bytes: optional tags that do not fit are left
// out, XYSCSS first, then A1:1, then XCOLORRANGE=LIMITED. Chroma is
// C420jpeg: the encoder takes each chroma sample from the middle of its 2x2
// block. `matrix` is the colour matrix's family name (bt709, bt601).
std::string Y4mHeaderLine(FrameSize size, FrameRate rate, bool full_range,
                          const char* matrix);
constexpr char kY4mFrameLine[] = "FRAME\n";

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_FORMATS_Y4M_H_
