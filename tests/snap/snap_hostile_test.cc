// tintwell-snap on hostile and huge input: work bounded by the bytes that
// arrive, memory bounded by a few frames whatever a header announces (and
// by one and a half frames for the largest encode), files read no further
// than their header allows, and frames skipped without a seek for each.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <opencv2/imgcodecs.hpp>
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
  WriteFile(Path("tail.bmp"), BmpHeader32(1, 1));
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

// --start over most of a y4m file of tiny frames: a regular file's frames
// are walked in large reads, not with a seek (or a read) for each one.
TEST_F(SnapTool, SkippingFramesOfAFileTakesNoSeekPerFrame) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers do not run under strace";
  if (RunShell("strace -V").exit_code != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  const int kFrames = 20000;
  std::vector<uint8_t> y4m = Bytes("YUV4MPEG2 W1 H1 F25:1 Ip C420jpeg\n");
  for (int f = 0; f < kFrames; ++f) {
    const std::vector<uint8_t> frame = {
        'F', 'R', 'A', 'M', 'E', '\n', static_cast<uint8_t>(f), 0x80, 0x80};
    y4m.insert(y4m.end(), frame.begin(), frame.end());
  }
  WriteFile(Path("tiny.y4m"), y4m);
  const std::string log = Path("calls.log");
  const ToolRun run = RunShell(
      "strace -qq -f -e trace=lseek,read,pread64 -o " + Quote(log) + " " +
      Tool() + " decode -q --start " + std::to_string(kFrames - 1) + " -o " +
      Quote(Path("last.bmp")) + " --frames 1 " + Quote(Path("tiny.y4m")));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::vector<uint8_t> calls = ReadFile(log);
  const size_t lines = std::count(calls.begin(), calls.end(), '\n');
  EXPECT_LT(lines, 200u) << "system calls for " << kFrames << " frames";
  const cv::Mat last = cv::imread(Path("last.bmp"), cv::IMREAD_COLOR);
  ASSERT_FALSE(last.empty());
  const std::vector<uint8_t> frame = {static_cast<uint8_t>(kFrames - 1), 0x80,
                                      0x80};
  ExpectSnapshot(Path("last.bmp"),
                 DecodeFrame(frame.data(), 1, 1, TINTWELL_BT601), 1, 1);
}

// The largest frame the tool takes, 16384 x 16384 (1 GiB of BGRA), encoded
// from a BMP: at its peak the process holds the frame and its 4:2:0 planes,
// within one and a half frames.
TEST_F(SnapTool, EncodeOfTheLargestBmpPeaksWithinOneAndAHalfFrames) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers' shadow memory counts";
  const uint64_t frame = uint64_t{16384} * 16384 * 4;
  WriteFile(Path("huge.bmp"), BmpHeader32(16384, 16384));
  fs::resize_file(Path("huge.bmp"), 54 + frame);  // sparse: no disk
  pid_t pid = -1;
  const std::string tool = ToolPath(), input = Path("huge.bmp");
  const char* argv[] = {tool.c_str(), "encode",    "-q",   input.c_str(),
                        "-o",         "/dev/null", nullptr};
  ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr,
                        const_cast<char* const*>(argv), environ),
            0);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const uint64_t peak = uint64_t(usage.ru_maxrss) * 1024;  // KiB on Linux
  EXPECT_LE(peak, frame + frame / 2) << "peak resident bytes";
}

}  // namespace
}  // namespace tintwell_snap_test
