// tintwell-snap's names on Windows: UTF-16 arguments kept as UTF-8, UTF-8
// names handed to the system as UTF-16, names outside every ANSI code page
// included, and what cannot name a file refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/native_path.h"
#include "support/scratch_directory.h"

namespace tintwell_tools {
namespace {

// Cyrillic, CJK and an emoji (a surrogate pair): no ANSI code page has all.
const wchar_t kWideName[] = L"\u0436\u65e5\U0001F4F7.bmp";
const char kUtf8Name[] = "\xD0\xB6\xE6\x97\xA5\xF0\x9F\x93\xB7.bmp";

TEST(ToolArguments, Utf16ArgumentsBecomeUtf8) {
  std::wstring args[] = {L"tintwell-snap.exe", L"decode", L"-o", kWideName,
                         L""};
  std::vector<wchar_t*> argv;
  for (std::wstring& a : args) argv.push_back(&a[0]);
  std::vector<std::string> utf8;
  ASSERT_TRUE(
      ArgumentsToUtf8(static_cast<int>(argv.size()), argv.data(), &utf8));
  EXPECT_EQ(utf8, (std::vector<std::string>{"tintwell-snap.exe", "decode", "-o",
                                            kUtf8Name, ""}));
}

TEST(ToolArguments, UnpairedSurrogateIsRefused) {
  for (wchar_t unit : {wchar_t(0xD83D), wchar_t(0xDCF7)}) {
    std::wstring arg = std::wstring(L"a") + unit + L".bmp";
    wchar_t* argv[] = {&arg[0]};
    std::vector<std::string> utf8;
    EXPECT_FALSE(ArgumentsToUtf8(1, argv, &utf8)) << std::hex << int(unit);
  }
}

TEST(ToolPaths, Utf8NameReachesTheSystemAsUtf16) {
  std::wstring wide;
  ASSERT_TRUE(ToWidePath(kUtf8Name, &wide));
  EXPECT_EQ(wide, kWideName);

  tintwell::testing::ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  std::filesystem::path native;
  ASSERT_TRUE(NativePath(dir.path().u8string() + "/" + kUtf8Name, &native));
  std::FILE* file = OpenFile(native, "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::fwrite("tintwell", 1, 8, file), 8u);
  EXPECT_EQ(std::fclose(file), 0);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{kUtf8Name});
  EXPECT_EQ(dir.ReadFile(kUtf8Name).size(), 8u);
  EXPECT_TRUE(std::filesystem::is_regular_file(native));
}

TEST(ToolPaths, WhatIsNoUtf8NameIsRefused) {
  const std::string refused[] = {
      "",
      std::string("a\0b.bmp", 7),  // a zero byte would cut the name short
      "\xFF.bmp",                  // not UTF-8 at all
      "\xC0\xAF.bmp",              // overlong form of '/'
      "\xED\xA0\x80.bmp",          // a surrogate, encoded
      "\xE6\x97",                  // cut off inside a character
      "\xF4\x90\x80\x80",          // past U+10FFFF
  };
  for (const std::string& name : refused) {
    std::wstring wide;
    std::filesystem::path native;
    EXPECT_FALSE(ToWidePath(name, &wide)) << "byte count " << name.size();
    EXPECT_FALSE(NativePath(name, &native)) << "byte count " << name.size();
  }
}

}  // namespace
}  // namespace tintwell_tools
