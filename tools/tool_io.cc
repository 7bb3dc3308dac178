/*
 * Opens and reads inputs, writes BMP snapshots, works out frame sizes, takes file names apart and
 * words the error messages of the commands. Functions that can fail return false and fill the
 * caller's error string; printing is left to Fail and UsageError. An InputFile must be opened
 * successfully before it is read or positioned, because those methods use its FILE pointer
 * unchecked. Open also decides whether the input is a stream, and ReadWholeFile relies on that
 * before it sizes its buffer from the length.
 */
#include "tool_io.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "progress.h"
#include "replacing_output.h"
#include "tintwell.h"
#include "wide_path.h"

namespace tintwell_tools {

int Fail(const std::string& message) {
  EndAnyProgressLine();
  std::fprintf(stderr, "tintwell-snap: %s\n", message.c_str());
  return kExitFailure;
}

// Writes one snapshot whole, or leaves whatever was at `name` as it was.
bool WriteSnapshot(const std::string& name, const std::vector<uint8_t>& bgra,
                   FrameSize size, std::string* error) {
  ReplacingOutput output;
  if (!output.Begin(name, ReplacingOutput::Writer::kLibrary, error)) {
    return false;
  }
  // Cleared so that a save which fails without setting errno is not blamed on an earlier call; a
  // reason of 0 is left out of the message.
  errno = 0;
  if (SaveARGB32ToBMP(output.LibraryPath().c_str(), bgra.data(), size.width,
                      size.width * 4, size.height) != 1) {
    // Saved before Abandon, whose own calls could overwrite errno.
    const int reason = errno;
    output.Abandon();
    *error = "cannot write '" + name + "'" +
             (reason != 0 ? std::string(": ") + std::strerror(reason) : "");
    return false;
  }
  return output.Commit(error);
}

// Borrows Fail for the printing but drops its status, since a usage error exits with 2, not 1.
int UsageError(const std::string& message) {
  Fail(message);
  std::fprintf(stderr,
               "Try 'tintwell-snap --help' for the commands and options.\n");
  return kExitUsage;
}

// Odd sides round up, so the last column or row still has chroma: 5x3 gives 3x2 chroma planes, 15
// + 2 * 6 = 27 bytes.
PlanarLayout PlanarLayoutFor(FrameSize size) {
  PlanarLayout layout;
  layout.chroma_width = (size.width + 1) / 2;
  layout.chroma_height = (size.height + 1) / 2;
  // The cast comes before the multiplication, so large frames do not overflow int.
  layout.y_bytes = static_cast<size_t>(size.width) * size.height;
  layout.chroma_bytes =
      static_cast<size_t>(layout.chroma_width) * layout.chroma_height;
  layout.frame_bytes = layout.y_bytes + 2 * layout.chroma_bytes;
  return layout;
}

std::string Dims(FrameSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

size_t BgraFrameBytes(FrameSize size) {
  return static_cast<size_t>(size.width) * size.height * 4;
}

InputFile::~InputFile() {
  // Standard input is borrowed, so it stays open for the rest of the process.
  if (owned_) std::fclose(file_);
}

bool InputFile::Open(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  if (path == "-") {
    UseBinaryMode(stdin);
    file_ = stdin;
    stream_ = true;
    name_ = "standard input";
    return true;
  }
  name_ = "'" + path + "'";
  fs::path native;
  if (!NativePath(path, &native)) {
    *error = "input name '" + path + "' is not valid text";
    return false;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(native, ec);
  if (ec || !fs::exists(status)) {
    *error = "cannot open " + name_ + ": " +
             (ec ? ec.message() : std::string("no such file or directory"));
    return false;
  }
  // On POSIX systems a directory may open for reading and fail only at the first read, so it is
  // refused here with a clear message.
  if (fs::is_directory(status)) {
    *error = "cannot read " + name_ + ": it is a directory";
    return false;
  }
  // Pipes and devices have no usable length, so size_ stays 0 for them.
  stream_ = !fs::is_regular_file(status);
  if (!stream_) {
    size_ = fs::file_size(native, ec);
    if (ec) {
      *error = "cannot read the size of " + name_ + ": " + ec.message();
      return false;
    }
  }
  file_ = OpenFile(native, "rb");
  if (file_ == nullptr) {
    *error = "cannot open " + name_ + ": " + std::strerror(errno);
    return false;
  }
  // Set only once fopen has succeeded, so the destructor never closes a null pointer.
  owned_ = true;
  return true;
}

size_t InputFile::ReadUpTo(uint8_t* data, size_t n) {
  return std::fread(data, 1, n, file_);
}

// A short read is false whether the input ended or failed; failed() tells the two apart.
bool InputFile::Read(std::vector<uint8_t>* bytes) {
  return ReadUpTo(bytes->data(), bytes->size()) == bytes->size();
}

bool InputFile::Seek(uint64_t offset) {
#if defined(_WIN32)
  // long is 32 bits on Windows, so plain fseek could not reach past 2 GiB.
  return _fseeki64(file_, static_cast<long long>(offset), SEEK_SET) == 0;
#else
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes,
                   std::string* error) {
  InputFile file;
  if (!file.Open(path, error)) return false;
  if (file.is_stream()) {
    *error = file.name() + " is not a regular file";
    return false;
  }
  // An empty file gives an empty vector and still counts as success.
  bytes->resize(static_cast<size_t>(file.size()));
  if (!file.Read(bytes)) {
    *error = "cannot read " + file.name();
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  fs::path native_a, native_b;
  // Standard input or output has no path to compare, so "-" matches nothing, not even another "-".
  if (a == "-" || b == "-" || !NativePath(a, &native_a) ||
      !NativePath(b, &native_b)) {
    return false;
  }
  std::error_code ec;
  return fs::equivalent(native_a, native_b, ec) && !ec;
}

namespace {

size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string LastComponent(const std::string& path) {
  return path.substr(NameStart(path));
}

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  // A dot in a directory name or at the start of the file name is no extension: "a.b/clip" and
  // ".hidden" come back unchanged.
  if (dot == std::string::npos || dot <= NameStart(path)) return path;
  return path.substr(0, dot);
}

bool HasExtension(const std::string& path, const char* extension) {
  const size_t n = std::strlen(extension);
  // Asks for at least one character before the extension, so a file named just ".bmp" does not
  // count. It also keeps the index below from running off the front of the path.
  if (path.size() < NameStart(path) + n + 1) return false;
  for (size_t i = 0; i < n; ++i) {
    const char c = path[path.size() - n + i];
    // Only the path's character is lowered, so callers must pass the extension in lower case.
    if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) {
      return false;
    }
  }
  return true;
}

std::string FrameCountMismatch(const std::string& path, uint64_t file_bytes,
                               FrameSize size, const char* format,
                               size_t frame_bytes) {
  const std::string dims = Dims(size);
  // Zero bytes is a whole number of frames, so the general message would be untrue for an empty
  // file.
  if (file_bytes == 0) return "'" + path + "' is empty";
  return "'" + path + "' is " + std::to_string(file_bytes) +
         " bytes, not a whole number of " + dims + " " + format +
         " frames (" + std::to_string(frame_bytes) +
         " bytes each); check --size";
}

bool SelectFrames(const Options& options, int64_t available,
                  const std::string& what, int64_t* first, int64_t* count,
                  std::string* error) {
  const std::string holds =
      what + " holds " + std::to_string(available) +
      (available == 1 ? " frame" : " frames");
  // Frames count from 0, so with 10 frames the last valid start is 9. An input without frames is
  // refused even at start 0.
  if (options.start >= available) {
    *error = holds + "; --start " + std::to_string(options.start) +
             " is past the end";
    return false;
  }
  const int64_t rest = available - options.start;
  // Compared with what is left instead of adding start and frames, a sum that could overflow. With
  // 10 frames and a start of 8, 2 are left and asking for 3 fails.
  if (options.has_frames && options.frames > rest) {
    *error = holds + "; --start " + std::to_string(options.start) +
             " --frames " + std::to_string(options.frames) + " asks for more";
    return false;
  }
  *first = options.start;
  *count = options.has_frames ? options.frames : rest;
  return true;
}

}  // namespace tintwell_tools
