// Command line of tintwell-snap: the command, its options and inputs.
#ifndef TINTWELL_TOOLS_OPTIONS_H_
#define TINTWELL_TOOLS_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace tintwell_tools {

// Largest accepted width or height: a 16384 x 16384 BGRA frame and its BMP
// file still fit the 32-bit sizes of the library's arguments and of BMP.
constexpr int kMaxSide = 16384;

struct FrameSize {
  int width = 0;
  int height = 0;
};

// Frames per second as a fraction, as y4m states it.
struct FrameRate {
  int32_t num = 25;
  int32_t den = 1;
};

struct MatrixName {
  int32_t selector;
  const char* name;
  const char* description;
};

// The four colour matrices by their command-line names, in selector order.
extern const MatrixName kMatrixNames[4];

enum class Command { kDemo, kDecode, kEncode, kHelp, kVersion };

struct Options {
  Command command = Command::kDemo;
  bool has_size = false;
  FrameSize size;
  const MatrixName* matrix = &kMatrixNames[2];  // bt601: untagged video
  bool has_matrix = false;
  bool has_frames = false;
  int64_t frames = 0;
  int64_t start = 0;
  // Number of the first snapshot; by default the frame's number in the input.
  bool has_start_number = false;
  int64_t start_number = 0;
  std::string output;
  bool y4m = false;  // encode: write y4m whatever the output's name
  FrameRate rate;
  bool quiet = false;
  std::vector<std::string> inputs;
};

// Parses argv; on a usage error returns false with a one-line message.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

// Parses "WxH" (for example 1280x720); false unless both sides are in
// 1..kMaxSide.
bool ParseFrameSize(const std::string& text, FrameSize* size);

// Parses "N", "N:D" or "N/D" with N and D in 1..INT32_MAX.
bool ParseFrameRate(const std::string& text, FrameRate* rate);

void PrintUsage();

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_OPTIONS_H_
