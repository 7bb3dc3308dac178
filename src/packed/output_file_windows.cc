// Windows output: the wide path goes to the wide-character open, and a large
// stream buffer turns the blocks into few large writes.
#include <stdio.h>

#include "packed/output_file.h"

namespace tintwell {
namespace {

constexpr size_t kStreamBufferBytes = size_t{1} << 20;

}  // namespace

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool OutputFile::Open(const wchar_t* path) {
  std::FILE* file = _wfopen(path, L"wb");
  if (file == nullptr) return false;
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
  return std::fclose(file) == 0;
}

}  // namespace tintwell
