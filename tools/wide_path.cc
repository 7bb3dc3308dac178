/*
 * Converts a path to the wide string handed to the library, with one implementation for Windows
 * and one for other systems. Both report text they cannot convert by returning false, and the
 * output is then not to be used, since it may hold a partial result.
 */
#include "wide_path.h"

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tintwell_tools {

#if defined(_WIN32)

bool ToWidePath(const std::string& path, std::wstring* wide) {
  if (path.empty()) return false;
  // The first call, without a buffer, only measures; the second must fill exactly that many units.
  const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(),
                                    static_cast<int>(path.size()), nullptr, 0);
  if (n <= 0) return false;
  wide->assign(static_cast<size_t>(n), L'\0');
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(),
                             static_cast<int>(path.size()), &(*wide)[0],
                             n) == n;
}

#else

bool ToWidePath(const std::string& path, std::wstring* wide) {
  wide->clear();
  size_t i = 0;
  while (i < path.size()) {
    const uint8_t lead = static_cast<uint8_t>(path[i]);
    int extra;
    uint32_t cp;
    if (lead < 0x80) {
      extra = 0;
      // 80..BF are continuation bytes, C0 and C1 could only start overlong forms, and F5 upward
      // would pass U+10FFFF, so none of them may lead.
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
    // Rejects a sequence cut off by the end of the path before the loop reads its missing bytes.
    if (path.size() - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const uint8_t next = static_cast<uint8_t>(path[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
      cp = cp << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const uint32_t min_for_length[] = {0, 0x80, 0x800, 0x10000};
    if (cp < min_for_length[extra] || (cp >= 0xD800 && cp <= 0xDFFF) ||
        cp > 0x10FFFF || cp == 0) {
      return false;
    }
    // One element per code point without surrogate pairs, which needs a wchar_t that can hold
    // 0x10FFFF.
    wide->push_back(static_cast<wchar_t>(cp));
    i += static_cast<size_t>(extra) + 1;
  }
  return !wide->empty();
}

#endif

}  // namespace tintwell_tools
