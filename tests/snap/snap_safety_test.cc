// tintwell-snap never loses a user's file: an existing target is replaced
// only with -y, and every target of a run is checked before the first is
// written; the temporary file is private while it is written and the
// replaced file keeps its mode and owner; no temporary file survives a
// failure, an allocation failure, the file size limit or a signal at any
// point; frame numbers stay valid at their limits.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

const std::vector<uint8_t> kOld = Bytes("old contents\n");

class SnapSafety : public SnapTool {
 protected:
  void SetUp() override {
    SnapTool::SetUp();
    const std::vector<uint8_t> bgra = RandomBytes(4 * 4 * 4, 1);
    for (const char* name : {"a.bmp", "b.bmp"}) {
      const std::wstring wide = fs::path(Path(name)).wstring();
      ASSERT_EQ(SaveARGB32ToBMP(wide.c_str(), bgra.data(), 4, 16, 4), 1);
    }
    WriteFile(Path("four.bgra"), RandomBytes(2 * 4 * 4 * 4, 2));
    WriteFile(Path("three.yuv"), RandomBytes(3 * 24, 3));
    std::vector<uint8_t> y4m = Bytes("YUV4MPEG2 W4 H4\n");
    for (int f = 0; f < 3; ++f) {
      const std::vector<uint8_t> frame = Bytes("FRAME\n");
      y4m.insert(y4m.end(), frame.begin(), frame.end());
      y4m.resize(y4m.size() + 24, static_cast<uint8_t>(f));
    }
    WriteFile(Path("three.y4m"), y4m);
  }

