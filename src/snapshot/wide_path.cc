#include "snapshot/wide_path.h"

#include <cstdint>

namespace tintwell {
namespace {

constexpr uint32_t kHighSurrogateFirst = 0xD800;
constexpr uint32_t kLowSurrogateFirst = 0xDC00;
constexpr uint32_t kSurrogateLast = 0xDFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
// Where wchar_t has 16 bits, a path is UTF-16: a code point above the Basic
// Multilingual Plane comes as a high surrogate followed by a low one.
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

bool IsHighSurrogate(uint32_t unit) {
  return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}
bool IsLowSurrogate(uint32_t unit) {
  return unit >= kLowSurrogateFirst && unit <= kSurrogateLast;
}

// The code point starting at `*wide`, advancing past it; false for a value
// that is no Unicode scalar value (an unpaired surrogate, or above
// U+10FFFF).
bool NextCodePoint(const wchar_t*& wide, uint32_t* cp) {
  // A 32-bit wchar_t may be signed: negative values become huge and are
  // refused.
  const uint32_t unit = kWideIsUtf16 ? static_cast<uint16_t>(*wide++)
                                     : static_cast<uint32_t>(*wide++);
  if (kWideIsUtf16 && IsHighSurrogate(unit)) {
    const uint32_t low = static_cast<uint16_t>(*wide);
    if (!IsLowSurrogate(low)) return false;
    ++wide;
    *cp = 0x10000 + ((unit - kHighSurrogateFirst) << 10) +
          (low - kLowSurrogateFirst);
    return true;
  }
  *cp = unit;
  return (unit < kHighSurrogateFirst || unit > kSurrogateLast) &&
         unit <= kLastCodePoint;
}

}  // namespace

bool WidePathToUtf8(const wchar_t* wide, char* utf8, size_t capacity) {
  size_t used = 0;
  // Appends one byte, keeping room for the terminating zero.
  auto put = [&](uint32_t byte) {
    if (used + 1 >= capacity) return false;
    utf8[used++] = static_cast<char>(byte);
    return true;
  };
  while (*wide != L'\0') {
    uint32_t cp;
    if (!NextCodePoint(wide, &cp)) return false;
    bool ok;
    if (cp < 0x80) {
      ok = put(cp);
    } else if (cp < 0x800) {
      ok = put(0xC0 | (cp >> 6)) && put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      ok = put(0xE0 | (cp >> 12)) && put(0x80 | ((cp >> 6) & 0x3F)) &&
           put(0x80 | (cp & 0x3F));
    } else {
      ok = put(0xF0 | (cp >> 18)) && put(0x80 | ((cp >> 12) & 0x3F)) &&
           put(0x80 | ((cp >> 6) & 0x3F)) && put(0x80 | (cp & 0x3F));
    }
    if (!ok) return false;
  }
  if (capacity == 0) return false;
  utf8[used] = '\0';
  return true;
}

}  // namespace tintwell
