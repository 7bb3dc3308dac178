// The tool's documented commands, run as written: every command of
// docs/tool.md, of the README's tintwell-snap section and of --help's
// examples has a check here, which makes its inputs with ffmpeg, runs it in
// a directory of its own and looks at what it wrote. A documented command
// without a check, or a check whose command is no longer documented,
// fails.
#include <algorithm>
#include <fstream>
#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

// The commands in a Markdown text's code blocks (indented by four
// spaces): the lines that run the tool, comments left out.
std::vector<std::string> CommandsIn(const std::string& markdown) {
  std::vector<std::string> commands;
  std::istringstream lines(markdown);
  std::string line;
  while (std::getline(lines, line)) {
    // rfind with position 0 compares only the start of the line, so this is a prefix test. A line
    // indented with a tab or fewer than four spaces is passed over.
    if (line.rfind("    ", 0) != 0) continue;
    const std::string code = line.substr(4);
    if (code.rfind("#", 0) == 0) continue;
    // The name may stand anywhere in the line, so a pipeline that starts with another program,
    // such as "ffmpeg ... | tintwell-snap decode", is kept whole. Each line is taken as one
    // complete command; nothing joins continued lines.
    if (code.find("tintwell-snap") != std::string::npos) {
      commands.push_back(code);
    }
  }
  return commands;
}

// A file that cannot be opened gives an empty string, not an error, and so yields no commands
// further on.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README's section on the tool: from its heading to the next.
std::string ToolSection(const std::string& readme) {
  // The newlines on both sides tie the match to a whole heading line, so a mention of the heading
  // within a sentence does not count.
  const size_t start = readme.find("\n## tintwell-snap\n");
  if (start == std::string::npos) return "";
  // Searching from start + 1 steps past the newline that opens this heading, which would otherwise
  // be found again. The space after "##" keeps deeper headings ("###") inside the section.
  const size_t end = readme.find("\n## ", start + 1);
  return readme.substr(start, end == std::string::npos ? end : end - start);
}

// The commands --help shows under "Examples:".
std::vector<std::string> HelpExamples() {
  const std::string help = RunTool({"--help"}).output;
  std::vector<std::string> commands;
  // substr throws when its start lies past the end, so npos is clamped to the length. Help without
  // the heading then gives an empty text and an empty list.
  std::istringstream lines(
      help.substr(std::min(help.find("\nExamples:\n"), help.size())));
  std::string line;
  std::getline(lines, line);  // the blank line before the heading
  std::getline(lines, line);  // the heading
  // The first line not indented by two spaces, a blank one included, ends the list. The indent is
  // cut off so that the commands compare equal to those from the pages.
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
    commands.push_back(line.substr(2));
  }
  return commands;
}

std::vector<std::string> DocumentedCommands() {
  std::vector<std::string> all =
      CommandsIn(ReadText(std::string(TINTWELL_SOURCE_DIR) + "/docs/tool.md"));
  for (const std::string& c : CommandsIn(ToolSection(
           ReadText(std::string(TINTWELL_SOURCE_DIR) + "/README.md")))) {
    all.push_back(c);
  }
  return all;
}

// ffmpeg's test pattern as the clips the commands read.
std::string Pattern(const std::string& size, int frames) {
  // The command ends in a space and names no output, so callers append their options and a file
  // name. The fixed rate of 25 matters to the check of "-ss 2", which counts on second 2 being
  // frame 50.
  return "ffmpeg -v error -y -f lavfi -i testsrc2=size=" + size +
         ":rate=25 -frames:v " + std::to_string(frames) + " ";
}
std::string RawClip(const std::string& size, int frames) {
  return Pattern(size, frames) + "-pix_fmt yuv420p -f rawvideo clip.yuv";
}
// Takes file names separated by spaces and makes one image for each. The " && " between the ffmpeg
// commands lets the first failure stop the rest and show in the exit code.
std::string Images(const std::string& size, const std::string& names) {
  std::string make;
  std::istringstream each(names);
  std::string name;
  while (each >> name) {
    make += (make.empty() ? "" : " && ") + Pattern(size, 1) +
            (name.find(".bmp") != std::string::npos ? "-pix_fmt bgr24 " : "") +
            name;
  }
  return make;
}

