// The BMP writer takes a wide-character path; command-line paths are narrow.
#ifndef TINTWELL_TOOLS_WIDE_PATH_H_
#define TINTWELL_TOOLS_WIDE_PATH_H_

#include <string>

namespace tintwell_tools {

// Converts a command-line path to the wide form the library opens: from
// UTF-8 where file names are bytes (the library turns it back into the same
// UTF-8), from the active code page on Windows. False if it does not decode.
bool ToWidePath(const std::string& path, std::wstring* wide);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_WIDE_PATH_H_
