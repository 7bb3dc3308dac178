// Outputs that are never half-written. A file output is written to a
// temporary file in the target's directory and renamed over the target only
// when it is complete; on a failure, or when SIGINT, SIGTERM or SIGHUP ends
// the run, the temporary file is removed and an existing target keeps its
// bytes.
// Standard output ("-") and files that are not regular files (devices,
// FIFOs) cannot be replaced and are written in place. An existing regular
// file is replaced only when the run allows it (-y); a hard-linked target
// is replaced by a new file, not written through the link.
#ifndef TINTWELL_TOOLS_SNAP_IO_REPLACING_OUTPUT_H_
#define TINTWELL_TOOLS_SNAP_IO_REPLACING_OUTPUT_H_

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace tintwell_tools {

class ReplacingOutput {
 public:
  // How the output is written: through stream() by the tool, or by the
  // library's BMP writer through LibraryPath().
  enum class Writer { kStream, kLibrary };

  ReplacingOutput() = default;
  // Abandons an output that was begun and not committed.
  ~ReplacingOutput();
  ReplacingOutput(const ReplacingOutput&) = delete;
  ReplacingOutput& operator=(const ReplacingOutput&) = delete;

  // Prepares `path` ("-" is standard output, for kStream only). False with
  // the system's reason when nothing can be written there, or when it is
  // an existing file and `overwrite` is false. At most one output is begun
  // at a time.
  bool Begin(const std::string& path, Writer writer, bool overwrite,
             std::string* error);

  // kStream: where to write.
  std::FILE* stream() const { return stream_; }
  // kLibrary: the path to hand to SaveARGB32ToBMP.
  const std::wstring& LibraryPath() const { return library_path_; }
  // True when the output is standard output.
  bool to_stdout() const { return to_stdout_; }

  // Finishes the output: flushes it and puts the temporary file in the
  // target's place. False with the reason otherwise (and then abandons it).
  bool Commit(std::string* error);
  // Removes the temporary file; an existing target is left as it was.
  void Abandon();

 private:
  bool BeginStandardOutput(Writer writer, std::string* error);
  bool BeginInPlace(const std::filesystem::path& native,
                    const std::filesystem::file_status& status, Writer writer,
                    std::string* error);
  bool ChooseFinalTarget(const std::filesystem::path& native,
                         const std::filesystem::file_status& status,
                         std::string* error);
  bool CreateTemporaryFile(int* fd, std::string* error);
  bool OpenTemporaryFile(int fd, Writer writer, std::string* error);
  void Reset();
  bool MoveInPlace(std::error_code* ec);

  std::string target_;  // as given, for messages
  std::filesystem::path final_;
  std::filesystem::path temp_;  // empty when written in place
  int fd_ = -1;                 // the temporary file, kLibrary only
  std::FILE* stream_ = nullptr;
  std::wstring library_path_;
  bool to_stdout_ = false;
  bool overwrite_ = false;
  bool keep_owner_ = false;  // give the temporary file the target's owner
  unsigned mode_ = 0;        // the mode the finished file gets
  unsigned owner_ = 0;
  unsigned group_ = 0;
  bool begun_ = false;
};

// Writes one output whole: begins `path`, lets `write` fill it and commits
// it. When `write` returns false the output is abandoned and the error
// names the file, with errno's reason if the failure set one.
bool WriteWhole(const std::string& path, ReplacingOutput::Writer writer,
                bool overwrite,
                const std::function<bool(const ReplacingOutput&)>& write,
                std::string* error);

// Checks, before anything is written, that `path` may be written: standard
// output, a new name, a device or FIFO, or an existing file when
// `overwrite` is true. False with the reason otherwise.
bool CheckTarget(const std::string& path, bool overwrite, std::string* error);
// True when `path` names an existing regular file (through links).
bool TargetExists(const std::string& path);

// Makes SIGINT and SIGTERM (and SIGHUP where it exists) remove the
// temporary file of the output under way before the signal ends the
// process as it would have. Signals the process ignores stay ignored. A
// write past the file size limit (SIGXFSZ) fails as a write error instead
// of ending the process.
void RemoveTemporaryFileOnSignals();

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_IO_REPLACING_OUTPUT_H_
