// tintwell-snap: inspect raw video with the Tintwell library. Decodes raw
// planar 4:2:0 or y4m to BMP snapshots, encodes BMP or raw BGRA frames to
// raw 4:2:0 or y4m, and without arguments runs a demo on a built-in test
// card.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "options.h"
#include "replacing_output.h"
#include "tool_io.h"
#include "wide_path.h"

namespace {

int Run(int argc, char** argv) {
  using namespace tintwell_tools;
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, &options, &error)) return UsageError(error);
  RemoveTemporaryFileOnSignals();
  switch (options.command) {
    case Command::kHelp:
      PrintUsage();
      return 0;
    case Command::kVersion:
      std::printf("tintwell-snap %s\n", TINTWELL_VERSION);
      return 0;
    case Command::kDecode:
      return RunDecode(options);
    case Command::kEncode:
      return RunEncode(options);
    case Command::kDemo:
      break;
  }
  return RunDemo(options);
}

}  // namespace

#if defined(_WIN32)
// Windows hands the arguments over as UTF-16, so names outside the ANSI code
// page reach the tool intact; it works with their UTF-8 form.
int wmain(int argc, wchar_t** wide_argv) {
  std::vector<std::string> args;
  if (!tintwell_tools::ArgumentsToUtf8(argc, wide_argv, &args)) {
    std::fprintf(stderr,
                 "tintwell-snap: an argument is not valid Unicode text\n");
    return tintwell_tools::kExitUsage;
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  return Run(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
