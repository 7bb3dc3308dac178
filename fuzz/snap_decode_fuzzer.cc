// The whole decode command on any input file, into a scratch directory:
// no crash, no hang, no memory beyond a few frames, and nothing left in
// the directory but whole snapshots.
//
// Input: option byte (raw size or y4m, start, frames), then the file. The
// command's messages go to standard error: run with -close_fd_mask=2.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "command_line/options.h"
#include "commands/commands.h"
#include "snap_arguments.h"

namespace fs = std::filesystem;

namespace {

fs::path g_directory;

void MakeDirectory() {
  char pattern[] = "/tmp/tintwell-snap-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  g_directory = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_directory, ec);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_directory.empty()) MakeDirectory();
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  const fs::path input = g_directory / "in.yuv";
  {
    std::ofstream out(input, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1),
              static_cast<std::streamsize>(size - 1));
  }
  std::vector<std::string> args = {"tintwell-snap",
                                   "decode",
                                   "-q",
                                   "-y",
                                   "-o",
                                   (g_directory / "f-%d.bmp").string(),
                                   "--frames",
                                   std::to_string(1 + choice % 4)};
  if (choice & 0x10) {
    args.push_back("--size");
    args.push_back(std::to_string(1 + (choice >> 5)) + "x" +
                   std::to_string(1 + (choice & 3)));
  }
  if (choice & 0x08) {
    args.push_back("--start");
    args.push_back("1");
  }
  args.push_back(input.string());
  tintwell_tools::Options options;
  std::string error;
  if (tintwell_fuzz::ParseArguments(std::move(args), &options, &error)) {
    tintwell_tools::RunDecode(options);
  }
  for (const auto& entry : fs::directory_iterator(g_directory)) {
    const std::string name = entry.path().filename().string();
    // A temporary file left behind is a failure to clean up.
    if (name.rfind(".tintwell-snap-", 0) == 0) __builtin_trap();
    if (name != "in.yuv") fs::remove(entry.path());
  }
  return 0;
}
