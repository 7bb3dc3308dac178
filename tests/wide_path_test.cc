// WidePathToUtf8: every UTF-8 length, UTF-16 surrogate pairs where wchar_t
// has 16 bits, the values no file name can hold, and the output capacity.
#include "snapshot/wide_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tintwell {
namespace {

constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

// The UTF-8 form, or "refused".
std::string Convert(const std::wstring& wide, size_t capacity = 64) {
  char out[64];
  if (!WidePathToUtf8(wide.c_str(), out, capacity)) return "refused";
  return out;
}

TEST(WidePathToUtf8, EncodesEveryLength) {
  struct Case {
    const wchar_t* wide;
    const char* utf8;
  } const cases[] = {
      {L"", ""},
      {L"dir/a.bmp", "dir/a.bmp"},
      {L"\u00e9t\u00e9", "\xC3\xA9t\xC3\xA9"},
      {L"\u65e5\uFFFF", "\xE6\x97\xA5\xEF\xBF\xBF"},
      // Surrogate pairs where wchar_t has 16 bits, one value elsewhere.
      {L"\U0001F4F7.bmp", "\xF0\x9F\x93\xB7.bmp"},
      {L"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.wide), c.utf8) << Convert(c.wide);
  }
}

TEST(WidePathToUtf8, RefusesWhatNamesNoFile) {
  const wchar_t kHigh = static_cast<wchar_t>(0xD83D);
  const wchar_t kLow = static_cast<wchar_t>(0xDCF7);
  const std::wstring refused[] = {
      std::wstring(L"a") + kHigh,             // high surrogate at the end
      std::wstring(L"a") + kHigh + L"b",      // high surrogate, no low one
      std::wstring(L"a") + kLow + L"b",       // low surrogate alone
      std::wstring(1, kLow) + kHigh,          // the pair reversed
      std::wstring(1, kHigh) + kHigh + kLow,  // a high one before a pair
  };
  for (const std::wstring& wide : refused) {
    EXPECT_EQ(Convert(wide), "refused") << wide.size() << " units";
  }
  // Two surrogate values in a row are one code point only in UTF-16.
  const std::wstring pair = std::wstring(1, kHigh) + kLow;
  EXPECT_EQ(Convert(pair), kWideIsUtf16 ? "\xF0\x9F\x93\xB7" : "refused");
  if (!kWideIsUtf16) {
    EXPECT_EQ(Convert(std::wstring(1, static_cast<wchar_t>(0x110000))),
              "refused");
  }
}

// The result and its terminating zero must fit: a name cut short could name
// another file.
TEST(WidePathToUtf8, RefusesAResultThatDoesNotFit) {
  const std::wstring wide = L"ab\U0001F4F7";  // 2 + 4 bytes
  EXPECT_EQ(Convert(wide, 7), "ab\xF0\x9F\x93\xB7");
  EXPECT_EQ(Convert(wide, 6), "refused");
  EXPECT_EQ(Convert(wide, 3), "refused");
  EXPECT_EQ(Convert(L"", 1), "");
  EXPECT_EQ(Convert(L"", 0), "refused");
}

}  // namespace
}  // namespace tintwell
