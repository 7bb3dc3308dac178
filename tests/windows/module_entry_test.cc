// The DLL as a host loads it at run time: from its directory by name, its
// export table holding exactly the library's functions under their plain
// names, callable from the loading thread and from threads started while
// it is loaded (each start and end of a thread runs the entry routine),
// then unloaded and loaded again.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_directory.h"
#include "tintwell.h"

namespace tintwell {
namespace {

namespace fs = std::filesystem;

// The build copies the DLL next to this program.
fs::path LibraryBesideThisProgram() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return fs::path();
  return fs::path(self).parent_path() / L"tintwell.dll";
}

// The names in a loaded module's export table, sorted.
std::vector<std::string> ExportedNames(HMODULE module) {
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<std::string> names;
  if (dir.Size == 0) return names;
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
      base + dir.VirtualAddress);
  const auto* name_rvas =
      reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    names.emplace_back(reinterpret_cast<const char*>(base + name_rvas[i]));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The build's exports (the one list in cmake/TintwellExports.cmake), sorted.
std::vector<std::string> ExpectedExports() {
  std::vector<std::string> names;
  std::stringstream list(TINTWELL_EXPORTS_TEXT);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

using BGRToBGRAFn = decltype(&BGRToBGRA);
using SaveARGB32ToBMPFn = decltype(&SaveARGB32ToBMP);

template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Widens a 2 x 1 BGR image through the loaded DLL.
bool WidensThroughTheDll(BGRToBGRAFn widen) {
  const uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
  uint8_t bgra[8] = {};
  const uint8_t want[8] = {1, 2, 3, 255, 4, 5, 6, 255};
  return widen(bgra, 2, 1, bgr, 2, 1) == 1 && std::equal(bgra, bgra + 8, want);
}

TEST(ModuleEntry, LoadsExportsItsFunctionsRunsOnThreadsAndUnloads) {
  const fs::path library = LibraryBesideThisProgram();
  ASSERT_FALSE(library.empty());
  testing::ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first load" : "second load");
    const HMODULE module = LoadLibraryW(library.c_str());
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    EXPECT_EQ(ExportedNames(module), ExpectedExports());

    const auto widen = Lookup<BGRToBGRAFn>(module, "BGRToBGRA");
    ASSERT_NE(widen, nullptr);
    EXPECT_TRUE(WidensThroughTheDll(widen));
    bool on_thread = false;
    std::thread([&] { on_thread = WidensThroughTheDll(widen); }).join();
    EXPECT_TRUE(on_thread);

    const auto save = Lookup<SaveARGB32ToBMPFn>(module, "SaveARGB32ToBMP");
    ASSERT_NE(save, nullptr);
    const uint8_t bgra[16] = {};
    EXPECT_EQ(save(dir.WidePath("frame.bmp").c_str(), bgra, 2, 8, 2), 1);
    EXPECT_EQ(dir.ReadFile("frame.bmp").size(), 70u);

    EXPECT_TRUE(FreeLibrary(module));
  }
}

}  // namespace
}  // namespace tintwell
