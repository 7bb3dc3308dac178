// Files and messages shared by the tintwell-snap commands.
#ifndef TINTWELL_TOOLS_TOOL_IO_H_
#define TINTWELL_TOOLS_TOOL_IO_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"

namespace tintwell_tools {

// Exit status for a run that failed on its input or output (usage errors
// exit with kExitUsage).
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Prints "tintwell-snap: <message>" on standard error and returns
// kExitFailure, so a command can "return Fail(...)".
int Fail(const std::string& message);

// The bytes of one raw planar 4:2:0 frame: a full Y plane, then U and V of
// ceil(width / 2) x ceil(height / 2) samples, no row padding.
struct PlanarLayout {
  int chroma_width = 0;
  int chroma_height = 0;
  size_t y_bytes = 0;
  size_t chroma_bytes = 0;
  size_t frame_bytes = 0;
};
PlanarLayout PlanarLayoutFor(FrameSize size);

size_t BgraFrameBytes(FrameSize size);

// An input file opened for reading, with its length.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False with a message naming the path when it cannot be read.
  bool Open(const std::string& path, std::string* error);
  uint64_t size() const { return size_; }
  // Reads exactly bytes.size() bytes at the current position.
  bool Read(std::vector<uint8_t>* bytes);
  bool Seek(uint64_t offset);

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};

// Reads a whole (small) file, such as a BMP image.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes,
                   std::string* error);

// "clip.yuv" -> "clip"; only the last path component's extension goes.
std::string WithoutExtension(const std::string& path);
// True when the last path component ends in the extension (".bmp"), any case.
bool HasExtension(const std::string& path, const char* extension);

// Message for a file whose length is not a whole number of frames.
std::string FrameCountMismatch(const std::string& path, uint64_t file_bytes,
                               FrameSize size, const char* format,
                               size_t frame_bytes);

// Checks --start and --frames against the frames available; on success sets
// the first frame and the number to convert.
bool SelectFrames(const Options& options, int64_t available,
                  const std::string& what, int64_t* first, int64_t* count,
                  std::string* error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_TOOL_IO_H_
