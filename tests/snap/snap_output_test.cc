// tintwell-snap's outputs are all or nothing: failed and interrupted runs
// leave an existing target byte for byte and no temporary file, no output
// replaces an input, and snapshot names follow the -o forms.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

const std::vector<uint8_t> kOld = Bytes("old contents\n");

// 4x4 BMP and raw inputs, and a y4m file cut inside its second frame.
class SnapOutput : public SnapTool {
 protected:
  void SetUp() override {
    SnapTool::SetUp();
    const std::vector<uint8_t> bgra = RandomBytes(6 * 4 * 4, 1);
    for (const auto& [name, width] :
         {std::pair<const char*, int>{"a.bmp", 4}, {"b.bmp", 6}}) {
      const std::wstring wide = fs::path(Path(name)).wstring();
      ASSERT_EQ(SaveARGB32ToBMP(wide.c_str(), bgra.data(), width, width * 4, 4),
                1);
    }
    WriteFile(Path("four.bgra"), RandomBytes(2 * 4 * 4 * 4, 2));
    WriteFile(Path("big.yuv"), RandomBytes(PlanarFrameBytes(512, 512), 3));
    std::vector<uint8_t> y4m = Bytes("YUV4MPEG2 W4 H4 F25:1 Ip C420jpeg\n");
    for (int frame = 0; frame < 2; ++frame) {
      const std::vector<uint8_t> header = Bytes("FRAME\n");
      y4m.insert(y4m.end(), header.begin(), header.end());
      const std::vector<uint8_t> data = RandomBytes(24, 4 + frame);
      y4m.insert(y4m.end(), data.begin(), data.end() - frame * 5);
    }
    WriteFile(Path("cut.y4m"), y4m);
    // A y4m file that ends inside its first FRAME line.
    WriteFile(Path("fra.y4m"), Bytes("YUV4MPEG2 W4 H4 F25:1 Ip C420jpeg\nFRA"));
  }
};

TEST_F(SnapOutput, FailedRunsKeepTheTargetAndLeaveNoTemporaryFile) {
  // The size limit makes writes fail as on a full disk ("File too large"),
  // without mounting anything.
  const std::string limited = "trap '' XFSZ; ulimit -f 64; ";
  // Without the trap the limit sends SIGXFSZ, which the tool takes as the
  // write error it is.
  const std::string limited_signal = "ulimit -f 64; ";
  struct Case {
    std::string command;
    const char* target;
    const char* message;
  };
  const Case cases[] = {
      {Tool() + " encode -y " + Quote(Path("a.bmp")) + " " +
           Quote(Path("b.bmp")) + " -o " + Quote(Path("keep.yuv")),
       "keep.yuv", "is 6x4, not 4x4"},
      {"head -c 6 " + Quote(Path("four.bgra")) + " | " + Tool() +
           " encode -y --size 4x4 - -o " + Quote(Path("keep.yuv")),
       "keep.yuv", "standard input holds no whole frame: 6 bytes"},
      {Tool() + " encode -y --size 4x4 --start 5 " + Quote(Path("four.bgra")) +
           " -o " + Quote(Path("keep.y4m")),
       "keep.y4m", "holds 2 frames; --start 5 is past the end"},
      {Tool() + " decode -y -o " + Quote(Path("f")) + " " +
           Quote(Path("fra.y4m")),
       "f-0000.bmp", "ends inside the FRAME line of frame 0 ('FRA')"},
      // Without -y the target is checked before standard input is read.
      {Tool() + " encode --size 4x4 - -o " + Quote(Path("keep.yuv")) +
           " < /dev/null",
       "keep.yuv", "keep.yuv' already exists; give -y to replace it"},
      {limited + Tool() + " encode -y --size 512x512 --frames 2 /dev/zero -o " +
           Quote(Path("keep.yuv")),
       "keep.yuv", "keep.yuv': File too large"},
      {limited + Tool() + " decode -y --size 512x512 -o " + Quote(Path("f")) +
           " " + Quote(Path("big.yuv")),
       "f-0000.bmp", "f-0000.bmp': File too large"},
      {limited_signal + Tool() +
           " encode -y --size 512x512 --frames 2 /dev/zero -o " +
           Quote(Path("keep.yuv")),
       "keep.yuv", "keep.yuv': File too large"},
      {limited_signal + Tool() + " decode -y --size 512x512 -o " +
           Quote(Path("f")) + " " + Quote(Path("big.yuv")),
       "f-0000.bmp", "f-0000.bmp': File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    WriteFile(Path(c.target), kOld);
    const ToolRun run = RunShell(c.command);
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(Path(c.target)), kOld);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  }
}

