// POSIX output: the wide path is opened under its UTF-8 form, and each Write
// is one gathering writev straight from the caller's blocks, so no byte is
// copied in user space.
#if !defined(_WIN32)
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include "packed/output_file.h"
#include "packed/wide_path.h"

namespace tintwell {
namespace {

#if defined(PATH_MAX)
constexpr size_t kMaxPathBytes = PATH_MAX;
#else
constexpr size_t kMaxPathBytes = 4096;
#endif

#if defined(O_CLOEXEC)
constexpr int kCloseOnExec = O_CLOEXEC;
#else
constexpr int kCloseOnExec = 0;
#endif

#if defined(IOV_MAX)
constexpr int kMaxIovecs = IOV_MAX < kMaxBlocksPerWrite ? IOV_MAX
                                                        : kMaxBlocksPerWrite;
#else
constexpr int kMaxIovecs = 16;  // the least any POSIX system allows
#endif

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Open(const wchar_t* path) {
  char narrow[kMaxPathBytes];
  if (!WidePathToUtf8(path, narrow, sizeof narrow)) return false;
  // The mode and flags of fopen(path, "wb"); the descriptor is private to
  // this call, so it is not inherited by programs the host starts meanwhile.
  int fd;
  do {
    fd = ::open(narrow, O_WRONLY | O_CREAT | O_TRUNC | kCloseOnExec, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  fd_ = fd;
  return true;
}

bool OutputFile::Write(const ByteBlock* blocks, int count) {
  if (fd_ < 0) return false;
  iovec iov[kMaxBlocksPerWrite];
  int pending = 0;
  for (int i = 0; i < count; ++i) {
    if (blocks[i].size == 0) continue;
    iov[pending].iov_base = const_cast<uint8_t*>(blocks[i].data);
    iov[pending].iov_len = blocks[i].size;
    ++pending;
  }
  iovec* next = iov;
  while (pending > 0) {
    const int batch = pending < kMaxIovecs ? pending : kMaxIovecs;
    const ssize_t written = ::writev(fd_, next, batch);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A short write leaves the rest of the blocks for the next round.
    size_t done = static_cast<size_t>(written);
    while (pending > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --pending;
    }
    if (pending > 0) {
      next->iov_base = static_cast<uint8_t*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
  return true;
}

bool OutputFile::Close() {
  if (fd_ < 0) return false;
  const int fd = fd_;
  fd_ = -1;
  // The descriptor is released whatever close reports; it is never retried.
  return ::close(fd) == 0;
}

}  // namespace tintwell
#endif  // !defined(_WIN32)
