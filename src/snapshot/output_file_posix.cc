// POSIX output: the wide path is opened under its UTF-8 form, and each Write
// is one gathering writev straight from the caller's blocks, so no byte is
// copied in user space.
#if !defined(_WIN32)
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include "snapshot/output_file.h"
#include "snapshot/wide_path.h"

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
constexpr int kMaxIovecs =
    IOV_MAX < kMaxBlocksPerWrite ? IOV_MAX : kMaxBlocksPerWrite;
#else
constexpr int kMaxIovecs = 16;  // the least any POSIX system allows
#endif

// A write to a pipe or socket whose reader has gone raises SIGPIPE, which
// ends a host that keeps the default disposition. While one of these lives,
// SIGPIPE is blocked in the calling thread; a SIGPIPE that a write raised
// meanwhile is taken off the thread's pending set before the old mask comes
// back, so the write fails with EPIPE and nothing else happens. A SIGPIPE
// that was pending before is left pending, and the host's handler and
// disposition are never touched. errno is kept for the caller.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    was_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    active_ = pthread_sigmask(SIG_BLOCK, &pipe_only_, &old_mask_) == 0;
  }
  ~SigpipeHeld() {
    if (!active_) return;
    const int saved_errno = errno;
    if (raised_ && !was_pending_) {
      // The signal is pending now unless another thread took it; waiting
      // zero seconds consumes it without blocking either way.
      const timespec no_wait = {0, 0};
      while (sigtimedwait(&pipe_only_, nullptr, &no_wait) < 0 &&
             errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    errno = saved_errno;
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  // Records that a write failed with EPIPE, which raised SIGPIPE.
  void NoteBrokenPipe() { raised_ = true; }

 private:
  sigset_t pipe_only_;
  sigset_t old_mask_;
  bool was_pending_ = false;
  bool active_ = false;
  bool raised_ = false;
};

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
  SigpipeHeld sigpipe_held;
  while (pending > 0) {
    const int batch = pending < kMaxIovecs ? pending : kMaxIovecs;
    const ssize_t written = ::writev(fd_, next, batch);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) sigpipe_held.NoteBrokenPipe();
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
