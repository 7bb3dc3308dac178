// The values options take: counts, frame sizes and frame rates.
#ifndef TINTWELL_TOOLS_SNAP_COMMAND_LINE_VALUES_H_
#define TINTWELL_TOOLS_SNAP_COMMAND_LINE_VALUES_H_

#include <cstdint>
#include <string>

#include "formats/frame_layout.h"

namespace tintwell_tools {

// A whole decimal number in [min, max] and nothing else: no sign, no
// space.
bool ParseNumber(const std::string& text, int64_t min, int64_t max,
                 int64_t* value);

// Parses "WxH" (for example 1280x720); false unless both sides are in
// 1..kMaxSide.
bool ParseFrameSize(const std::string& text, FrameSize* size);

// Parses "N", "N:D", "N/D" (N and D in 1..INT32_MAX) or a decimal such as
// 29.97 (the NTSC rates 23.976, 29.97, 59.94 ... as N*1000:1001).
bool ParseFrameRate(const std::string& text, FrameRate* rate);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMAND_LINE_VALUES_H_
