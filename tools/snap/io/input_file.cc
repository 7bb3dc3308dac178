/*
 * Reads a named file or standard input through stdio, with loops that build full reads out of
 * short ones. Open must succeed before the other reading calls, since they use file_ directly. It
 * sets length_ for a regular file alone; otherwise the length stays -1, which marks a stream and
 * makes Seek refuse. The loops stop at a read of 0 bytes, so a caller that gets a short count asks
 * failed() whether it was an error or the end.
 */
#include "io/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/native_path.h"
#include "io/path_names.h"
#include "report/messages.h"

namespace tintwell_tools {
namespace {

// The first read of a frame asks for this much; each further one doubles.
constexpr size_t kFirstGrowth = size_t{1} << 20;
// Bytes dropped per read.
constexpr size_t kDiscardBlock = size_t{64} << 10;

}  // namespace

size_t ReadFully(ByteInput& input, uint8_t* data, size_t n) {
  size_t got = 0;
  while (got < n) {
    const size_t r = input.Read(data + got, n - got);
    if (r == 0) break;
    got += r;
  }
  return got;
}

size_t ReadGrowing(ByteInput& input, size_t n, std::vector<uint8_t>* bytes) {
  size_t got = 0;
  while (got < n) {
    // For a frame of 5 MiB and an empty vector the sizes are 1, 2, 4 and 5 MiB, each step taken
    // once the one before is full. A vector already long enough from an earlier frame is not
    // resized.
    if (bytes->size() <= got) {
      const size_t grown = std::max(kFirstGrowth, bytes->size() * 2);
      bytes->resize(std::min(n, grown));
    }
    const size_t want = std::min(n, bytes->size()) - got;
    const size_t r = ReadFully(input, bytes->data() + got, want);
    got += r;
    // ReadFully falls short only at the end or on an error, so stop before growing again.
    if (r < want) break;
  }
  return got;
}

uint64_t DiscardBytes(ByteInput& input, uint64_t n) {
  // The block is no larger than n, so a short discard allocates little.
  std::vector<uint8_t> block(
      static_cast<size_t>(std::min<uint64_t>(n, kDiscardBlock)));
  uint64_t done = 0;
  while (done < n) {
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(n - done, block.size()));
    const size_t got = input.Read(block.data(), want);
    if (got == 0) break;
    done += got;
  }
  return done;
}

InputFile::~InputFile() {
  // Standard input is borrowed and stays open; owned_ is set only after OpenFile succeeds.
  if (owned_) std::fclose(file_);
}

bool InputFile::Open(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  // Set before anything can fail, because the messages below use it.
  name_ = QuotedInput(path);
  if (path == "-") {
    UseBinaryMode(stdin);
    file_ = stdin;
    return true;
  }
  fs::path native;
  fs::file_status status;
  if (!LookUpName(path, "input", &native, &status, error)) return false;
  std::error_code ec;
  if (!fs::exists(status)) {
    // The status above follows links, so a link to a missing file looks like no file at all.
    // Asking about the link itself tells the two apart.
    const bool dangling = fs::is_symlink(fs::symlink_status(native, ec)) && !ec;
    *error = "cannot open " + name_ + ": " +
             (dangling ? std::string("it is a symbolic link to a missing file")
                       : "no such file or directory");
    return false;
  }
  if (fs::is_directory(status)) {
    *error = "cannot read " + name_ + ": it is a directory";
    return false;
  }
  if (fs::is_regular_file(status)) {
    const uintmax_t size = fs::file_size(native, ec);
    if (ec) {
      *error = "cannot read the size of " + name_ + ": " + ec.message();
      return false;
    }
    length_ = static_cast<int64_t>(size);
  }
  file_ = OpenFile(native, "rb");
  if (file_ == nullptr) {
    *error = "cannot open " + name_ + ": " + std::strerror(errno);
    return false;
  }
  owned_ = true;
  return true;
}

size_t InputFile::Read(uint8_t* data, size_t n) {
  // Cleared so that a value left by an earlier call is not reported as the reason for this read.
  errno = 0;
  const size_t got = std::fread(data, 1, n, file_);
  if (got < n && std::ferror(file_)) read_errno_ = errno;
  return got;
}

bool InputFile::failed() const { return std::ferror(file_) != 0; }

std::string InputFile::failure() const {
  return read_errno_ != 0 ? std::strerror(read_errno_) : "";
}

bool InputFile::Seek(uint64_t offset) {
  if (is_stream()) return false;
#if defined(_WIN32)
  return _fseeki64(file_, static_cast<long long>(offset), SEEK_SET) == 0;
#else
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace tintwell_tools
