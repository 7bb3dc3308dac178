#include "tool_io.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "progress.h"
#include "wide_path.h"

namespace tintwell_tools {

int Fail(const std::string& message) {
  EndAnyProgressLine();
  std::fprintf(stderr, "tintwell-snap: %s\n", message.c_str());
  return kExitFailure;
}

PlanarLayout PlanarLayoutFor(FrameSize size) {
  PlanarLayout layout;
  layout.chroma_width = (size.width + 1) / 2;
  layout.chroma_height = (size.height + 1) / 2;
  layout.y_bytes = static_cast<size_t>(size.width) * size.height;
  layout.chroma_bytes =
      static_cast<size_t>(layout.chroma_width) * layout.chroma_height;
  layout.frame_bytes = layout.y_bytes + 2 * layout.chroma_bytes;
  return layout;
}

size_t BgraFrameBytes(FrameSize size) {
  return static_cast<size_t>(size.width) * size.height * 4;
}

InputFile::~InputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool InputFile::Open(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(FilePath(path), ec);
  if (ec || !fs::exists(status)) {
    *error = "cannot open '" + path + "': " +
             (ec ? ec.message() : std::string("no such file or directory"));
    return false;
  }
  if (!fs::is_regular_file(status)) {
    *error = "'" + path + "' is not a regular file";
    return false;
  }
  const uintmax_t length = fs::file_size(FilePath(path), ec);
  if (ec) {
    *error = "cannot read the size of '" + path + "': " + ec.message();
    return false;
  }
  file_ = OpenFile(path, "rb");
  if (file_ == nullptr) {
    *error = "cannot open '" + path + "': " + std::strerror(errno);
    return false;
  }
  size_ = length;
  return true;
}

bool InputFile::Read(std::vector<uint8_t>* bytes) {
  return std::fread(bytes->data(), 1, bytes->size(), file_) == bytes->size();
}

bool InputFile::Seek(uint64_t offset) {
#if defined(_WIN32)
  return _fseeki64(file_, static_cast<long long>(offset), SEEK_SET) == 0;
#else
  return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes,
                   std::string* error) {
  InputFile file;
  if (!file.Open(path, error)) return false;
  bytes->resize(static_cast<size_t>(file.size()));
  if (!file.Read(bytes)) {
    *error = "cannot read '" + path + "'";
    return false;
  }
  return true;
}

namespace {

size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot <= NameStart(path)) return path;
  return path.substr(0, dot);
}

bool HasExtension(const std::string& path, const char* extension) {
  const size_t n = std::strlen(extension);
  if (path.size() < NameStart(path) + n + 1) return false;
  for (size_t i = 0; i < n; ++i) {
    const char c = path[path.size() - n + i];
    if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) {
      return false;
    }
  }
  return true;
}

std::string FrameCountMismatch(const std::string& path, uint64_t file_bytes,
                               FrameSize size, const char* format,
                               size_t frame_bytes) {
  const std::string dims =
      std::to_string(size.width) + "x" + std::to_string(size.height);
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
  if (options.start >= available) {
    *error = holds + "; --start " + std::to_string(options.start) +
             " is past the end";
    return false;
  }
  const int64_t rest = available - options.start;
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
