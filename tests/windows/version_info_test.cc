// The version resource of the DLL and of the tool, read back from the built
// files the way Explorer, installers and hosts read it: through the
// system's version API. Both carry the project's version in the fixed
// numbers and the strings, the product name, and their own file type and
// name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Binary {
  const wchar_t* path;
  const wchar_t* file_name;
  DWORD file_type;
};

// The resource of the file at `path`, empty when it has none.
std::vector<uint8_t> VersionResource(const wchar_t* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  std::vector<uint8_t> data(size);
  if (size == 0 || !GetFileVersionInfoW(path, 0, size, data.data())) {
    data.clear();
  }
  return data;
}

// The string `name` of the resource's first translation, empty when absent.
std::wstring VersionString(std::vector<uint8_t>& data, const wchar_t* name) {
  struct Translation {
    WORD language;
    WORD code_page;
  }* translation = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &size) ||
      size < sizeof(Translation)) {
    return std::wstring();
  }
  wchar_t key[96];
  swprintf(key, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
           translation->code_page, name);
  wchar_t* value = nullptr;
  if (!VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&value),
                      &size) ||
      size == 0) {
    return std::wstring();
  }
  return std::wstring(value);
}

std::wstring Widen(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

class VersionInfo : public testing::TestWithParam<Binary> {};

TEST_P(VersionInfo, CarriesTheProjectVersion) {
  const Binary& binary = GetParam();
  std::vector<uint8_t> data = VersionResource(binary.path);
  ASSERT_FALSE(data.empty()) << "no version resource in " << binary.path;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\",
                             reinterpret_cast<void**>(&fixed), &size));
  ASSERT_GE(size, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD high = (TINTWELL_VERSION_MAJOR << 16) | TINTWELL_VERSION_MINOR;
  const DWORD low = TINTWELL_VERSION_PATCH << 16;
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileType, binary.file_type);

  const std::wstring version = Widen(TINTWELL_VERSION);
  EXPECT_EQ(VersionString(data, L"FileVersion"), version);
  EXPECT_EQ(VersionString(data, L"ProductVersion"), version);
  EXPECT_EQ(VersionString(data, L"ProductName"), L"Tintwell");
  EXPECT_EQ(VersionString(data, L"OriginalFilename"), binary.file_name);
  const std::wstring description = VersionString(data, L"FileDescription");
  EXPECT_FALSE(description.empty());
  std::printf("%ls: %ls %ls, \"%ls\"\n", binary.file_name,
              VersionString(data, L"ProductName").c_str(),
              VersionString(data, L"FileVersion").c_str(), description.c_str());
}

std::vector<Binary> BuiltBinaries() {
  std::vector<Binary> binaries = {
      {TINTWELL_DLL_PATH, L"tintwell.dll", VFT_DLL}};
#if defined(TINTWELL_TOOL_PATH)
  binaries.push_back({TINTWELL_TOOL_PATH, L"tintwell-snap.exe", VFT_APP});
#endif
  return binaries;
}

INSTANTIATE_TEST_SUITE_P(Built, VersionInfo, testing::ValuesIn(BuiltBinaries()),
                         [](const testing::TestParamInfo<Binary>& info) {
                           return info.param.file_type == VFT_DLL ? "Library"
                                                                  : "Tool";
                         });

}  // namespace
