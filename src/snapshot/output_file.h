// A file opened for binary writing (created or truncated) by a
// wide-character path, written in blocks gathered from several places.
#ifndef TINTWELL_SNAPSHOT_OUTPUT_FILE_H_
#define TINTWELL_SNAPSHOT_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>

namespace tintwell {

struct ByteBlock {
  const uint8_t* data;
  size_t size;
};

// The most blocks one Write call takes.
constexpr int kMaxBlocksPerWrite = 128;

class OutputFile {
 public:
  OutputFile() = default;
  // Closes a file still open, ignoring the result.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing, creating or truncating it; false when it
  // cannot be opened (nothing is created then, as far as the system allows).
  bool Open(const wchar_t* path);

  // Writes the blocks in order (count <= kMaxBlocksPerWrite); false when not
  // every byte reached the file.
  bool Write(const ByteBlock* blocks, int count);

  // Closes the file; false when the close reports an error, for example
  // buffered bytes that could not be written.
  bool Close();

#if defined(_WIN32)
  // The Windows HANDLE of the open file, as an integer (-1 when none is
  // open), for tests of how it is opened.
  intptr_t SystemHandle() const;
#endif

 private:
#if defined(_WIN32)
  std::FILE* file_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace tintwell

#endif  // TINTWELL_SNAPSHOT_OUTPUT_FILE_H_
