/*
 * Writes an output so that its target changes only once everything is complete. Begin creates a
 * temporary file next to the target and offers it as a stream or as a path for the library; Commit
 * closes it and renames it over the target, while Abandon, also run by the destructor, removes it.
 * Standard output, devices and FIFOs are written directly, and an empty temp_ tells Commit there
 * is nothing to rename. The temporary name is also kept in a process-wide buffer for the signal
 * handler, which has room for one output at a time.
 */
#include "replacing_output.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include "wide_path.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace tintwell_tools {
namespace fs = std::filesystem;
namespace {

// A leftover file from an earlier process with the same id costs one try; after 100 taken names
// Begin gives up.
constexpr int kTemporaryNameTries = 100;

#if defined(_WIN32)
using NativeChar = wchar_t;
constexpr size_t kMaxNativePath = 32768;
int RemoveNative(const NativeChar* path) { return _wunlink(path); }
int ProcessId() { return _getpid(); }
std::FILE* StreamOf(int fd) { return _fdopen(fd, "wb"); }
void CloseDescriptor(int fd) { _close(fd); }
#else
using NativeChar = char;
constexpr size_t kMaxNativePath = 4096;
int RemoveNative(const NativeChar* path) { return ::unlink(path); }
int ProcessId() { return static_cast<int>(::getpid()); }
std::FILE* StreamOf(int fd) { return ::fdopen(fd, "wb"); }
void CloseDescriptor(int fd) { ::close(fd); }
#endif

// The temporary file a signal handler removes. The tool writes one output
// at a time; the name is stored before the flag is raised.
NativeChar pending_temp[kMaxNativePath];
std::atomic<bool> has_pending_temp{false};

void RegisterTemp(const fs::path& temp) {
  const auto& native = temp.native();
  // A name that would not fit with its terminating zero is not registered, which keeps the copy
  // inside the buffer.
  if (native.size() >= kMaxNativePath) return;
  std::copy(native.begin(), native.end(), pending_temp);
  pending_temp[native.size()] = 0;
  has_pending_temp.store(true);
}

void UnregisterTemp() { has_pending_temp.store(false); }

// Runs inside a signal handler, so it uses a plain buffer and a direct unlink rather than
// fs::path, which may allocate. Exchanging the flag ensures the file is removed at most once.
extern "C" void RemoveTempAndEnd(int signal_number) {
  if (has_pending_temp.exchange(false)) RemoveNative(pending_temp);
  // Restoring the default action and raising the signal again ends the process by that signal, so
  // its parent sees the real cause.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

std::string SystemError(int error_number) {
  return std::generic_category().message(error_number);
}

// One name per process and try; O_EXCL refuses a name that exists, so a
// stale file or a planted link is never opened.
std::string TemporaryName(int attempt) {
  return ".tintwell-snap-" + std::to_string(ProcessId()) + "-" +
         std::to_string(attempt) + ".tmp";
}

}  // namespace

void RemoveTemporaryFileOnSignals() {
  int signals[] = {SIGINT, SIGTERM,
#if defined(SIGHUP)
                   SIGHUP
#endif
  };
  for (int s : signals) {
    // A signal that was ignored at start, as under nohup, is set back to ignored.
    if (std::signal(s, RemoveTempAndEnd) == SIG_IGN) std::signal(s, SIG_IGN);
  }
}

ReplacingOutput::~ReplacingOutput() {
  if (begun_) Abandon();
}

// Only forgets state and closes or deletes nothing. Commit and Abandon call it after the rename or
// removal, so the file stays registered for the signal handler until then.
void ReplacingOutput::Reset() {
  UnregisterTemp();
  target_.clear();
  final_.clear();
  temp_.clear();
  fd_ = -1;
  stream_ = nullptr;
  library_path_.clear();
  to_stdout_ = false;
  keep_mode_ = false;
  mode_ = 0;
  begun_ = false;
}

bool ReplacingOutput::Begin(const std::string& path, Writer writer,
                            std::string* error) {
  if (begun_) Abandon();
  target_ = path;
  if (path == "-") {
    if (writer != Writer::kStream) {
      *error = "BMP snapshots cannot go to standard output";
      return false;
    }
    UseBinaryMode(stdout);
    stream_ = stdout;
    to_stdout_ = true;
    begun_ = true;
    return true;
  }
  fs::path native;
  if (!NativePath(path, &native)) {
    *error = "output name '" + path + "' is not valid text";
    return false;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(native, ec);
  // A target that does not exist yet passes this test and goes on to the temporary file.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    if (fs::is_directory(status)) {
      *error = "cannot write '" + path + "': it is a directory";
      return false;
    }
    // A device or FIFO is written where it is: it has no bytes to keep.
    if (writer == Writer::kStream) {
      stream_ = OpenFile(native, "wb");
      if (stream_ == nullptr) {
        *error = "cannot open '" + path + "': " + SystemError(errno);
        return false;
      }
    } else if (!ToLibraryPath(native, &library_path_)) {
      *error = "output name '" + path + "' is not valid text";
      return false;
    }
    begun_ = true;
    return true;
  }
  final_ = native;
  if (fs::is_symlink(fs::symlink_status(native, ec))) {
    // Replace the file the link names, and keep the link.
    final_ = fs::canonical(native, ec);
    if (ec) {
      *error = "cannot write '" + path + "': " + ec.message();
      return false;
    }
  }
  // The rename puts a new file in place of the old one, so the old permissions are noted here and
  // applied by Commit.
  if (fs::is_regular_file(status)) {
    keep_mode_ = true;
    mode_ = static_cast<unsigned>(status.permissions() & fs::perms::mask);
  }
  // The temporary file shares the target's directory because a rename cannot cross file systems. A
  // bare name such as "out.yuv" has no parent path and uses ".".
  const fs::path dir = final_.has_parent_path() ? final_.parent_path()
                                                : fs::path(".");
  int fd = -1;
  int open_error = 0;
  for (int attempt = 0; attempt < kTemporaryNameTries && fd < 0; ++attempt) {
    temp_ = dir / TemporaryName(attempt);
    fd = CreateExclusive(temp_);
    // Only a name that is already taken is worth another try; other errors, such as a missing
    // directory, would repeat for each name.
    open_error = errno;
    if (fd < 0 && open_error != EEXIST) break;
  }
  if (fd < 0) {
    *error = "cannot create '" + path + "': " + SystemError(open_error);
    // The name may belong to another file, so it is dropped before any cleanup could remove it.
    temp_.clear();
    return false;
  }
  RegisterTemp(temp_);
  begun_ = true;
  if (writer == Writer::kStream) {
    stream_ = StreamOf(fd);
    if (stream_ == nullptr) {
      // Saved first, because closing and removing the file may change errno. No stream took over
      // the descriptor, so it is closed by hand.
      const int e = errno;
      CloseDescriptor(fd);
      Abandon();
      *error = "cannot write '" + path + "': " + SystemError(e);
      return false;
    }
    return true;
  }
  // A directory whose name the library cannot be handed (bytes that are
  // not UTF-8, on POSIX) is reached through the open descriptor instead.
  if (ToLibraryPath(temp_, &library_path_)) {
    CloseDescriptor(fd);
  } else {
    fd_ = fd;
    ToLibraryPath("/dev/fd/" + std::to_string(fd), &library_path_);
  }
  return true;
}

