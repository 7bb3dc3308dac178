// Command line of tintwell-snap: the command, its options and inputs, as
// the option table (option_table.h) reads them.
#ifndef TINTWELL_TOOLS_SNAP_COMMAND_LINE_OPTIONS_H_
#define TINTWELL_TOOLS_SNAP_COMMAND_LINE_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/matrix_names.h"
#include "formats/frame_layout.h"

namespace tintwell_tools {

enum class Command { kDemo, kDecode, kEncode, kHelp, kVersion };

// Largest --start-number: every snapshot number stays far from overflow.
constexpr int64_t kMaxStartNumber = INT32_MAX;

struct Options {
  Command command = Command::kDemo;
  bool has_size = false;
  FrameSize size;
  const MatrixName* matrix = DefaultMatrix();
  bool has_matrix = false;
  bool has_frames = false;
  int64_t frames = 0;  // at most this many (ffmpeg's -frames:v)
  bool has_start = false;
  int64_t start = 0;
  // -ss: the start as a time, made a frame number by the stream's rate.
  bool has_start_time = false;
  int64_t start_time_us = 0;
  // Number of the first snapshot; by default the frame's number in the input.
  bool has_start_number = false;
  int64_t start_number = 0;
  std::string output;
  bool y4m = false;  // encode: write y4m whatever the output's name
  bool has_rate = false;
  FrameRate rate;
  bool overwrite = false;  // -y; -n (the default) keeps existing files
  std::string pix_fmt;     // -pix_fmt: decode bgra or bgr24, encode yuv420p
  bool quiet = false;
  std::vector<std::string> inputs;
};

// Parses argv; on a usage error returns false with a one-line message.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMAND_LINE_OPTIONS_H_
