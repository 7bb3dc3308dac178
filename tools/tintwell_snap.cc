// tintwell-snap: inspect raw video with the Tintwell library. Decodes raw
// planar 4:2:0 or y4m to BMP snapshots, encodes BMP or raw BGRA frames to
// raw 4:2:0 or y4m, and without arguments runs a demo on a built-in test
// card.
#include <cstdio>
#include <string>

#include "commands.h"
#include "options.h"
#include "replacing_output.h"
#include "tool_io.h"

int main(int argc, char** argv) {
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
