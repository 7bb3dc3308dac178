/*
 * Runs the command-line tool through the shell and gives tests the data and checks to judge its
 * results. Every command goes through RunShell, which merges both output streams and the exit
 * status into one ToolRun; RunTool quotes each argument first. SnapTool gives each test its own
 * directory, made in SetUp and removed in TearDown, and its file helpers look there for results
 * and leftovers. The frame helpers call the library directly, so expected pixels can be computed
 * without the tool.
 */
#include "snap_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <random>

namespace tintwell_snap_test {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

std::string ToolPath() {
  const char* other = std::getenv("TINTWELL_SNAP_TOOL");
  // A variable that is set but empty counts as unset and falls back to the built-in path.
  return other != nullptr && *other != '\0' ? other : TINTWELL_SNAP;
}

std::string Tool() { return Quote(ToolPath()); }

ToolRun RunShell(const std::string& command) {
  ToolRun run{-1, ""};
  // The braces make the redirection cover every command of a list, not just the last one.
  const std::string joined = "{ " + command + "; } 2>&1";
  FILE* pipe = popen(joined.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  // Reads to end of file before pclose, so a command with much output cannot block on a full pipe.
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  // -1 means the shell itself did not exit normally; a child killed by a signal shows up as 128
  // plus its number, such as 143 for SIGTERM.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ToolRun RunTool(const std::vector<std::string>& args) {
  std::string command = Tool();
  for (const std::string& a : args) command += " " + Quote(a);
  return RunShell(command);
}

bool HaveFfmpeg() {
  static const bool have =
      RunShell("ffmpeg -version && ffprobe -version").exit_code == 0;
  return have;
}

void SnapTool::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep tests running in parallel apart; remove_all clears what an
  // earlier process with the same id left.
  dir_ = fs::temp_directory_path() /
         ("tintwell-snap-" + std::to_string(getpid()) + "-" + info->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void SnapTool::TearDown() { fs::remove_all(dir_); }

void SnapTool::WriteFile(const std::string& path,
                         const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> SnapTool::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Counts top-level entries only: a subdirectory is one entry, whatever it holds.
size_t SnapTool::FileCount() const {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
}

std::vector<std::string> SnapTool::TemporaryFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // Matches the entry's own name, not its path, and directories count too.
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Stores v little-endian, as BMP fields require: 40 becomes 40, 0, 0, 0. The vector must already
// reach at + 4.
void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    (*bytes)[at + i] = static_cast<uint8_t>(v >> 8 * i);
  }
}

std::vector<uint8_t> BmpHeader32(int w, int h) {
  std::vector<uint8_t> header(54);
  // Widened before multiplying: 16384 x 16384 x 4 is 1073741824, and the int product w * h * 4
  // could overflow for larger sizes.
  const uint64_t pixels = uint64_t(w) * uint64_t(h) * 4;
  header[0] = 'B';
  header[1] = 'M';
  Put32(&header, 2, static_cast<uint32_t>(header.size() + pixels));
  Put32(&header, 10, static_cast<uint32_t>(header.size()));
  Put32(&header, 14, 40);
  Put32(&header, 18, static_cast<uint32_t>(w));
  Put32(&header, 22, static_cast<uint32_t>(h));
  header[26] = 1;
  header[28] = 32;
  return header;
}

// Rounds up, so an odd side keeps a chroma sample for its last pixel: 5 gives 3, 4 gives 2.
size_t ChromaSide(int side) { return static_cast<size_t>(side + 1) / 2; }

size_t PlanarFrameBytes(int w, int h) {
  return static_cast<size_t>(w) * h + 2 * ChromaSide(w) * ChromaSide(h);
}

std::vector<uint8_t> DecodeFrame(const uint8_t* frame, int w, int h,
                                 int32_t selector) {
  const size_t cw = ChromaSide(w), chroma = cw * ChromaSide(h);
  const uint8_t* y = frame;
  const uint8_t* u = y + static_cast<size_t>(w) * h;
  const uint8_t* v = u + chroma;
  std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
  EXPECT_EQ(YUV420ToBGRA(bgra.data(), w, h, y, w, u, static_cast<int>(cw), v,
                         static_cast<int>(cw), selector),
            1);
  return bgra;
}

std::vector<uint8_t> EncodeFrame(const uint8_t* bgra, int w, int h,
                                 int32_t selector) {
  std::vector<uint8_t> frame(PlanarFrameBytes(w, h));
  uint8_t* y = frame.data();
  uint8_t* u = y + static_cast<size_t>(w) * h;
  uint8_t* v = u + (w / 2) * (h / 2);
  EXPECT_EQ(BGRAToYUV420(y, w, u, w / 2, v, w / 2, bgra, w, h, selector), 1);
  return frame;
}

void ExpectSnapshot(const std::string& path, const std::vector<uint8_t>& bgra,
                    int w, int h) {
  const cv::Mat image = cv::imread(path, cv::IMREAD_COLOR);
  ASSERT_FALSE(image.empty()) << path;
  ASSERT_EQ(image.cols, w);
  ASSERT_EQ(image.rows, h);
  int mismatches = 0;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const cv::Vec3b got = image.at<cv::Vec3b>(r, c);
      const uint8_t* want = &bgra[(static_cast<size_t>(r) * w + c) * 4];
      // Compares blue, green and red only, since IMREAD_COLOR drops alpha; mismatches are summed
      // to report one failure per image.
      for (int k = 0; k < 3; ++k) mismatches += got[k] != want[k];
    }
  }
  EXPECT_EQ(mismatches, 0) << path;
}

}  // namespace tintwell_snap_test
