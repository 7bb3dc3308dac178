// The values options take: counts, frame sizes and frame rates.
#ifndef TINTWELL_TOOLS_SNAP_COMMAND_LINE_VALUES_H_
#define TINTWELL_TOOLS_SNAP_COMMAND_LINE_VALUES_H_

#include <cstdint>
#include <string>

#include "formats/frame_layout.h"

namespace tintwell_tools {

// True when `text` is `lower` in any letter case.
bool MatchesIgnoringCase(const std::string& text, const char* lower);

// A whole decimal number in [min, max] and nothing else: no sign, no
// space.
bool ParseNumber(const std::string& text, int64_t min, int64_t max,
                 int64_t* value);

// ffmpeg's names for frame sizes (hd720, vga, 4k, ...).
struct SizeName {
  const char* name;
  FrameSize size;
};
extern const SizeName kSizeNames[];
extern const size_t kSizeNameCount;

// Parses "WxH" (for example 1280x720, or 1280X720) or one of kSizeNames in
// any letter case; false unless both sides are in 1..kMaxSide.
bool ParseFrameSize(const std::string& text, FrameSize* size);

// Parses "N", "N:D", "N/D" (N and D in 1..INT32_MAX) or a decimal such as
// 29.97 (the NTSC rates 23.976, 29.97, 59.94 ... as N*1000:1001).
bool ParseFrameRate(const std::string& text, FrameRate* rate);

// Largest time -ss takes, in seconds: about 31 years of video.
constexpr int64_t kMaxStartSeconds = 999999999;

// Parses a time as ffmpeg's -ss takes it: seconds ("90", "2.5") or
// [HH:]MM:SS with an optional fraction ("1:30.5"), to the microsecond
// (six decimals at most).
bool ParseTime(const std::string& text, int64_t* microseconds);

// The first frame at or after the time: ceil(time x rate), exactly.
int64_t FirstFrameAt(int64_t microseconds, FrameRate rate);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMAND_LINE_VALUES_H_