  // Starts the tool with standard input on a pipe; returns the pid and the
  // pipe's write end.
  pid_t Spawn(const std::vector<std::string>& args, int* input_end) {
    int input[2];
    EXPECT_EQ(pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    const std::string tool = ToolPath();
    std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(),
                          environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    *input_end = input[1];
    return pid;
  }

  void WaitForTemporaryFile() {
    for (int i = 0; i < 1000 && TemporaryFiles().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(TemporaryFiles().size(), 1u);
  }

  static unsigned Mode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
  }
};

TEST_F(SnapSafety, ExistingFilesAreKeptUnlessMinusY) {
  WriteFile(Path("keep.yuv"), kOld);
  WriteFile(Path("f-0002.bmp"), kOld);
  fs::create_symlink("missing.yuv", Path("dangling.yuv"));
  fs::create_directories(Path("demo"));
  WriteFile(Path("demo/test-card.bmp"), kOld);
  const std::vector<uint8_t> a_bmp = ReadFile(Path("a.bmp"));
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      // Arguments swapped: a.bmp would have become raw 4:2:0.
      {{"encode", "-y", "-o", Path("a.bmp"), Path("b.bmp")},
       2,
       "a.bmp' names a BMP image, which encode does not write: it writes raw "
       "4:2:0 (.yuv, or any other name) or y4m (.y4m, or --y4m)"},
      {{"encode", "--size", "4x4", Path("four.bgra"), "-o", Path("out.mp4")},
       2,
       "names an MP4 video"},
      {{"encode", Path("a.bmp"), "-o", Path("keep.yuv")},
       1,
       "keep.yuv' already exists; give -y to replace it"},
      {{"encode", "-y", "-n", Path("a.bmp"), "-o", Path("keep.yuv")},
       1,
       "already exists"},
      // Frames 0 and 1 would be new: nothing is written, since frame 2's
      // target exists.
      {{"decode", "--size", "4x4", "-o", Path("f"), Path("three.yuv")},
       1,
       "f-0002.bmp' already exists"},
      {{"decode", "--frames", "3", "-o", Path("f"), Path("three.y4m")},
       1,
       "f-0002.bmp' already exists"},
      {{"demo", "-o", Path("demo")}, 1, "test-card.bmp' already exists"},
      {{"encode", "-y", Path("a.bmp"), "-o", Path("dangling.yuv")},
       1,
       "dangling.yuv': it is a symbolic link to a missing file"},
      // A name under /dev is a file like any other when it is one.
      {{"encode", Path("a.bmp"), "-o", "/dev/.." + Path("keep.yuv")},
       1,
       "keep.yuv' already exists; give -y to replace it"},
      {{"decode", "--size", "4x4", "-o", "/dev/.." + Path("f"),
        Path("three.yuv")},
       1,
       "f-0002.bmp' already exists"},
      {{"decode", "--size", "4x4", "-o", "/dev/.." + Path("f-0002.bmp"),
        Path("three.yuv")},
       2,
       "names one file; give --frames 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const size_t files = FileCount();
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(FileCount(), files);
    EXPECT_EQ(ReadFile(Path("keep.yuv")), kOld);
    EXPECT_EQ(ReadFile(Path("f-0002.bmp")), kOld);
    EXPECT_EQ(ReadFile(Path("a.bmp")), a_bmp);
    EXPECT_EQ(ReadFile(Path("demo/test-card.bmp")), kOld);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("demo")),
                            fs::directory_iterator()),
              1);
  }
  // -y replaces; devices are written in place without it.
  ToolRun run =
      RunTool({"encode", "-y", "-q", Path("a.bmp"), "-o", Path("keep.yuv")});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ReadFile(Path("keep.yuv")).size(), 24u);
  run = RunTool({"encode", "-q", Path("a.bmp"), "-o", "/dev/null"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  run = RunTool({"decode", "-q", "--size", "4x4", "--frames", "1", "-o",
                 "/dev/null", Path("three.yuv")});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_FALSE(fs::exists("/dev/null-0000.bmp"));
}

// While it is written the temporary file is readable by its owner alone;
// the finished file gets the target's mode and owner, or for a new file
// the mode the umask gives.
TEST_F(SnapSafety, TemporaryFileIsPrivateAndTheResultKeepsModeAndOwner) {
  WriteFile(Path("keep.yuv"), kOld);
  ASSERT_EQ(chmod(Path("keep.yuv").c_str(), 0664), 0);
  const bool root = geteuid() == 0;
  const uid_t owner = 65534;  // nobody
  const gid_t group = 65534;
  if (root) {
    ASSERT_EQ(chown(Path("keep.yuv").c_str(), owner, group), 0);
  }
  int input = -1;
  const pid_t pid = Spawn(
      {"encode", "-y", "-q", "--size", "4x4", "-", "-o", Path("keep.yuv")},
      &input);
  const std::vector<uint8_t> frame = RandomBytes(64, 5);
  ASSERT_EQ(write(input, frame.data(), frame.size()), 64);
  WaitForTemporaryFile();
  const std::vector<std::string> temps = TemporaryFiles();
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(Mode(Path(temps[0])), 0600u);
  close(input);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile(Path("keep.yuv")).size(), 24u);
  EXPECT_EQ(Mode(Path("keep.yuv")), 0664u);
  struct stat st;
  ASSERT_EQ(stat(Path("keep.yuv").c_str(), &st), 0);
  if (root) {
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
  }
  const ToolRun run =
      RunShell("umask 027; " + Tool() + " encode -q " + Quote(Path("a.bmp")) +
               " -o " + Quote(Path("new.yuv")));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(Mode(Path("new.yuv")), 0640u);
}