// A real full disk: a small tmpfs in a mount namespace of its own, which
// disappears with the shell that mounted it.
TEST_F(SnapOutput, FullDiskKeepsTheTarget) {
  const std::string disk = Path("disk");
  fs::create_directories(disk);
  // Runs `command` on the mounted disk holding two targets, then shows
  // its exit status, the targets and every file left on the disk.
  auto on_disk = [&](const std::string& command) {
    return "unshare -m sh -c " +
           Quote("mount -t tmpfs -o size=600k none " + Quote(disk) +
                 " && printf 'old contents\\n' > " + Quote(disk + "/keep.yuv") +
                 " && cp " + Quote(disk + "/keep.yuv") + " " +
                 Quote(disk + "/f-0000.bmp") + " && " + command +
                 "; echo exit=$?; cat " + Quote(disk + "/keep.yuv") + " " +
                 Quote(disk + "/f-0000.bmp") + "; ls -A " + Quote(disk));
  };
  const ToolRun probe = RunShell(on_disk("true"));
  if (probe.exit_code != 0 ||
      probe.output.find("exit=0") == std::string::npos) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << probe.output;
  }
  struct Case {
    std::string command;
    const char* left;  // exit status, the two targets, the files on the disk
  };
  const char* kUntouched =
      "exit=1\nold contents\nold contents\nf-0000.bmp\nkeep.yuv\n";
  const Case cases[] = {
      {Tool() + " encode -y --size 512x512 --frames 2 /dev/zero -o " +
           Quote(disk + "/keep.yuv"),
       kUntouched},
      {Tool() + " decode -y --size 512x512 -o " + Quote(disk + "/f") + " " +
           Quote(Path("big.yuv")),
       kUntouched},
      // Each of the demo's files fails alike; none is left behind.
      {Tool() + " demo --output " + Quote(disk + "/demo") +
           " >/dev/null; echo demo-exit=$? files=$(ls -A " +
           Quote(disk + "/demo") + " | wc -l); false",
       "demo-exit=1 files=0\n"
       "exit=1\nold contents\nold contents\ndemo\nf-0000.bmp\nkeep.yuv\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ToolRun run = RunShell(on_disk(c.command));
    EXPECT_NE(run.output.find("No space left on device"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(c.left), std::string::npos) << run.output;
    // The message names the file, whether the write, the flush or the
    // close found the disk full.
    EXPECT_EQ(run.output.find("''"), std::string::npos) << run.output;
  }
  // A writable target in a directory that takes no new file: the
  // temporary file is what cannot be made, and the message says so.
  const ToolRun run = RunShell(
      "unshare -m sh -c " +
      Quote("mount -t tmpfs none " + Quote(disk) + " && printf 'old\\n' > " +
            Quote(disk + "/x.yuv") + " && mount -o remount,ro " + Quote(disk) +
            " && " + Tool() + " encode -y " + Quote(Path("a.bmp")) + " -o " +
            Quote(disk + "/x.yuv")));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("cannot create a temporary file in '" + disk +
                            "' for '" + disk +
                            "/x.yuv' (outputs are written "
                            "whole beside their target, then renamed over "
                            "it): Read-only file system"),
            std::string::npos)
      << run.output;
}

