// The frames a command converts: from --start, or from -ss by the frame
// rate the command knows, and at most --frames of them.
#ifndef TINTWELL_TOOLS_SNAP_COMMANDS_FRAME_SELECTION_H_
#define TINTWELL_TOOLS_SNAP_COMMANDS_FRAME_SELECTION_H_

#include <string>

#include "command_line/options.h"
#include "pipeline/frame_loop.h"

namespace tintwell_tools {

// `rate` is the input's or output's frame rate (not known() when there is
// none); `no_rate` ends the message when -ss needs one: why there is none
// and what to give instead. False with a usage error's message.
bool SelectFrames(const Options& options, FrameRate rate,
                  const std::string& no_rate, FrameSelection* selection,
                  std::string* error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMANDS_FRAME_SELECTION_H_
