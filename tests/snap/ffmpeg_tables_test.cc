// The tool's own tables held against ffmpeg's: the y4m header it writes at
// every size and rate fits the line ffmpeg reads and says what it means,
// and each of ffmpeg's size names it takes is the size ffmpeg gives it.
#include <gtest/gtest.h>

#include <string>

#include "command_line/matrix_names.h"
#include "command_line/values.h"
#include "formats/y4m.h"
#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

using tintwell_tools::FrameRate;
using tintwell_tools::FrameSize;
using tintwell_tools::Y4mHeader;
using tintwell_tools::Y4mRange;

// The longest numbers a header can hold, and the usual ones.
const FrameSize kSizes[] = {
    {1, 1}, {640, 480}, {1920, 1080}, {3840, 2160}, {16384, 16384}};
const FrameRate kRates[] = {{25, 1}, {30000, 1001}, {2147483647, 2147483647}};

TEST(Y4mHeader, FitsTheLineFfmpegReadsAndSaysWhatItMeans) {
  for (const FrameSize size : kSizes) {
    for (const FrameRate rate : kRates) {
      for (const bool full : {false, true}) {
        for (const char* matrix : {"bt601", "bt709"}) {
          const std::string line =
              tintwell_tools::Y4mHeaderLine(size, rate, full, matrix);
          SCOPED_TRACE(line);
          EXPECT_LE(line.size(), tintwell_tools::kMaxY4mHeaderWritten);
          ASSERT_EQ(line.back(), '\n');
          Y4mHeader header;
          std::string error;
          ASSERT_TRUE(tintwell_tools::ParseY4mHeader(
              line.substr(tintwell_tools::kY4mMagicBytes,
                          line.size() - tintwell_tools::kY4mMagicBytes - 1),
              &header, &error))
              << error;
          EXPECT_EQ(header.size, size);
          EXPECT_EQ(header.rate.num, rate.num);
          EXPECT_EQ(header.rate.den, rate.den);
          EXPECT_EQ(header.matrix, matrix);
          EXPECT_EQ(header.chroma, "420jpeg");
          // Studio range may be left unsaid; full range never is.
          EXPECT_EQ(header.range == Y4mRange::kFull, full);
        }
      }
    }
  }
  // Tags are left out only where the line would be longer: all of them at
  // a small size, the redundant XYSCSS first at the usual ones.
  EXPECT_EQ(tintwell_tools::Y4mHeaderLine({6, 4}, {25, 1}, false, "bt601"),
            "YUV4MPEG2 W6 H4 F25:1 Ip A1:1 C420jpeg XYSCSS=420JPEG "
            "XCOLORRANGE=LIMITED XCOLORMATRIX=bt601\n");
  EXPECT_EQ(tintwell_tools::Y4mHeaderLine({640, 480}, {25, 1}, false, "bt601"),
            "YUV4MPEG2 W640 H480 F25:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED "
            "XCOLORMATRIX=bt601\n");
}

// ffprobe reads the header alone (frames larger than ffmpeg's own limit
// left aside) at the longest rate and both ranges.
TEST(Y4mHeader, FfprobeReadsTheLongestHeaders) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  for (const bool full : {false, true}) {
    const std::string line = tintwell_tools::Y4mHeaderLine(
        {8192, 8192}, {2147483647, 2147483647}, full, "bt709");
    SCOPED_TRACE(line);
    const ToolRun run = RunShell(
        "printf '%s' " + Quote(line) +
        " | ffprobe -v error -show_entries stream=width,height,color_range -of "
        "csv=p=0 -");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output,
              std::string("8192,8192,") + (full ? "pc" : "tv") + "\n");
  }
}

TEST(SizeNames, AreTheSizesFfmpegGivesThem) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  std::string command;
  std::string expected;
  for (size_t i = 0; i < tintwell_tools::kSizeNameCount; ++i) {
    const auto& named = tintwell_tools::kSizeNames[i];
    command +=
        "ffprobe -v error -f lavfi -i nullsrc=size=" + std::string(named.name) +
        " -show_entries stream=width,height -of csv=p=0; ";
    expected += std::to_string(named.size.width) + "," +
                std::to_string(named.size.height) + "\n";
    // And the tool takes the name in any letter case.
    std::string upper = named.name;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    FrameSize size;
    EXPECT_TRUE(tintwell_tools::ParseFrameSize(upper, &size)) << upper;
    EXPECT_EQ(size, named.size) << upper;
  }
  command += "true";
  const ToolRun run = RunShell(command);
  EXPECT_EQ(run.output, expected);
}

// ffmpeg's colour-space names for BT.601 and BT.709 name those matrices.
TEST(MatrixNames, TakeFfmpegsColourSpaceNames) {
  const std::pair<const char*, int32_t> names[] = {
      {"bt709", TINTWELL_BT709},
      {"BT709", TINTWELL_BT709},
      {"bt470bg", TINTWELL_BT601},
      {"smpte170m", TINTWELL_BT601},
      {"Bt601Full", TINTWELL_BT601_FULL}};
  for (const auto& [name, selector] : names) {
    const tintwell_tools::MatrixName* m = tintwell_tools::FindMatrix(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->selector, selector) << name;
  }
  EXPECT_EQ(tintwell_tools::FindMatrix("bt2020"), nullptr);
}

}  // namespace
}  // namespace tintwell_snap_test