// Snapshots without -o are named after the input, beside it: its name
// without the last extension, a dotfile's name whole.
TEST_F(SnapOutput, SnapshotsWithoutOutputAreNamedAfterTheInput) {
  const std::vector<uint8_t> raw = RandomBytes(24, 10);
  for (const auto& [input, snapshot] :
       {std::pair<const char*, const char*>{".clip", ".clip-0000.bmp"},
        {"clip.tar.yuv", "clip.tar-0000.bmp"},
        {"noext", "noext-0000.bmp"}}) {
    SCOPED_TRACE(input);
    WriteFile(Path(input), raw);
    const ToolRun run = RunTool({"decode", "-q", "-s", "4x4", Path(input)});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ExpectSnapshot(Path(snapshot),
                   DecodeFrame(raw.data(), 4, 4, TINTWELL_BT601), 4, 4);
  }
}

// Directories a snapshot name needs are made; a run that writes nothing
// leaves none behind.
TEST_F(SnapOutput, MissingDirectoriesOfTheOutputAreMade) {
  WriteFile(Path("two.yuv"), RandomBytes(2 * 24, 11));
  WriteFile(Path("none.yuv"), {});
  struct Case {
    std::string output;
    std::string input;
    int exit_code;
    std::vector<std::string> made;  // relative to the test's directory
  };
  const Case cases[] = {
      {Path("shots/f-%04d.png"),
       "two.yuv",
       0,
       {"shots/f-0000.png", "shots/f-0001.png"}},
      {Path("a/b/c/"),
       "two.yuv",
       0,
       {"a/b/c/two-0000.bmp", "a/b/c/two-0001.bmp"}},
      {Path("d/p"), "two.yuv", 0, {"d/p-0000.bmp", "d/p-0001.bmp"}},
      {Path("e/%d/f.bmp"), "two.yuv", 0, {"e/0/f.bmp", "e/1/f.bmp"}},
      {Path("g/h/f-%d.bmp"), "none.yuv", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const size_t files = FileCount();
    const ToolRun run =
        RunTool({"decode", "-q", "-s", "4x4", "-o", c.output, Path(c.input)});
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    for (const std::string& name : c.made) {
      EXPECT_TRUE(fs::is_regular_file(Path(name))) << name;
    }
    if (c.made.empty()) {
      EXPECT_EQ(FileCount(), files);
    }
  }
}

// Names from the command line never reach the terminal as they are: every
// message shows a control byte, C1 controls included, escaped.
TEST_F(SnapOutput, ControlBytesInNamesAreShownEscaped) {
  std::vector<uint8_t> y4m = Bytes("YUV4MPEG2 W4 H4 F25:1\n");
  for (int f = 0; f < 2; ++f) {
    const std::vector<uint8_t> frame = Bytes("FRAME\n");
    y4m.insert(y4m.end(), frame.begin(), frame.end());
    y4m.resize(y4m.size() + 24, 0x80);
  }
  WriteFile(Path("two.y4m"), y4m);
  const std::vector<uint8_t> tail = Bytes("FRA");
  y4m.insert(y4m.end(), tail.begin(), tail.end());
  WriteFile(Path("cut.y4m"), y4m);
  const std::string esc = Path("e\x1b[2J");
  const std::string c1 = Path("c\xc2\x9b");
  struct Case {
    std::string command;
    int exit_code;
    std::string shown;
  };
  const Case cases[] = {
      // The summary names the snapshots written.
      {Tool() + " decode -o " + Quote(esc + "-%d.bmp") + " " +
           Quote(Path("two.y4m")),
       0, "to " + Path("e\\x1b[2J-0.bmp .. ") + Path("e\\x1b[2J-1.bmp")},
      {Tool() + " decode -o " + Quote(c1 + "-%d.bmp") + " " +
           Quote(Path("two.y4m")),
       0, Path("c\\xc2\\x9b-1.bmp")},
      // So does the failure that follows some of them.
      {Tool() + " decode -y -o " + Quote(esc + "-%d.bmp") + " - < " +
           Quote(Path("cut.y4m")),
       1, "2 snapshots were written before it (" + Path("e\\x1b[2J-0.bmp")},
      // And the demo its directory.
      {Tool() + " demo -o " + Quote(esc), 0,
       "wrote to " + Path("e\\x1b[2J") + "/:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ToolRun run = RunShell(c.command);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\xc2\x9b"), std::string::npos) << run.output;
  }
}