// A replacement is a write: like the kernel on a write to the file itself,
// it drops the set-user-id and set-group-id bits.
TEST_F(SnapSafety, ReplacedFileDropsItsSetIdBits) {
  WriteFile(Path("keep.yuv"), kOld);
  ASSERT_EQ(chmod(Path("keep.yuv").c_str(), 06755), 0);
  ASSERT_EQ(Mode(Path("keep.yuv")), 06755u);
  const ToolRun run =
      RunTool({"encode", "-y", "-q", Path("a.bmp"), "-o", Path("keep.yuv")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(Mode(Path("keep.yuv")), 0755u);
}

// What is not a regular file is written where it is, with no -y: a FIFO
// takes every frame in turn.
TEST_F(SnapSafety, FifoIsWrittenInPlace) {
  ASSERT_EQ(mkfifo(Path("frames.yuv").c_str(), 0600), 0);
  const ToolRun run = RunShell(
      "cat " + Quote(Path("frames.yuv")) + " > " + Quote(Path("got")) + " & " +
      Tool() + " encode -q --size 4x4 " + Quote(Path("four.bgra")) + " -o " +
      Quote(Path("frames.yuv")) + "; status=$?; wait; exit $status");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ReadFile(Path("got")).size(), 2 * 24u);
  EXPECT_TRUE(fs::is_fifo(Path("frames.yuv")));
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// A legal frame too large for the address space allowed: the run ends with
// a message, not an abort, and leaves nothing behind.
TEST_F(SnapSafety, OutOfMemoryEndsTheRunCleanly) {
  if (kSanitizedBuild) GTEST_SKIP() << "no address-space limit with sanitizers";
  // A 16384 x 16384 32-bit BMP, sparse: 1 GiB of zero pixels on no disk.
  const uint32_t pixels = 16384u * 16384u * 4u;
  WriteFile(Path("huge.bmp"), BmpHeader32(16384, 16384));
  fs::resize_file(Path("huge.bmp"), 54 + uintmax_t{pixels});
  WriteFile(Path("keep.yuv"), kOld);
  const ToolRun run =
      RunShell("ulimit -v 600000; " + Tool() + " encode -y " +
               Quote(Path("huge.bmp")) + " -o " + Quote(Path("keep.yuv")));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("out of memory"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(Path("keep.yuv")), kOld);
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// SIGTERM delivered right as the temporary file has been created (strace
// injects it on the return of that very openat) still removes it: the
// file is registered for the handler before any signal can be taken.
TEST_F(SnapSafety, SignalRightAfterTheTemporaryFileIsCreatedRemovesIt) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers do not run under strace";
  if (RunShell("strace -V").exit_code != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  WriteFile(Path("keep.yuv"), kOld);
  const std::string run_tool = Tool() + " encode -y -q --size 4x4 " +
                               Quote(Path("four.bgra")) + " -o " +
                               Quote(Path("keep.yuv"));
  const std::string log = Path("openat.log");
  ToolRun run =
      RunShell("strace -qq -e trace=openat -o " + Quote(log) + " " + run_tool);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The ordinal of the openat that created the temporary file.
  std::ifstream lines(log);
  std::string line;
  int ordinal = 0, temp_call = 0;
  while (std::getline(lines, line)) {
    if (line.find("openat(") == std::string::npos) continue;
    ++ordinal;
    if (line.find(".tintwell-snap-") != std::string::npos) {
      temp_call = ordinal;
      break;
    }
  }
  ASSERT_GT(temp_call, 0);
  fs::remove(log);
  WriteFile(Path("keep.yuv"), kOld);
  for (int i = 0; i < 3; ++i) {
    run = RunShell(
        "strace -qq -o /dev/null -e trace=openat -e "
        "inject=openat:signal=SIGTERM:when=" +
        std::to_string(temp_call) + " " + run_tool + "; echo exit=$?");
    EXPECT_NE(run.output.find("exit=143"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(Path("keep.yuv")), kOld);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  }
}

// A stale temporary file with the tool's own process id (a process id
// reused since a crash) is passed over for the next name.
TEST_F(SnapSafety, LeftoverTemporaryFileOfTheSamePidIsPassedOver) {
  const ToolRun run = RunShell(
      "cd " + Quote(dir_.string()) +
      " && sh -c 'touch .tintwell-snap-$$-0.tmp; mkdir .tintwell-snap-$$-1.tmp;"
      " exec " +
      Tool() + " encode -q a.bmp -o x.yuv' && ls -A");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ReadFile(Path("x.yuv")).size(), 24u);
}

// Frame numbers and counts at their limits: sums that would overflow are
// not made, and every snapshot name stays valid.
TEST_F(SnapSafety, FrameNumbersAtTheirLimits) {
  const std::string max = "9223372036854775807";
  struct Case {
    std::string command;
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {Tool() + " decode --size 4x4 --start-number " + max + " -o " +
           Quote(Path("f")) + " " + Quote(Path("three.yuv")),
       2, "bad --start-number"},
      {Tool() + " decode --size 4x4 --start-number 2147483647 -o " +
           Quote(Path("f")) + " " + Quote(Path("three.yuv")),
       0, "f-2147483647.bmp .. "},
      {"cat " + Quote(Path("three.yuv")) + " | " + Tool() +
           " decode --size 4x4 --start " + max + " --frames 2 -o " +
           Quote(Path("g")) + " -",
       1, "standard input holds 3 frames; --start " + max + " is past"},
      {"cat " + Quote(Path("four.bgra")) + " | " + Tool() +
           " encode --size 4x4 --start 1 --frames " + max + " - -o " +
           Quote(Path("one.yuv")),
       0, "encoded 1 frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ToolRun run = RunShell(c.command);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_TRUE(fs::exists(Path("f-2147483649.bmp")));
}

}  // namespace
}  // namespace tintwell_snap_test
