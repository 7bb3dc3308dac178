#include "packed/wide_path.h"

#include <cstdint>

namespace tintwell {

bool WidePathToUtf8(const wchar_t* wide, char* utf8, size_t capacity) {
  size_t used = 0;
  // Appends one byte, keeping room for the terminating zero.
  auto put = [&](uint32_t byte) {
    if (used + 1 >= capacity) return false;
    utf8[used++] = static_cast<char>(byte);
    return true;
  };
  for (; *wide != L'\0'; ++wide) {
    // wchar_t may be signed: negative values become huge and are refused.
    const uint32_t cp = static_cast<uint32_t>(*wide);
    bool ok;
    if (cp < 0x80) {
      ok = put(cp);
    } else if (cp < 0x800) {
      ok = put(0xC0 | (cp >> 6)) && put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      if (cp >= 0xD800 && cp <= 0xDFFF) return false;
      ok = put(0xE0 | (cp >> 12)) && put(0x80 | ((cp >> 6) & 0x3F)) &&
           put(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
      ok = put(0xF0 | (cp >> 18)) && put(0x80 | ((cp >> 12) & 0x3F)) &&
           put(0x80 | ((cp >> 6) & 0x3F)) && put(0x80 | (cp & 0x3F));
    } else {
      return false;
    }
    if (!ok) return false;
  }
  if (capacity == 0) return false;
  utf8[used] = '\0';
  return true;
}

}  // namespace tintwell
