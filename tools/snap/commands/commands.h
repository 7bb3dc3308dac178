// The tintwell-snap commands; each returns the process exit status.
#ifndef TINTWELL_TOOLS_SNAP_COMMANDS_COMMANDS_H_
#define TINTWELL_TOOLS_SNAP_COMMANDS_COMMANDS_H_

#include "command_line/options.h"

namespace tintwell_tools {

int RunDemo(const Options& options);
int RunDecode(const Options& options);
int RunEncode(const Options& options);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMANDS_COMMANDS_H_
