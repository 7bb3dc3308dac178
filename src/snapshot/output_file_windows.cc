// Windows output: the wide path goes to the wide-character open, and a large
// stream buffer turns the blocks into few large writes.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

#include "snapshot/output_file.h"

namespace tintwell {
namespace {

constexpr size_t kStreamBufferBytes = size_t{1} << 20;

// The flags of _wfopen(path, L"wb"), and _O_NOINHERIT: programs the host
// starts while a frame is written do not get the handle.
constexpr int kOpenFlags =
    _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT;
// A new file may be read and written, as _wfopen creates it.
constexpr int kNewFileMode = _S_IREAD | _S_IWRITE;

}  // namespace

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool OutputFile::Open(const wchar_t* path) {
  const int fd = _wopen(path, kOpenFlags, kNewFileMode);
  if (fd < 0) return false;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) {
    _close(fd);
    return false;
  }
  // Without a buffer of its own the stream would write in small pieces.
  std::setvbuf(file, nullptr, _IOFBF, kStreamBufferBytes);
  file_ = file;
  return true;
}

bool OutputFile::Write(const ByteBlock* blocks, int count) {
  if (file_ == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    if (blocks[i].size == 0) continue;
    if (std::fwrite(blocks[i].data, 1, blocks[i].size, file_) !=
        blocks[i].size) {
      return false;
    }
  }
  return true;
}

bool OutputFile::Close() {
  if (file_ == nullptr) return false;
  std::FILE* file = file_;
  file_ = nullptr;
  // A frame that fits the stream buffer reaches the file only now, and the
  // C runtime's fclose reports success even when that last write fails, so
  // the flush is checked on its own before the close.
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  return flushed && closed;
}

intptr_t OutputFile::SystemHandle() const {
  return file_ == nullptr ? -1 : _get_osfhandle(_fileno(file_));
}

}  // namespace tintwell