// A failure after frames went to standard output says how many did.
TEST_F(SnapOutput, FailureOnStandardOutputCountsTheFramesSent) {
  WriteFile(Path("cut.bgra"), RandomBytes(64 + 10, 9));
  const ToolRun run =
      RunShell(Tool() + " encode --size 4x4 " + Quote(Path("cut.bgra")) + " " +
               Quote(Path("four.bgra")) + " -o - | wc -c");
  EXPECT_NE(run.output.find("cut.bgra' ends inside a frame: 10 of its 64 "
                            "bytes (4x4 BGRA); check --size; 1 frame had gone "
                            "to standard output before"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("left as it was"), std::string::npos) << run.output;
}

// The run is stopped while it waits for its second frame on a pipe, with
// its temporary file open; it ends by the signal and takes the file along.
TEST_F(SnapOutput, SignalDuringAnEncodeLeavesTheOldTarget) {
  // SIGQUIT would also leave a core file.
  const rlimit no_core = {0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    WriteFile(Path("keep.yuv"), kOld);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    const std::string tool = ToolPath(), target = Path("keep.yuv");
    const char* argv[] = {tool.c_str(),   "encode", "-y", "--size",
                          "4x4",          "-q",     "-",  "-o",
                          target.c_str(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr,
                          const_cast<char* const*>(argv), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    const std::vector<uint8_t> frame = RandomBytes(64, 5);
    ASSERT_EQ(write(input[1], frame.data(), frame.size()), 64);
    for (int i = 0; i < 1000 && TemporaryFiles().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(TemporaryFiles().size(), 1u);
    kill(pid, signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(input[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "status " << status;
    EXPECT_EQ(ReadFile(Path("keep.yuv")), kOld);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  }
}

// A replaced file keeps its permissions, and a link to it stays a link.
TEST_F(SnapOutput, ReplacedTargetKeepsItsModeAndItsLink) {
  WriteFile(Path("keep.yuv"), kOld);
  fs::permissions(Path("keep.yuv"), fs::perms(0640));
  fs::create_symlink("keep.yuv", Path("link.yuv"));
  const ToolRun run =
      RunTool({"encode", "-y", "-q", Path("a.bmp"), "-o", Path("link.yuv")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(fs::is_symlink(Path("link.yuv")));
  EXPECT_EQ(ReadFile(Path("keep.yuv")).size(), PlanarFrameBytes(4, 4));
  EXPECT_EQ(fs::status(Path("keep.yuv")).permissions(), fs::perms(0640));
}

TEST_F(SnapOutput, OutputThatWouldReplaceAnInputIsRefused) {
  WriteFile(Path("frames.yuv"), RandomBytes(2 * 4 * 4 * 4, 6));
  WriteFile(Path("in0.bmp"), RandomBytes(2 * 24, 7));  // raw 4:2:0
  fs::create_hard_link(Path("four.bgra"), Path("link.bgra"));
  struct Case {
    std::vector<std::string> args;
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {{"encode", "--size", "4x4", Path("four.bgra"), "-o", Path("four.bgra")},
       "four.bgra",
       "is also an input"},
      {{"encode", "--size", "4x4", Path("four.bgra"), "-o", Path("link.bgra")},
       "four.bgra",
       "is also an input"},
      // The output name derived from a raw input named .yuv is the input.
      {{"encode", "--size", "4x4", Path("frames.yuv")},
       "frames.yuv",
       "is also an input"},
      {{"decode", "--size", "4x4", "-o", Path("in%d.bmp"), Path("in0.bmp")},
       "in0.bmp",
       "would replace the input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const std::vector<uint8_t> before = ReadFile(Path(c.input));
    const size_t files = FileCount();
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(Path(c.input)), before);
    EXPECT_EQ(FileCount(), files);
  }
}

TEST_F(SnapOutput, SnapshotNamesFollowTheOutputForm) {
  const int frames = 3;
  const std::vector<uint8_t> raw = RandomBytes(frames * 24, 8);
  const std::string latin1 = "caf\xe9";  // not UTF-8
  WriteFile(Path("clip.yuv"), raw);
  WriteFile(Path(latin1 + ".yuv"), raw);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exit_code;
    std::vector<std::pair<std::string, int>> names;  // or the message
  };
  const std::string shots = Path("shots") + "/";
  const std::string odd_dir = Path("d\xe9") + "/";
  const Case cases[] = {
      {{"-o", shots + "f-%04d.bmp"},
       "clip.yuv",
       0,
       {{"f-0000.bmp", 0}, {"f-0001.bmp", 1}, {"f-0002.bmp", 2}}},
      {{"-o", shots + "f-%d.bmp", "--start", "1", "--start-number", "10"},
       "clip.yuv",
       0,
       {{"f-10.bmp", 1}, {"f-11.bmp", 2}}},
      {{"-o", shots, "--frames", "2"},
       "clip.yuv",
       0,
       {{"clip-0000.bmp", 0}, {"clip-0001.bmp", 1}}},
      {{"-o", shots + "p", "--start", "2"}, "clip.yuv", 0, {{"p-0002.bmp", 2}}},
      {{"-o", shots + "100%%-%3d.bmp", "--frames", "1"},
       "clip.yuv",
       0,
       {{"100%-  0.bmp", 0}}},
      {{"-o", shots + "still.bmp", "--start", "1", "--frames", "1"},
       "clip.yuv",
       0,
       {{"still.bmp", 1}}},
      {{"-o", shots, "--frames", "1"},
       latin1 + ".yuv",
       0,
       {{latin1 + "-0000.bmp", 0}}},
      {{"-o", odd_dir, "--frames", "1"},
       latin1 + ".yuv",
       0,
       {{latin1 + "-0000.bmp", 0}}},
      {{"-o", shots + "f%s.bmp"}, "clip.yuv", 2, {{"bad output pattern", 0}}},
      {{"-o", shots + "f%d-%d.bmp"},
       "clip.yuv",
       2,
       {{"more than one frame number", 0}}},
      {{"-o", shots + "still.bmp"}, "clip.yuv", 2, {{"names one file", 0}}},
      {{"-o", shots + "still.bmp", "--frames", "2"},
       "clip.yuv",
       2,
       {{"names one file", 0}}},
      // The widest field printf would give a number, and one more.
      {{"-o", shots + "w%20d.bmp", "--frames", "1"},
       "clip.yuv",
       0,
       {{"w" + std::string(19, ' ') + "0.bmp", 0}}},
      {{"-o", shots + "w%21d.bmp"}, "clip.yuv", 2, {{"bad output pattern", 0}}},
      // A name that is all extension is a prefix like any other.
      {{"-o", shots + ".bmp", "--frames", "1"},
       "clip.yuv",
       0,
       {{".bmp-0000.bmp", 0}}},
      {{}, "-", 2, {{"standard input has no place for its snapshots", 0}}},
      {{"-o", "-"},
       "clip.yuv",
       2,
       {{"give -pix_fmt bgra or -pix_fmt bgr24", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? c.input : c.args[1]);
    const std::string out_dir =
        c.args.size() > 1 && c.args[1] == odd_dir ? odd_dir : shots;
    fs::remove_all(shots);
    fs::remove_all(odd_dir);
    fs::create_directories(out_dir);
    std::vector<std::string> args = {"decode", "--size", "4x4"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(c.input == "-" ? "-" : Path(c.input));
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exit_code, c.exit_code) << run.output;
    if (c.exit_code != 0) {
      EXPECT_NE(run.output.find(c.names[0].first), std::string::npos)
          << run.output;
      EXPECT_TRUE(fs::is_empty(out_dir));
      continue;
    }
    size_t written = 0;
    for (const auto& entry : fs::directory_iterator(out_dir)) {
      (void)entry;
      ++written;
    }
    EXPECT_EQ(written, c.names.size());
    for (const auto& [name, frame] : c.names) {
      ExpectSnapshot(out_dir + name,
                     DecodeFrame(&raw[frame * 24], 4, 4, TINTWELL_BT601), 4, 4);
    }
  }
}

}  // namespace
}  // namespace tintwell_snap_test