bool ReplacingOutput::Commit(std::string* error) {
  if (!begun_) return false;
  bool ok = true;
  int e = 0;
  if (stream_ != nullptr) {
    // Buffered bytes reach the file only now, so an earlier write that seemed to succeed can still
    // fail here.
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
      ok = false;
      e = errno;
    }
    // Standard output belongs to the process and is flushed but not closed.
    if (!to_stdout_) {
      const int closed = std::fclose(stream_);
      if (ok && closed != 0) {
        ok = false;
        e = errno;
      }
    }
    // Keeps Abandon from closing the stream a second time on the failure path below.
    stream_ = nullptr;
  }
  if (fd_ >= 0) {
    CloseDescriptor(fd_);
    fd_ = -1;
  }
  if (!ok) {
    Abandon();
    *error = "cannot write '" + target_ + "': " + SystemError(e);
    return false;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    if (keep_mode_) {
      fs::permissions(temp_, static_cast<fs::perms>(mode_),
                      fs::perm_options::replace, ec);
    }
    // The descriptor and stream are closed by now, which Windows needs before a file can be
    // renamed.
    fs::rename(temp_, final_, ec);
    if (ec) {
      Abandon();
      *error = "cannot replace '" + target_ + "': " + ec.message();
      return false;
    }
  }
  Reset();
  return true;
}

// Closes before removing, since Windows does not delete a file that is open in this way. Calling
// it with nothing begun only resets the fields.
void ReplacingOutput::Abandon() {
  if (stream_ != nullptr && !to_stdout_) std::fclose(stream_);
  if (fd_ >= 0) CloseDescriptor(fd_);
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
  Reset();
}

}  // namespace tintwell_tools
