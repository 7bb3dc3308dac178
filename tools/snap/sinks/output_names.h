// What an output's name says it holds: the extensions that name a format,
// those the tool writes and the usual image, video and raw-frame kinds it
// does not, so that no file is written under a name that says another
// format.
#ifndef TINTWELL_TOOLS_SNAP_SINKS_OUTPUT_NAMES_H_
#define TINTWELL_TOOLS_SNAP_SINKS_OUTPUT_NAMES_H_

#include <string>

#include "sinks/frame_sink.h"

namespace tintwell_tools {

struct NamedFormat {
  const char* extension;    // ".bmp"
  const char* description;  // "a BMP image"
  bool written = false;     // the tool writes it, as `format`
  OutputFormat format = OutputFormat::kYuv420;
};

// The format the extension of `path`'s last component names (any letter
// case), or nullptr for none or one that names no format.
const NamedFormat* FormatNamedBy(const std::string& path);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_SINKS_OUTPUT_NAMES_H_
