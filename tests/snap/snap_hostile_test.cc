// tintwell-snap on hostile input: work bounded by the bytes that arrive,
// memory bounded by a few frames whatever a header announces, and files
// read no further than their header allows.
#include <string>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

// Each run gets this much address space: a few of the frames below, far
// less than their headers announce.
constexpr int kAddressSpaceKiB = 400 * 1024;

TEST_F(SnapTool, HostileInputCostsNoMoreThanItsBytes) {
  if (kSanitizedBuild) GTEST_SKIP() << "no address-space limit with sanitizers";
  // A valid 1x1 BMP followed by 8 GiB of sparse tail.
  std::vector<uint8_t> bmp = {'B', 'M'};
  bmp.resize(58);
  bmp[10] = 54;
  bmp[14] = 40;
  bmp[18] = 1;
  bmp[22] = 1;
  bmp[26] = 1;
  bmp[28] = 32;
  WriteFile(Path("tail.bmp"), bmp);
  fs::resize_file(Path("tail.bmp"), uintmax_t{8} << 30);
  const std::string limit =
      "ulimit -v " + std::to_string(kAddressSpaceKiB) + "; ";
  struct Case {
    std::string command;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {Tool() + " encode " + Quote(Path("tail.bmp")) + " -o " +
           Quote(Path("one.yuv")),
       0, "encoded 1 frame of 1x1"},
      // 402 MB frames announced, none delivered.
      {"printf 'YUV4MPEG2 W16384 H16384\\n' | " + Tool() + " decode -o " +
           Quote(Path("f")) + " -",
       1, "standard input holds no frames"},
      {Tool() + " encode --size 16384x16383 - -o " + Quote(Path("o.yuv")) +
           " < /dev/null",
       1, "standard input holds no frames"},
      // A frame cut short: only what arrived was allocated.
      {"head -c 1000000 /dev/zero | " + Tool() +
           " encode --size 16384x16383 - -o " + Quote(Path("o.yuv")),
       1, "holds no whole frame: 1000000 bytes"},
      // The count is a maximum, not a loop to run before reading.
      {"timeout 20 " + Tool() +
           " decode --size 2x2 --frames 9223372036854775807 -o " +
           Quote(Path("g")) + " - < /dev/null",
       1, "standard input holds no frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ToolRun run = RunShell(limit + c.command);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_EQ(ReadFile(Path("one.yuv")).size(), 3u);
}

}  // namespace
}  // namespace tintwell_snap_test
