// What tintwell-snap writes besides BMP and raw 4:2:0, as ffmpeg users
// expect it: PNG snapshots, raw packed BGRA and BGR frames for a rawvideo
// player, snapshots into an existing directory, and y4m that carries the
// matrix encode used back to decode.
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

constexpr int kW = 7, kH = 5, kFrames = 2;

class SnapFormats : public SnapTool {
 protected:
  void SetUp() override {
    SnapTool::SetUp();
    raw_ = RandomBytes(kFrames * PlanarFrameBytes(kW, kH), 12);
    WriteFile(Path("clip.yuv"), raw_);
  }
  std::vector<uint8_t> Decoded(int frame, int32_t selector) const {
    return DecodeFrame(&raw_[frame * PlanarFrameBytes(kW, kH)], kW, kH,
                       selector);
  }
  std::vector<uint8_t> raw_;
};

TEST_F(SnapFormats, PngSnapshotsHoldTheDecodedFrames) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"-o", Path("f-%02d.png")}, {"f-00.png", "f-01.png"}},
      {{"-o", Path("p.png"), "--frames", "1", "--start", "1"}, {"p.png"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"decode", "-q", "--size", "7x5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(Path("clip.yuv"));
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (size_t i = 0; i < c.names.size(); ++i) {
      const int frame = c.names.size() == 1 ? 1 : static_cast<int>(i);
      const std::vector<uint8_t> bytes = ReadFile(Path(c.names[i]));
      ASSERT_GT(bytes.size(), 8u);
      EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
      ExpectSnapshot(Path(c.names[i]), Decoded(frame, TINTWELL_BT601), kW, kH);
    }
  }
}

TEST_F(SnapFormats, RawPackedFramesGoToAFileOrStandardOutput) {
  std::vector<uint8_t> bgra, bgr;
  for (int f = 0; f < kFrames; ++f) {
    const std::vector<uint8_t> frame = Decoded(f, TINTWELL_BT709);
    bgra.insert(bgra.end(), frame.begin(), frame.end());
    for (size_t p = 0; p < frame.size(); p += 4) {
      bgr.insert(bgr.end(), frame.begin() + p, frame.begin() + p + 3);
    }
  }
  const std::string decode = Tool() + " decode -q --size 7x5 --matrix bt709 " +
                             Quote(Path("clip.yuv"));
  struct Case {
    std::string command;
    std::string file;
    const std::vector<uint8_t>* expected;
  };
  const Case cases[] = {
      {decode + " -pix_fmt bgr24 -o - > " + Quote(Path("out")), "out", &bgr},
      {decode + " -pix_fmt bgra -o - > " + Quote(Path("out")), "out", &bgra},
      {decode + " -o " + Quote(Path("frames.bgra")), "frames.bgra", &bgra},
      {decode + " --pix-fmt=bgr24 -o " + Quote(Path("frames.raw")),
       "frames.raw", &bgr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ToolRun run = RunShell(c.command);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(ReadFile(Path(c.file)) == *c.expected);
  }
  const ToolRun refused = RunTool(
      {"decode", "--size", "7x5", "-pix_fmt", "rgb24", Path("clip.yuv")});
  EXPECT_EQ(refused.exit_code, 2) << refused.output;
  EXPECT_NE(refused.output.find("decode writes bgra or bgr24"),
            std::string::npos)
      << refused.output;
}

TEST_F(SnapFormats, OutputThatIsADirectoryTakesTheSnapshots) {
  fs::create_directories(Path("shots"));
  const ToolRun run = RunTool(
      {"decode", "-q", "--size", "7x5", "-o", Path("shots"), Path("clip.yuv")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (int f = 0; f < kFrames; ++f) {
    ExpectSnapshot(Path("shots/clip-000" + std::to_string(f) + ".bmp"),
                   Decoded(f, TINTWELL_BT601), kW, kH);
  }
  // encode names its output after the first input, in the directory.
  const ToolRun encode = RunTool(
      {"encode", "-q", Path("shots/clip-0000.bmp"), "-o", Path("shots")});
  ASSERT_EQ(encode.exit_code, 0) << encode.output;
  EXPECT_EQ(ReadFile(Path("shots/clip-0000.yuv")).size(),
            PlanarFrameBytes(kW, kH));
}

// encode --matrix bt709 tags the y4m it writes; decode without --matrix
// then decodes with bt709, not the bt601 of untagged video.
TEST_F(SnapFormats, Y4mCarriesTheMatrixFromEncodeToDecode) {
  const std::vector<uint8_t> bgra = RandomBytes(6 * 4 * 4, 13);
  WriteFile(Path("in.bgra"), bgra);
  for (const Matrix& m : kMatrices) {
    SCOPED_TRACE(m.name);
    ToolRun run =
        RunTool({"encode", "-q", "-y", "-s", "6x4", "--matrix", m.name,
                 "-pix_fmt", "yuv420p", Path("in.bgra"), "-o", Path("x.y4m")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    run = RunTool({"decode", "-y", "-o", Path("x"), Path("x.y4m")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(
        run.output.find(std::string("(") + m.name + ", from the y4m tags"),
        std::string::npos)
        << run.output;
    const std::vector<uint8_t> planar =
        EncodeFrame(bgra.data(), 6, 4, m.selector);
    ExpectSnapshot(Path("x-0000.bmp"),
                   DecodeFrame(planar.data(), 6, 4, m.selector), 6, 4);
  }
}

}  // namespace
}  // namespace tintwell_snap_test
