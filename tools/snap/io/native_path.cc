/*
 * Gives callers one set of calls for file names and keeps the platform differences inside two
 * alternative halves. On Windows, names are UTF-8 and are converted to UTF-16, and text that does
 * not convert is refused. Elsewhere the bytes reach the system unchanged, and only ToWidePath
 * decodes them, for the library's wide form. NativePath comes first: its result is what OpenFile,
 * CreateExclusive, IsStandardOutputFile and ToLibraryPath take.
 */
#include "io/native_path.h"

#include <cstdint>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tintwell_tools {

#if defined(_WIN32)

bool ToWidePath(const std::string& path, std::wstring* wide) {
  wide->clear();
  // MultiByteToWideChar takes a zero byte as a character; a name cannot.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  const int bytes = static_cast<int>(path.size());
  // With no output buffer the call only returns the number of UTF-16 units needed.
  // MB_ERR_INVALID_CHARS makes malformed text fail instead of being replaced by substitute
  // characters, which would name another file. As the length is passed explicitly, no terminator
  // is counted.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                    bytes, nullptr, 0);
  if (n <= 0) return false;
  wide->assign(static_cast<size_t>(n), L'\0');
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), bytes,
                             &(*wide)[0], n) == n;
}

bool NativePath(const std::string& path, std::filesystem::path* native) {
  std::wstring wide;
  if (!ToWidePath(path, &wide)) return false;
  *native = std::filesystem::path(wide);
  return true;
}

bool ToLibraryPath(const std::filesystem::path& native, std::wstring* wide) {
  *wide = native.wstring();
  return !wide->empty();
}

std::FILE* OpenFile(const std::filesystem::path& native, const char* mode) {
  // Widening char by char is enough for ASCII mode strings such as "rb".
  const std::wstring wide_mode(mode,
                               mode + std::char_traits<char>::length(mode));
  return _wfopen(native.c_str(), wide_mode.c_str());
}

int CreateExclusive(const std::filesystem::path& native) {
  // Without _O_BINARY the runtime would write each line feed as a carriage return and a line feed.
  return _wopen(native.c_str(),
                _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

void UseBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

// Windows names standard output by no path.
bool IsStandardOutputFile(const std::filesystem::path&) { return false; }

bool ArgumentsToUtf8(int argc, wchar_t** argv, std::vector<std::string>* utf8) {
  utf8->clear();
  for (int i = 0; i < argc; ++i) {
    const std::wstring arg(argv[i]);
    std::string out;
    // WideCharToMultiByte fails on a length of 0, so an empty argument skips the conversion and is
    // kept as an empty string.
    if (!arg.empty()) {
      const int units = static_cast<int>(arg.size());
      const int n =
          WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, arg.data(), units,
                              nullptr, 0, nullptr, nullptr);
      if (n <= 0) return false;
      out.assign(static_cast<size_t>(n), '\0');
      if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, arg.data(), units,
                              &out[0], n, nullptr, nullptr) != n) {
        return false;
      }
    }
    utf8->push_back(out);
  }
  return true;
}

#else

// Decodes one character per round: the lead byte gives the number of continuation bytes and the
// top bits, and each continuation byte adds six more. C3 A9, for instance, gives 3, then 3 << 6 |
// 0x29 = 0xE9.
bool ToWidePath(const std::string& path, std::wstring* wide) {
  wide->clear();
  size_t i = 0;
  while (i < path.size()) {
    const uint8_t lead = static_cast<uint8_t>(path[i]);
    int extra;
    uint32_t cp;
    // Leads C0 and C1 could only start overlong forms, and those above F4 only values past
    // U+10FFFF, so they match no branch, like a stray continuation byte.
    if (lead < 0x80) {
      extra = 0;
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return false;
    }
    // The character needs extra + 1 bytes. Checking first keeps the loop inside the string: a lead
    // of E2 with two bytes left is refused.
    if (path.size() - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const uint8_t next = static_cast<uint8_t>(path[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const uint32_t min_for_length[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 AF, for instance, decodes to 0x2F, below the 0x800 a three-byte form must reach. Zero
    // is refused as well, since a name cannot hold it.
    if (cp < min_for_length[extra] || (cp >= 0xD800 && cp <= 0xDFFF) ||
        cp > 0x10FFFF || cp == 0) {
      return false;
    }
    // Relies on a 32-bit wchar_t, as on Linux and macOS, where a character past U+FFFF fits in one
    // element without a surrogate pair.
    wide->push_back(static_cast<wchar_t>(cp));
    i += static_cast<size_t>(extra) + 1;
  }
  // An empty path skips the loop and is refused here.
  return !wide->empty();
}

bool NativePath(const std::string& path, std::filesystem::path* native) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  *native = std::filesystem::path(path);
  return true;
}

bool ToLibraryPath(const std::filesystem::path& native, std::wstring* wide) {
  return ToWidePath(native.native(), wide);
}

std::FILE* OpenFile(const std::filesystem::path& native, const char* mode) {
  return std::fopen(native.c_str(), mode);
}

// Readable and writable by the owner alone until the caller gives it its
// final mode.
int CreateExclusive(const std::filesystem::path& native) {
  // O_EXCL with O_CREAT also fails when the name is a symbolic link, even a dangling one, so the
  // file is not created at a link's target.
  return ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

void UseBinaryMode(std::FILE*) {}

bool IsStandardOutputFile(const std::filesystem::path& native) {
  struct stat target, out;
  // stat follows links, so a link to the output file matches too. Both numbers are compared
  // because inode numbers repeat across devices.
  return ::stat(native.c_str(), &target) == 0 &&
         ::fstat(STDOUT_FILENO, &out) == 0 && target.st_dev == out.st_dev &&
         target.st_ino == out.st_ino;
}

#endif

}  // namespace tintwell_tools
