// tintwell-snap --help: the commands, then every option of the option
// table with the commands it applies to.
#ifndef TINTWELL_TOOLS_SNAP_COMMAND_LINE_USAGE_H_
#define TINTWELL_TOOLS_SNAP_COMMAND_LINE_USAGE_H_

#include <cstddef>
#include <string>

namespace tintwell_tools {

void PrintUsage();

// `text` wrapped at spaces into lines that start `column` columns in (the
// first one where the caller has filled the columns before it, the others
// after as many spaces) and end by column `width`; a longer word stands
// on a line of its own.
std::string WrapText(const std::string& text, size_t column, size_t width);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMAND_LINE_USAGE_H_
