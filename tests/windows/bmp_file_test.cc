// What Windows makes of the BMP writer's file: a handle that programs the
// host starts do not inherit, a disk too small for the frame reported as a
// failure, files the system will not open for writing refused, device names
// that write no file, and trailing dots and spaces dropped from the name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "snapshot/output_file.h"
#include "support/scratch_directory.h"
#include "tintwell.h"

namespace tintwell {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

// Returns what SaveARGB32ToBMP returns for a frame of zero bytes.
int32_t SaveFrame(const std::wstring& path, int32_t width, int32_t height) {
  const std::vector<uint8_t> bgra(size_t(width) * height * 4, 0x5A);
  return SaveARGB32ToBMP(path.c_str(), bgra.data(), width, width * 4, height);
}

size_t BmpBytes(int32_t width, int32_t height) {
  return 54 + size_t(width) * height * 4;
}

TEST(BmpFile, HandleIsNotInherited) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  OutputFile file;
  ASSERT_TRUE(file.Open(dir.WidePath("open.bmp").c_str()));
  const HANDLE handle = reinterpret_cast<HANDLE>(file.SystemHandle());
  DWORD flags = 0;
  ASSERT_TRUE(GetHandleInformation(handle, &flags)) << GetLastError();
  EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
  EXPECT_TRUE(file.Close());
}

// TINTWELL_SMALL_DRIVE names a directory on a filesystem much smaller than
// these frames (the Windows test stage mounts one for a Wine drive).
TEST(BmpFile, DiskTooSmallForTheFrameReturnsZero) {
  const char* small = std::getenv("TINTWELL_SMALL_DRIVE");
  if (small == nullptr || *small == '\0') {
    GTEST_SKIP() << "no small filesystem given in TINTWELL_SMALL_DRIVE";
  }
  ScratchDirectory dir(fs::u8path(small));
  ASSERT_TRUE(dir.ok());
  // The drive takes a small frame.
  ASSERT_EQ(SaveFrame(dir.WidePath("small.bmp"), 2, 2), 1);
  struct Case {
    const char* what;
    int32_t width, height;
  } const cases[] = {
      // The stream buffer holds it whole, so it reaches the disk at the
      // close; the C runtime's fclose then reports success all the same.
      {"frame within the stream buffer", 256, 256},
      {"full-HD frame", 1920, 1080},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveFrame(dir.WidePath("big.bmp"), c.width, c.height), 0)
        << c.what;
    std::error_code ec;
    fs::remove(dir / "big.bmp", ec);
  }
}

TEST(BmpFile, FileOpenWithoutSharingIsRefused) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  const std::wstring path = dir.WidePath("held.bmp");
  const HANDLE held =
      CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  EXPECT_EQ(SaveFrame(path, 2, 2), 0);
  CloseHandle(held);
  EXPECT_TRUE(dir.ReadFile("held.bmp").empty());
}

TEST(BmpFile, ReadOnlyFileIsRefusedAndKept) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  { std::ofstream(dir / "kept.bmp", std::ios::binary) << "kept"; }
  const std::wstring path = dir.WidePath("kept.bmp");
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // Wine maps the attribute to the Unix write permission, which root passes.
  const HANDLE probe =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool enforced = probe == INVALID_HANDLE_VALUE;
  if (enforced) {
    EXPECT_EQ(SaveFrame(path, 2, 2), 0);
    EXPECT_EQ(dir.ReadFile("kept.bmp").size(), 4u);
  } else {
    CloseHandle(probe);
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!enforced) {
    GTEST_SKIP() << "the system here opens read-only files for writing "
                    "(Wine run as root)";
  }
}

TEST(BmpFile, DeviceNameWritesNoFile) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  for (const std::wstring& path : {std::wstring(L"NUL"), dir.WidePath("NUL")}) {
    EXPECT_EQ(SaveFrame(path, 4, 4), 1);
  }
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(BmpFile, TrailingDotsAndSpacesLeaveTheName) {
  struct Case {
    const char* given;
    const char* stored;
  } const cases[] = {
      {"dot.bmp.", "dot.bmp"},
      {"space.bmp ", "space.bmp"},
      {"both.bmp. . ", "both.bmp"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(SaveFrame(dir.WidePath(c.given), 2, 2), 1) << c.given;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{c.stored}) << c.given;
    EXPECT_EQ(dir.ReadFile(c.stored).size(), BmpBytes(2, 2)) << c.given;
  }
}

}  // namespace
}  // namespace tintwell
