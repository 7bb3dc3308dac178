// tintwell-snap's command line from any arguments (split at zero bytes;
// fuzz/snap_options.dict holds the spellings): parsing never crashes,
// every accepted value is within its limits, every refusal has a message,
// and no message carries a control byte from the arguments to the
// terminal. --help and --version end the parse, so options before them
// are checked for their own limits only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "command_line/options.h"
#include "snap_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"tintwell-snap"};
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  tintwell_tools::Options options;
  std::string error;
  if (tintwell_fuzz::ParseArguments(std::move(args), &options, &error)) {
    const bool ends_parse =
        options.command == tintwell_tools::Command::kHelp ||
        options.command == tintwell_tools::Command::kVersion;
    if (options.has_size &&
        (options.size.width < 1 || options.size.height < 1 ||
         options.size.width > tintwell_tools::kMaxSide ||
         options.size.height > tintwell_tools::kMaxSide)) {
      __builtin_trap();
    }
    if (options.start < 0 || (options.has_frames && options.frames < 1) ||
        options.start_time_us < 0 ||
        (options.has_start && options.has_start_time && !ends_parse) ||
        options.start_number < 0 ||
        options.start_number > tintwell_tools::kMaxStartNumber ||
        options.rate.num < 1 || options.rate.den < 1) {
      __builtin_trap();
    }
    return 0;
  }
  if (error.empty()) __builtin_trap();
  for (unsigned char c : error) {
    if (c < 0x20 || c == 0x7F) __builtin_trap();
  }
  return 0;
}
