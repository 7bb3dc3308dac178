/*
 * Takes names apart as text and asks the file system what they refer to. The component and
 * extension helpers work on the string alone and measure from NameStart, so a dot in a directory's
 * name does not count as an extension. The lookups that start from a string convert it with
 * NativePath first, and a name that fails there is reported or answered with false.
 */
#include "io/path_names.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/native_path.h"
#include "report/messages.h"

namespace tintwell_tools {
namespace {

size_t NameStart(const std::string& path) {
  // A backslash separates components on every platform here, whereas EndsWithSeparator accepts it
  // on Windows only.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

bool LookUpName(const std::string& path, const char* role,
                std::filesystem::path* native,
                std::filesystem::file_status* status, std::string* error) {
  if (!NativePath(path, native)) {
    *error =
        std::string(role) + " name '" + Escaped(path) + "' is not valid text";
    return false;
  }
  // The code is not examined: true means only that the name could be converted, and a missing file
  // shows in *status.
  std::error_code ec;
  *status = std::filesystem::status(*native, ec);
  return true;
}

bool IsWrittenInPlace(const std::filesystem::path& native,
                      const std::filesystem::file_status& status) {
  namespace fs = std::filesystem;
  if (fs::is_regular_file(status)) return IsStandardOutputFile(native);
  return fs::exists(status) && !fs::is_directory(status);
}

std::string LastComponent(const std::string& path) {
  return path.substr(NameStart(path));
}

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  // A dot that opens the component starts a hidden name, not an extension, so ".yuv" is returned
  // whole. In "a.b/clip" the dot at 1 lies before the component's start at 4.
  if (dot == std::string::npos || dot <= NameStart(path)) return path;
  return path.substr(0, dot);
}

std::string Extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot <= NameStart(path)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool HasExtension(const std::string& path, const char* extension) {
  const size_t n = std::strlen(extension);
  // The extra 1 asks for a character before the extension: "a.bmp" passes, ".bmp" alone does not.
  if (path.size() < NameStart(path) + n + 1) return false;
  for (size_t i = 0; i < n; ++i) {
    const char c = path[path.size() - n + i];
    // Only the path's character is lowered, so `extension` must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) {
      return false;
    }
  }
  return true;
}

bool EndsWithSeparator(const std::string& path) {
  if (path.empty()) return false;
  const char last = path.back();
#if defined(_WIN32)
  if (last == '\\') return true;
#endif
  return last == '/';
}

bool IsDirectory(const std::string& path) {
  std::filesystem::path native;
  std::error_code ec;
  return NativePath(path, &native) && std::filesystem::is_directory(native, ec);
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  fs::path native_a, native_b;
  // "-" stands for standard input, so it is not looked up as a file.
  if (a == "-" || b == "-" || !NativePath(a, &native_a) ||
      !NativePath(b, &native_b)) {
    return false;
  }
  std::error_code ec;
  return fs::equivalent(native_a, native_b, ec) && !ec;
}

}  // namespace tintwell_tools
