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
// The same for a usage error, with the pointer to --help; returns
// kExitUsage.
int UsageError(const std::string& message);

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

// "1280x720".
std::string Dims(FrameSize size);

// Writes a BGRA frame (pitch width x 4) as a BMP snapshot, whole or not at
// all: on failure whatever was at `name` is left as it was.
bool WriteSnapshot(const std::string& name, const std::vector<uint8_t>& bgra,
                   FrameSize size, std::string* error);

// An input opened for reading: a regular file, with its length, or a
// stream read to its end ("-" for standard input, a pipe, a device).
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False with a message naming the path when it cannot be read.
  bool Open(const std::string& path, std::string* error);
  // True when the length is not known before the end is read.
  bool is_stream() const { return stream_; }
  uint64_t size() const { return size_; }
  // "'clip.yuv'", or "standard input", for messages.
  const std::string& name() const { return name_; }
  // Reads up to n bytes at the current position; fewer only at the end of
  // the input or on a read error (then failed() is true).
  size_t ReadUpTo(uint8_t* data, size_t n);
  // Reads exactly bytes.size() bytes.
  bool Read(std::vector<uint8_t>* bytes);
  // One byte, or EOF.
  int ReadByte() { return std::getc(file_); }
  bool failed() const { return std::ferror(file_) != 0; }
  // Regular files only.
  bool Seek(uint64_t offset);

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool stream_ = false;
  uint64_t size_ = 0;
  std::string name_;
};

// Reads a whole (small) file, such as a BMP image.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes,
                   std::string* error);

// The same file, by device and inode (or the system's equivalent); false
// when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// "shots/clip.yuv" -> "clip.yuv".
std::string LastComponent(const std::string& path);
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
