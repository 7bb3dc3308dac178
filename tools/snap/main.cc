// tintwell-snap: inspect raw video with the Tintwell library. Decodes raw
// planar 4:2:0 or y4m to BMP or PNG snapshots or raw packed frames,
// encodes BMP or raw BGRA frames to raw 4:2:0 or y4m, and without
// arguments runs a demo on a built-in test card.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "command_line/options.h"
#include "command_line/usage.h"
#include "commands/commands.h"
#include "io/native_path.h"
#include "io/replacing_output.h"
#include "report/messages.h"

namespace {

int RunCommand(int argc, char** argv) {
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

// Running out of memory (a legal but huge frame under an address-space
// limit) unwinds the command, which removes its temporary file, and ends
// the run with a message instead of an abort.
int Run(int argc, char** argv) {
  try {
    return RunCommand(argc, argv);
  } catch (const std::bad_alloc&) {
    return tintwell_tools::Fail("out of memory; nothing was replaced");
  }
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