// The fixture each example runs in. The using declarations make Path and ReadFile public here,
// because the lambdas in Checks() are not members and could not reach protected ones.
class Examples : public SnapTool {
 public:
  using SnapTool::Path;
  using SnapTool::ReadFile;
  // The files in the example's directory (below it, with their folders).
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      if (e.is_regular_file()) {
        // Paths are relative to the example's directory, so they read like "shots/f-0010.png".
        // Inputs are listed along with outputs, which is why the expected sets name both.
        names.insert(fs::relative(e.path(), dir_).string());
      }
    }
    return names;
  }
  void ExpectImage(const std::string& name, int w, int h) const {
    const cv::Mat image = cv::imread(Path(name), cv::IMREAD_COLOR);
    // The assertion leaves only this function, so the caller's later checks still run.
    ASSERT_FALSE(image.empty()) << name;
    EXPECT_EQ(image.cols, w) << name;
    EXPECT_EQ(image.rows, h) << name;
  }
};

// The command must match the documented text character for character, so a change to either needs
// the same change to the other.
struct Example {
  const char* command;
  std::string inputs;  // shell commands making the inputs, run first
  // Looks at the run's output (standard output and error) and the files.
  std::function<void(const Examples&, const std::string&,
                     const std::set<std::string>&)>
      check;
};

std::vector<Example> Checks() {
  return {
      {"tintwell-snap decode -s 1280x720 --matrix bt709 clip.yuv",
       RawClip("1280x720", 3),
       [](const Examples& t, const std::string& out,
          const std::set<std::string>& files) {
         EXPECT_NE(out.find("decoded 3 frames of 1280x720 (bt709)"),
                   std::string::npos)
             << out;
         EXPECT_EQ(files,
                   (std::set<std::string>{"clip-0000.bmp", "clip-0001.bmp",
                                          "clip-0002.bmp", "clip.yuv"}));
         t.ExpectImage("clip-0002.bmp", 1280, 720);
       }},
      {"tintwell-snap decode -s hd1080 --start 10 --frames 3 -o "
       "shots/f-%04d.png clip.yuv",
       RawClip("1920x1080", 13),
       [](const Examples& t, const std::string&,
          const std::set<std::string>& files) {
         // Frames 10, 11 and 12 are the last three of the 13 made, and the file numbers follow the
         // position in the clip instead of starting at 0.
         EXPECT_EQ(files, (std::set<std::string>{"clip.yuv", "shots/f-0010.png",
                                                 "shots/f-0011.png",
                                                 "shots/f-0012.png"}));
         t.ExpectImage("shots/f-0010.png", 1920, 1080);
       }},
      {"tintwell-snap decode -video_size vga -i clip.yuv -vframes 1 -o "
       "first.png",
       RawClip("640x480", 2),
       [](const Examples& t, const std::string&,
          const std::set<std::string>& files) {
         EXPECT_EQ(files, (std::set<std::string>{"clip.yuv", "first.png"}));
         t.ExpectImage("first.png", 640, 480);
       }},
      {"ffmpeg -i movie.mkv -pix_fmt yuv420p -f yuv4mpegpipe - | "
       "tintwell-snap decode -o shots/ -",
       Pattern("640x360", 4) + "-c:v ffv1 movie.mkv",
       [](const Examples& t, const std::string& out,
          const std::set<std::string>& files) {
         EXPECT_NE(out.find("decoded 4 frames of 640x360"), std::string::npos)
             << out;
         EXPECT_EQ(files, (std::set<std::string>{
                              "movie.mkv", "shots/stdin-0000.bmp",
                              "shots/stdin-0001.bmp", "shots/stdin-0002.bmp",
                              "shots/stdin-0003.bmp"}));
         t.ExpectImage("shots/stdin-0003.bmp", 640, 360);
       }},
      {"tintwell-snap decode -ss 2 -frames 1 -o shots/ clip.y4m",
       Pattern("640x360", 60) + "-pix_fmt yuv420p clip.y4m",
       [](const Examples& t, const std::string&,
          const std::set<std::string>& files) {
         // At 25 frames a second, 2 seconds in is frame 2 * 25 = 50, inside the 60 frames made.
         EXPECT_EQ(files,
                   (std::set<std::string>{"clip.y4m", "shots/clip-0050.bmp"}));
         t.ExpectImage("shots/clip-0050.bmp", 640, 360);
       }},
      {"tintwell-snap decode -s 640x480 -pix_fmt bgr24 -o - clip.yuv | ffplay "
       "-f rawvideo -pixel_format bgr24 -video_size 640x480 -",
       RawClip("640x480", 2),
       [](const Examples&, const std::string& out,
          const std::set<std::string>&) {
         // The player's stand-in counts the frames it could show.
         EXPECT_NE(out.find("player frames: 2\n"), std::string::npos) << out;
       }},
      {"tintwell-snap encode --matrix bt601 a.bmp b.bmp c.png -o abc.yuv",
       Images("640x360", "a.bmp b.bmp c.png"),
       [](const Examples& t, const std::string&,
          const std::set<std::string>& files) {
         EXPECT_EQ(files.count("abc.yuv"), 1u);
         EXPECT_EQ(t.ReadFile(t.Path("abc.yuv")).size(),
                   3 * PlanarFrameBytes(640, 360));
       }},
      {"tintwell-snap encode -s 640x480 frames.bgra -o frames.yuv",
       Pattern("640x480", 2) + "-pix_fmt bgra -f rawvideo frames.bgra",
       [](const Examples& t, const std::string&, const std::set<std::string>&) {
         EXPECT_EQ(t.ReadFile(t.Path("frames.yuv")).size(),
                   2 * PlanarFrameBytes(640, 480));
       }},
      {"tintwell-snap encode -r 29.97 a.bmp b.bmp -o - --y4m | ffmpeg -f "
       "yuv4mpegpipe -i - out.mkv",
       Images("1920x1080", "a.bmp b.bmp"),
       [](const Examples& t, const std::string&, const std::set<std::string>&) {
         // With -count_frames ffprobe reads the stream through, so nb_read_frames tells the frames
         // really there, not a number from the container.
         const ToolRun probe = RunShell(
             "ffprobe -v error -count_frames -show_entries "
             "stream=width,height,r_frame_rate,nb_read_frames -of "
             "default=noprint_wrappers=1 " +
             Quote(t.Path("out.mkv")));
         EXPECT_EQ(probe.output,
                   "width=1920\nheight=1080\nr_frame_rate=30000/1001\n"
                   "nb_read_frames=2\n");
       }},
      {"tintwell-snap --help", "",
       [](const Examples&, const std::string& out,
          const std::set<std::string>& files) {
         EXPECT_EQ(out.rfind("Usage:\n", 0), 0u) << out;
         EXPECT_NE(out.find("Exit status: 0"), std::string::npos) << out;
         EXPECT_TRUE(files.empty());
       }},
  };
}

