#include "io/replacing_output.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include "io/native_path.h"
#include "io/path_names.h"
#include "report/messages.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tintwell_tools {
namespace fs = std::filesystem;
namespace {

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
  if (native.size() >= kMaxNativePath) return;
  std::copy(native.begin(), native.end(), pending_temp);
  pending_temp[native.size()] = 0;
  has_pending_temp.store(true);
}

void UnregisterTemp() { has_pending_temp.store(false); }

// The signals that end a run and take its temporary file along.
constexpr int kEndingSignals[] = {
    SIGINT,
    SIGTERM,
#if !defined(_WIN32)
    SIGHUP,
    SIGQUIT,
#endif
};

#if defined(_WIN32)
// Windows delivers console signals on a thread of their own; there is no
// window to close.
class SignalsBlocked {
 public:
  SignalsBlocked() {}
};
#else
// Holds the ending signals back while a temporary file is created and
// registered, so that none can end the run in between.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};
#endif

// The mode a new file gets: 0666 less the process's umask.
unsigned NewFileMode() {
#if defined(_WIN32)
  return 0666;
#else
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~static_cast<unsigned>(mask);
#endif
}

extern "C" void RemoveTempAndEnd(int signal_number) {
  if (has_pending_temp.exchange(false)) RemoveNative(pending_temp);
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
  for (int s : kEndingSignals) {
    if (std::signal(s, RemoveTempAndEnd) == SIG_IGN) std::signal(s, SIG_IGN);
  }
#if defined(SIGXFSZ)
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool TargetExists(const std::string& path) {
  fs::path native;
  fs::file_status status;
  std::string error;
  return path != "-" && LookUpName(path, "output", &native, &status, &error) &&
         fs::is_regular_file(status) && !IsWrittenInPlace(native, status);
}

bool WriteWhole(const std::string& path, ReplacingOutput::Writer writer,
                bool overwrite,
                const std::function<bool(const ReplacingOutput&)>& write,
                std::string* error) {
  ReplacingOutput output;
  if (!output.Begin(path, writer, overwrite, error)) return false;
  errno = 0;
  if (!write(output)) {
    const int reason = errno;
    output.Abandon();
    *error = "cannot write " + QuotedOutput(path) +
             (reason != 0 ? std::string(": ") + std::strerror(reason) : "");
    return false;
  }
  return output.Commit(error);
}

bool CheckTarget(const std::string& path, bool overwrite, std::string* error) {
  if (path == "-") return true;
  fs::path native;
  fs::file_status status;
  if (!LookUpName(path, "output", &native, &status, error)) return false;
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(native, ec);
  if (ec || !fs::exists(link)) return true;
  if (!fs::exists(status)) {
    *error = "cannot write " + QuotedOutput(path) +
             ": it is a symbolic link to a missing file";
    return false;
  }
  if (fs::is_directory(status)) {
    *error = "cannot write " + QuotedOutput(path) + ": it is a directory";
    return false;
  }
  if (fs::is_regular_file(status) && !overwrite &&
      !IsWrittenInPlace(native, status)) {
    *error = QuotedOutput(path) + " already exists; give -y to replace it";
    return false;
  }
  return true;
}

ReplacingOutput::~ReplacingOutput() {
  if (begun_) Abandon();
}

void ReplacingOutput::Reset() {
  UnregisterTemp();
  target_.clear();
  final_.clear();
  temp_.clear();
  fd_ = -1;
  stream_ = nullptr;
  library_path_.clear();
  to_stdout_ = false;
  overwrite_ = false;
  keep_owner_ = false;
  mode_ = 0;
  owner_ = 0;
  group_ = 0;
  begun_ = false;
}

bool ReplacingOutput::Begin(const std::string& path, Writer writer,
                            bool overwrite, std::string* error) {
  if (begun_) Abandon();
  if (!CheckTarget(path, overwrite, error)) return false;
  target_ = path;
  overwrite_ = overwrite;
  if (path == "-") return BeginStandardOutput(writer, error);
  fs::path native;
  fs::file_status status;
  if (!LookUpName(path, "output", &native, &status, error)) return false;
  if (fs::exists(status) &&
      (fs::is_directory(status) || IsWrittenInPlace(native, status))) {
    return BeginInPlace(native, status, writer, error);
  }
  int fd = -1;
  if (!ChooseFinalTarget(native, status, error) ||
      !CreateTemporaryFile(&fd, error)) {
    return false;
  }
  begun_ = true;
  return OpenTemporaryFile(fd, writer, error);
}

bool ReplacingOutput::BeginStandardOutput(Writer writer, std::string* error) {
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

// A device, FIFO or standard output is written where it is: it has no
// bytes to keep.
bool ReplacingOutput::BeginInPlace(const fs::path& native,
                                   const fs::file_status& status, Writer writer,
                                   std::string* error) {
  if (fs::is_directory(status)) {
    *error = "cannot write " + QuotedOutput(target_) + ": it is a directory";
    return false;
  }
  if (writer == Writer::kStream) {
    stream_ = OpenFile(native, "wb");
    if (stream_ == nullptr) {
      *error =
          "cannot open " + QuotedOutput(target_) + ": " + SystemError(errno);
      return false;
    }
  } else if (!ToLibraryPath(native, &library_path_)) {
    *error = "output name " + QuotedOutput(target_) + " is not valid text";
    return false;
  }
  begun_ = true;
  return true;
}

// The file to replace (the one a symbolic link names; the link stays), and
// the mode and owner the finished file gets.
bool ReplacingOutput::ChooseFinalTarget(const fs::path& native,
                                        const fs::file_status& status,
                                        std::string* error) {
  std::error_code ec;
  final_ = native;
  if (fs::is_symlink(fs::symlink_status(native, ec))) {
    final_ = fs::canonical(native, ec);
    if (ec) {
      *error = "cannot write " + QuotedOutput(target_) + ": " + ec.message();
      return false;
    }
  }
  mode_ = NewFileMode();
  if (fs::is_regular_file(status)) {
    // Like a write to the file itself, the replacement drops the set-id
    // bits.
    mode_ = static_cast<unsigned>(status.permissions() & fs::perms::mask &
                                  ~(fs::perms::set_uid | fs::perms::set_gid));
#if !defined(_WIN32)
    struct stat st;
    if (::stat(final_.c_str(), &st) == 0) {
      keep_owner_ = true;
      owner_ = st.st_uid;
      group_ = st.st_gid;
    }
#endif
  }
  return true;
}

// Creates the temporary file beside the final target, private until it is
// complete and registered for the signal handler before any signal can end
// the run.
bool ReplacingOutput::CreateTemporaryFile(int* fd, std::string* error) {
  const fs::path dir =
      final_.has_parent_path() ? final_.parent_path() : fs::path(".");
  int open_error = 0;
  {
    SignalsBlocked blocked;
    for (int attempt = 0; attempt < kTemporaryNameTries && *fd < 0; ++attempt) {
      temp_ = dir / TemporaryName(attempt);
      *fd = CreateExclusive(temp_);
      open_error = errno;
      if (*fd < 0 && open_error != EEXIST) break;
    }
    if (*fd >= 0) RegisterTemp(temp_);
  }
  if (*fd >= 0) return true;
  // Where the directory refuses new files, say so: the target itself may
  // well be writable.
  const bool directory_refuses =
      open_error == EACCES || open_error == EPERM || open_error == EROFS;
  *error = directory_refuses
               ? "cannot create a temporary file in '" +
                     Escaped(dir.u8string()) + "' for " +
                     QuotedOutput(target_) +
                     " (outputs are written whole beside their target, "
                     "then renamed over it): " +
                     SystemError(open_error)
               : "cannot write " + QuotedOutput(target_) + ": " +
                     SystemError(open_error);
  temp_.clear();
  return false;
}

// Hands the temporary file's descriptor to the writer.
bool ReplacingOutput::OpenTemporaryFile(int fd, Writer writer,
                                        std::string* error) {
  if (writer == Writer::kStream) {
    stream_ = StreamOf(fd);
    if (stream_ == nullptr) {
      const int e = errno;
      CloseDescriptor(fd);
      Abandon();
      *error = "cannot write " + QuotedOutput(target_) + ": " + SystemError(e);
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
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
      ok = false;
      e = errno;
    }
    if (!to_stdout_) {
      const int closed = std::fclose(stream_);
      if (ok && closed != 0) {
        ok = false;
        e = errno;
      }
    }
    stream_ = nullptr;
  }
  if (fd_ >= 0) {
    CloseDescriptor(fd_);
    fd_ = -1;
  }
  if (!ok) {
    *error = "cannot write " + QuotedOutput(target_) + ": " + SystemError(e);
    Abandon();
    return false;
  }
  if (!temp_.empty()) {
    std::error_code ec;
#if !defined(_WIN32)
    // The owner first: changing it may clear set-id bits of the mode. Only
    // a privileged process may give a file away; the group it may set to
    // one of its own.
    if (keep_owner_ && ::chown(temp_.c_str(), owner_, group_) != 0) {
      (void)!::chown(temp_.c_str(), static_cast<uid_t>(-1), group_);
    }
#endif
    fs::permissions(temp_, static_cast<fs::perms>(mode_),
                    fs::perm_options::replace, ec);
    if (!MoveInPlace(&ec)) {
      *error = (ec == std::errc::file_exists
                    ? QuotedOutput(target_) +
                          " appeared while it was written; give -y to "
                          "replace it"
                    : "cannot replace " + QuotedOutput(target_) + ": " +
                          ec.message());
      Abandon();
      return false;
    }
  }
  Reset();
  return true;
}

// Renames the temporary file to the target; without -y never over a file
// that appeared meanwhile, where the system can refuse that itself.
bool ReplacingOutput::MoveInPlace(std::error_code* ec) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (!overwrite_) {
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, final_.c_str(),
                    RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
      *ec = std::error_code(errno, std::generic_category());
      return false;
    }
  }
#endif
  fs::rename(temp_, final_, *ec);
  return !*ec;
}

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
