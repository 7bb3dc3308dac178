// What tintwell-snap reads and writes besides BMP and raw 4:2:0, as ffmpeg
// users expect it: PNG snapshots, raw packed BGRA and BGR frames for a
// rawvideo player, snapshots into an existing directory, y4m that carries
// the matrix encode used back to decode, images of every kind told apart
// by their first bytes, and no file under a name that says another format.
#include <algorithm>
#include <cstdlib>
#include <iterator>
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

// Every extension that names a format the command does not write is
// refused, before anything is read or written; so is a name that says
// another of the formats it writes than the one asked for.
TEST_F(SnapFormats, NamesThatSayAnotherFormatAreRefused) {
  WriteFile(Path("in.bgra"), RandomBytes(kW * kH * 4, 14));
  const char* foreign_to_encode[] = {
      ".bmp",  ".png",  ".jpg",  ".JPEG", ".gif",  ".tif",  ".tiff",
      ".webp", ".bgra", ".bgr",  ".rgb",  ".rgba", ".nv12", ".nv21",
      ".yuyv", ".uyvy", ".mkv",  ".MKV",  ".webm", ".mp4",  ".m4v",
      ".mov",  ".avi",  ".ts",   ".mpg",  ".mpeg", ".flv",  ".wmv",
      ".h264", ".264",  ".h265", ".hevc", ".ivf"};
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  std::vector<Case> cases;
  for (const char* ext : foreign_to_encode) {
    cases.push_back({{"encode", "-s", "7x5", Path("in.bgra"), "-o",
                      Path(std::string("out") + ext)},
                     "which encode does not write"});
  }
  const Case others[] = {
      {{"encode", "-s", "7x5", "--y4m", Path("in.bgra"), "-o", Path("out.yuv")},
       "names raw 4:2:0 frames, but --y4m writes y4m"},
      {{"decode", "-s", "7x5", "-o", Path("f-%02d.jpg"), Path("clip.yuv")},
       "f-%02d.jpg' names a JPEG image, which decode does not write"},
      {{"decode", "-s", "7x5", "-o", Path("x.jpg"), Path("clip.yuv")},
       "names a JPEG image"},
      {{"decode", "-s", "7x5", "-o", Path("x.yuv"), Path("clip.yuv")},
       "names raw 4:2:0 frames"},
      {{"decode", "-s", "7x5", "-o", Path("x.Y4M"), Path("clip.yuv")},
       "names a y4m stream"},
      {{"decode", "-s", "7x5", "-o", Path("x.mkv"), Path("clip.yuv")},
       "names a Matroska video"},
      {{"decode", "-s", "7x5", "-pix_fmt", "bgra", "-o", Path("x.png"),
        Path("clip.yuv")},
       "names a PNG image, but -pix_fmt bgra writes raw bgra frames"},
      {{"decode", "-s", "7x5", "-pix_fmt", "bgr24", "-o", Path("x.bgra"),
        Path("clip.yuv")},
       "names raw BGRA frames, but -pix_fmt bgr24"},
  };
  cases.insert(cases.end(), std::begin(others), std::end(others));
  const size_t files = FileCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 2]);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(FileCount(), files);
  }
}

// Images made by ffmpeg, of every PNG kind and as BMP, under any name and
// from standard input, encode as the BGRA frames ffmpeg decodes them to.
TEST_F(SnapFormats, EncodeReadsImagesByTheirFirstBytes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::string size = "33x17";
  const std::string source =
      "ffmpeg -v error -y -f lavfi -i testsrc2=size=64x48 -vf scale=33:17 "
      "-frames:v 1 ";
  struct Case {
    std::string make;   // ffmpeg's options and the image's name
    std::string input;  // what encode is given
    int tolerance;      // levels between the two encodes (16-bit kinds)
  };
  const Case cases[] = {
      {"-pix_fmt rgb24 rgb.png", "rgb.png", 0},
      {"-pix_fmt rgba rgba.png", "rgba.png", 0},
      {"-pix_fmt pal8 pal.png", "pal.png", 0},
      {"-pix_fmt gray gray.png", "gray.png", 0},
      {"-pix_fmt ya8 ya.png", "ya.png", 0},
      {"-pix_fmt monob mono.png", "mono.png", 0},
      {"-pix_fmt rgb24 -flags +ildct adam7.png", "adam7.png", 0},
      {"-pix_fmt bgr24 rgb.bmp", "rgb.bmp", 0},
      {"-pix_fmt bgra rgba.bmp", "rgba.bmp", 0},
      // Told by their bytes, not their names.
      {"-pix_fmt rgb24 -f image2 -c:v png named.bmp", "named.bmp", 0},
      {"-pix_fmt bgr24 -f image2 -c:v bmp image.dat", "image.dat", 0},
      {"-pix_fmt rgb24 stdin.png", "- < stdin.png", 0},
      {"-pix_fmt bgr24 stdin.bmp", "- < stdin.bmp", 0},
      // ffmpeg's own 16-to-8-bit conversion dithers.
      {"-pix_fmt rgb48be deep.png", "deep.png", 1},
      {"-pix_fmt gray16be grey16.png", "grey16.png", 1},
  };
  const std::string in_dir = "cd " + Quote(dir_.string()) + " && ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    const std::string image = c.make.substr(c.make.rfind(' ') + 1);
    const ToolRun run =
        RunShell(in_dir + source + c.make + " && ffmpeg -v error -y -i " +
                 image + " -pix_fmt bgra -f rawvideo ref.bgra && " + Tool() +
                 " encode -q -y " + c.input + " -o image.yuv && " + Tool() +
                 " encode -q -y -s " + size + " ref.bgra -o ref.yuv");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<uint8_t> got = ReadFile(Path("image.yuv"));
    const std::vector<uint8_t> want = ReadFile(Path("ref.yuv"));
    ASSERT_EQ(got.size(), PlanarFrameBytes(33, 17));
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
    }
    EXPECT_LE(worst, c.tolerance);
  }
  // What is not an image where its name says one, or an image cut short,
  // is refused by name.
  WriteFile(Path("raw.png"), RandomBytes(33 * 17 * 4, 15));
  const std::vector<uint8_t> whole = ReadFile(Path("rgb.png"));
  WriteFile(Path("cut.png"), {whole.begin(), whole.begin() + whole.size() / 2});
  for (const auto& [input, message] :
       {std::pair<const char*, const char*>{
            "raw.png",
            "is named as an image but starts like neither a BMP "
            "nor a PNG file"},
        {"cut.png",
         "cut.png': its PNG pixels cannot be read (it ends early)"}}) {
    SCOPED_TRACE(input);
    const ToolRun run =
        RunTool({"encode", "-y", Path(input), "-o", Path("x.yuv")});
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace tintwell_snap_test
