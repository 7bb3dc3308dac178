// Running tintwell-snap from tests as a user runs it, in a scratch
// directory per test, with the library's own conversions as the expected
// results.
#ifndef TINTWELL_TESTS_SNAP_SNAP_SUPPORT_H_
#define TINTWELL_TESTS_SNAP_SNAP_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tintwell.h"

namespace tintwell_snap_test {

namespace fs = std::filesystem;

struct ToolRun {
  int exit_code;       // -1 when ended by a signal
  std::string output;  // standard output and standard error together
};

// Single-quotes an argument for the shell.
std::string Quote(const std::string& arg);
// The tool's path, and the same quoted for the shell: the one built here,
// or another build named by TINTWELL_SNAP_TOOL (to run these tests against
// an older tool).
std::string ToolPath();
std::string Tool();
// Runs a shell command line, standard error joined to standard output.
ToolRun RunShell(const std::string& command);
// Runs the tool with these arguments.
ToolRun RunTool(const std::vector<std::string>& args);
// True when `ffmpeg` and `ffprobe` run here.
bool HaveFfmpeg();

// True when the tool is built with a sanitizer (like these tests): its
// shadow memory does not fit under an address-space limit.
constexpr bool kSanitizedBuild =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

class SnapTool : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ / name; }
  static void WriteFile(const std::string& path,
                        const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> ReadFile(const std::string& path);
  size_t FileCount() const;
  // Names in the directory that look like the tool's temporary files.
  std::vector<std::string> TemporaryFiles() const;

  fs::path dir_;
};

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed);
size_t ChromaSide(int side);
size_t PlanarFrameBytes(int w, int h);
std::vector<uint8_t> Bytes(const std::string& text);
// Writes v at bytes[at..at + 3], least significant byte first (BMP headers).
void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t v);

// The headers of a 32-bit bottom-up BMP of w x h pixels (54 bytes, the
// pixels to follow), as image editors write it.
std::vector<uint8_t> BmpHeader32(int w, int h);

// The library's decode of one raw 4:2:0 frame.
std::vector<uint8_t> DecodeFrame(const uint8_t* frame, int w, int h,
                                 int32_t selector);
// The library's encode of one even-sized BGRA frame, as raw 4:2:0 bytes.
std::vector<uint8_t> EncodeFrame(const uint8_t* bgra, int w, int h,
                                 int32_t selector);
// B, G, R of a snapshot read with OpenCV equal those of the expected frame.
void ExpectSnapshot(const std::string& path, const std::vector<uint8_t>& bgra,
                    int w, int h);

struct Matrix {
  const char* name;
  int32_t selector;
};
constexpr Matrix kMatrices[] = {{"bt709", TINTWELL_BT709},
                                {"bt709full", TINTWELL_BT709_FULL},
                                {"bt601", TINTWELL_BT601},
                                {"bt601full", TINTWELL_BT601_FULL}};

}  // namespace tintwell_snap_test

#endif  // TINTWELL_TESTS_SNAP_SNAP_SUPPORT_H_