TEST(ExampleList, EveryDocumentedCommandHasACheck) {
  // Sets are compared, so a command shown in both pages needs just one check.
  std::set<std::string> checked;
  for (const Example& e : Checks()) checked.insert(e.command);
  const std::vector<std::string> documented = DocumentedCommands();
  EXPECT_GE(documented.size(), 2u) << "no commands found in the pages";
  std::set<std::string> seen;
  for (const std::string& c : documented) {
    EXPECT_EQ(checked.count(c), 1u) << "documented without a check: " << c;
    seen.insert(c);
  }
  // Being in the pages is enough here, since the loop above already asks for a check of each
  // command there.
  for (const std::string& c : HelpExamples()) {
    EXPECT_EQ(seen.count(c), 1u) << "in --help but not in docs/tool.md: " << c;
  }
  for (const std::string& c : checked) {
    EXPECT_EQ(seen.count(c), 1u) << "checked but no longer documented: " << c;
  }
}

TEST_F(Examples, RunAsWrittenOnClipsFfmpegMakes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::string tool_dir = fs::path(ToolPath()).parent_path().string();
  // No display here: the player is ffmpeg reading what it would show.
  const std::string player =
      "ffplay() { ffmpeg -v error \"${@:1:$#-1}\" -i \"${@: -1}\" -f "
      "framecrc - | grep -vc '^#' | sed 's/^/player frames: /'; }; ";
  for (const Example& e : Checks()) {
    SCOPED_TRACE(e.command);
    // Starting from an empty directory keeps one example's files out of the next one's Files().
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!e.inputs.empty()) {
      const ToolRun made =
          RunShell("cd " + Quote(dir_.string()) + " && " + e.inputs);
      ASSERT_EQ(made.exit_code, 0) << made.output;
    }
    // pipefail makes a failure on the left of a pipe count too. The tool's directory goes first on
    // PATH because the commands name the tool without a path, and /dev/null gives end of input at
    // once to whatever would read the terminal.
    const ToolRun run = RunShell(
        "bash -c " +
        Quote("set -o pipefail; " + player + "export PATH=" + Quote(tool_dir) +
              ":\"$PATH\"; cd " + Quote(dir_.string()) + " && " + e.command) +
        " < /dev/null");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // A failed run skips its own check but the loop goes on, whereas inputs that cannot be made
    // end the whole test.
    if (run.exit_code == 0) e.check(*this, run.output, Files());
  }
}

}  // namespace
}  // namespace tintwell_snap_test
