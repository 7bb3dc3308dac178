// tintwell-snap's files on Windows, named outside every ANSI code page:
// outputs written beside their target and renamed over it only when
// complete, snapshots through the library's writer, and inputs read and
// told apart by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/input_file.h"
#include "io/path_names.h"
#include "io/replacing_output.h"
#include "sinks/frame_sink.h"
#include "support/scratch_directory.h"

namespace tintwell_tools {
namespace {

namespace fs = std::filesystem;

// Greek, CJK and an emoji (a surrogate pair) in the directory and the name.
const char kDirName[] = "\xCE\xB1\xCE\xB2-\xE6\x97\xA5\xF0\x9F\x93\xB7";
const char kFileName[] = "\xD0\xB6\xE6\x9C\xAC\xF0\x9F\x8E\xA5.yuv";

class ToolFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    ASSERT_TRUE(fs::create_directory(scratch_ / kDirName));
  }
  // The directory's UTF-8 name, as it would come from the command line.
  std::string Utf8Path(const std::string& name) const {
    return scratch_.path().u8string() + "/" + kDirName + "/" + name;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch_ / kDirName)) {
      names.push_back(entry.path().filename().u8string());
    }
    return names;
  }
  std::string Contents(const std::string& name) const {
    const std::vector<uint8_t> bytes =
        scratch_.ReadFile(std::string(kDirName) + "/" + name);
    return std::string(bytes.begin(), bytes.end());
  }
  void Put(const std::string& name, const std::string& contents) {
    std::ofstream(scratch_ / (std::string(kDirName) + "/" + name),
                  std::ios::binary)
        << contents;
  }

  tintwell::testing::ScratchDirectory scratch_;
};

// Written beside the target, which keeps its bytes until the commit; an
// abandoned output leaves it as it was. Either way one entry is left.
TEST_F(ToolFiles, StreamOutputReplacesItsTargetOnlyWhenCommitted) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "abandoned");
    Put(kFileName, "old");
    ReplacingOutput out;
    std::string error;
    ASSERT_TRUE(out.Begin(Utf8Path(kFileName), ReplacingOutput::Writer::kStream,
                          /*overwrite=*/true, &error))
        << error;
    ASSERT_EQ(std::fwrite("new frames", 1, 10, out.stream()), 10u);
    ASSERT_EQ(std::fflush(out.stream()), 0);
    EXPECT_EQ(Contents(kFileName), "old");
    EXPECT_EQ(Entries().size(), 2u) << "the temporary file beside the target";
    if (commit) {
      ASSERT_TRUE(out.Commit(&error)) << error;
    } else {
      out.Abandon();
    }
    EXPECT_EQ(Contents(kFileName), commit ? "new frames" : "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{kFileName});
  }
}

TEST_F(ToolFiles, SnapshotGoesThroughTheLibraryUnderItsName) {
  const std::string name = std::string(kFileName) + ".bmp";
  const std::vector<uint8_t> bgra(2 * 2 * 4, 0x5A);
  std::string error;
  for (int round = 0; round < 2; ++round) {  // created, then replaced
    ASSERT_TRUE(WriteSnapshot(Utf8Path(name), bgra, {2, 2},
                              /*overwrite=*/round > 0, &error))
        << error;
    EXPECT_EQ(Entries(), std::vector<std::string>{name}) << "round " << round;
    EXPECT_EQ(Contents(name).size(), 54u + bgra.size()) << "round " << round;
  }
  // Without -y the existing snapshot is kept.
  EXPECT_FALSE(WriteSnapshot(Utf8Path(name), bgra, {2, 2},
                             /*overwrite=*/false, &error));
  EXPECT_NE(error.find("already exists; give -y"), std::string::npos) << error;
}

TEST_F(ToolFiles, InputsAreReadAndToldApartByName) {
  Put(kFileName, "twelve bytes");
  Put("other.yuv", "x");
  InputFile input;
  std::string error;
  ASSERT_TRUE(input.Open(Utf8Path(kFileName), &error)) << error;
  EXPECT_FALSE(input.is_stream());
  EXPECT_EQ(input.length(), 12);
  std::vector<uint8_t> bytes(12);
  EXPECT_EQ(ReadFully(input, bytes.data(), bytes.size()), 12u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "twelve bytes");

  EXPECT_TRUE(SameFile(Utf8Path(kFileName),
                       Utf8Path("../") + kDirName + "/" + kFileName));
  EXPECT_FALSE(SameFile(Utf8Path(kFileName), Utf8Path("other.yuv")));
  InputFile missing;
  EXPECT_FALSE(missing.Open(Utf8Path("missing.yuv"), &error));
}

}  // namespace
}  // namespace tintwell_tools
