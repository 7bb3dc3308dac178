// tintwell-snap's y4m read by Debian's ffmpeg at the sizes and rates video
// comes in: full HD and 4K, NTSC rates, every matrix, a few frames each.
#include <string>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

TEST_F(SnapTool, FfmpegReadsEncodesY4mAtFullHdAnd4kNtscRates) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  struct Case {
    const char* size;
    const char* rate;     // as given to -r
    const char* ffprobe;  // r_frame_rate as ffprobe shows it
    const char* matrix;
    const char* range;  // color_range as ffprobe shows it
  };
  const Case cases[] = {
      {"1920x1080", "29.97", "30000/1001", "bt709", "tv"},
      {"1920x1080", "24000:1001", "24000/1001", "bt601", "tv"},
      {"1920x1080", "59.94", "60000/1001", "bt709full", "pc"},
      {"3840x2160", "29.97", "30000/1001", "bt709", "tv"},
      {"3840x2160", "23.976", "24000/1001", "bt601full", "pc"},
      {"3840x2160", "50", "50/1", "bt601", "tv"},
  };
  std::string made;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " " + c.rate + " " + c.matrix);
    if (made != c.size) {
      // Two frames of ffmpeg's test pattern as raw BGRA.
      const ToolRun run = RunShell(
          "ffmpeg -v error -y -f lavfi -i testsrc2=size=" +
          std::string(c.size) + " -frames:v 2 -pix_fmt bgra -f rawvideo " +
          Quote(Path("in.bgra")));
      ASSERT_EQ(run.exit_code, 0) << run.output;
      made = c.size;
    }
    const std::string encode = Tool() + " encode -q -y -s " + c.size +
                               " --matrix " + c.matrix + " " +
                               Quote(Path("in.bgra"));
    const std::string y4m =
        encode + " -r " + c.rate + " --y4m -o - 2>/dev/null";
    ToolRun run = RunShell(
        y4m +
        " | ffprobe -v error -count_frames -show_entries "
        "stream=width,height,r_frame_rate,color_range,nb_read_frames -of "
        "default=noprint_wrappers=1 -");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string size(c.size);
    const size_t x = size.find('x');
    EXPECT_EQ(run.output,
              "width=" + size.substr(0, x) + "\nheight=" + size.substr(x + 1) +
                  "\ncolor_range=" + c.range + "\nr_frame_rate=" + c.ffprobe +
                  "\nnb_read_frames=2\n");
    // ffmpeg's planes are the ones the raw output holds.
    run = RunShell(y4m +
                   " | ffmpeg -v error -y -f yuv4mpegpipe -i - -f "
                   "rawvideo " +
                   Quote(Path("via-ffmpeg.yuv")) + " && " + encode + " -o " +
                   Quote(Path("direct.yuv")));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<uint8_t> direct = ReadFile(Path("direct.yuv"));
    EXPECT_EQ(direct.size(),
              2 * PlanarFrameBytes(std::stoi(size.substr(0, x)),
                                   std::stoi(size.substr(x + 1))));
    EXPECT_TRUE(ReadFile(Path("via-ffmpeg.yuv")) == direct);
  }
}

}  // namespace
}  // namespace tintwell_snap_test
