// tintwell-snap run as a user runs it: its error exits, raw 4:2:0 files to
// BMP snapshots and back, and BMP files written by other programs. Expected
// pixels come from the library's exports called in this process; written
// BMP files are read back with OpenCV's decoder.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

TEST_F(SnapTool, RefusesBadRunsWithAMessageAndWritesNothing) {
  // Two 4x4 frames of 24 bytes, and a file one byte too long.
  WriteFile(Path("two.yuv"), RandomBytes(48, 1));
  WriteFile(Path("long.yuv"), RandomBytes(49, 2));
  WriteFile(Path("odd.bgra"), RandomBytes(4 * 4 * 4 + 3, 3));
  WriteFile(Path("one.bgra"), RandomBytes(4 * 4 * 4, 5));
  WriteFile(Path("empty.bgra"), {});
  fs::create_symlink("gone.yuv", Path("dangling.yuv"));
  std::vector<uint8_t> truncated_bmp = {'B', 'M'};
  truncated_bmp.resize(60);
  truncated_bmp[14] = 40;  // info header size
  truncated_bmp[18] = 8;   // width 8
  truncated_bmp[22] = 8;   // height 8
  truncated_bmp[26] = 1;   // planes
  truncated_bmp[28] = 32;  // bits per pixel
  truncated_bmp[10] = 54;  // pixel data offset
  WriteFile(Path("short.bmp"), truncated_bmp);
  const std::vector<uint8_t> six_by_four = RandomBytes(6 * 4 * 4, 4);
  const std::wstring wide_bmp = fs::path(Path("6x4.bmp")).wstring();
  ASSERT_EQ(SaveARGB32ToBMP(wide_bmp.c_str(), six_by_four.data(), 6, 6 * 4, 4),
            1);
  const size_t files_before = FileCount();

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {{"decode", "--size", "4x4", Path("missing.yuv")}, 1, "cannot open"},
      {{"decode", "--size", "4x4", Path("dangling.yuv")},
       1,
       "dangling.yuv': it is a symbolic link to a missing file"},
      {{"decode", "--size", "4x4", Path("two.yuv")}, 0, nullptr},
      {{"decode", "--size", "4x4", "--start", "2", Path("two.yuv")},
       1,
       "holds 2 frames; --start 2 is past the end"},
      {{"decode", "--size", "4x4", "--start", "9223372036854775807", "--frames",
        "2", Path("two.yuv")},
       1,
       "holds 2 frames; --start 9223372036854775807 is past the end"},
      {{"decode", "--size", "4x4", "--start-number", "2147483648",
        Path("two.yuv")},
       2,
       "bad --start-number '2147483648'"},
      {{"decode", "--size", "4x4", "--rate", "25", Path("two.yuv")},
       2,
       "option --rate does not apply to decode"},
      {{"decode", "--size", "4x4", "--y4m", Path("two.yuv")},
       2,
       "option --y4m does not apply to decode"},
      {{"demo", "--size", "4x4"}, 2, "option --size does not apply to demo"},
      {{"decode", "--bogus", Path("two.yuv")}, 2, "unknown option '--bogus'"},
      // Names from the command line are shown escaped, never sent to the
      // terminal as they are.
      {{"decode", "--size", "4x4", "-o", "f\x1b%s", Path("two.yuv")},
       2,
       "bad output pattern 'f\\x1b%s'"},
      {{"-o", Path("two.yuv") + "/\x1b"}, 1, "two.yuv/\\x1b': Not a directory"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{"decode", "--size", "4by4", Path("two.yuv")}, 2, "bad --size '4by4'"},
      {{"decode", "--size", "0x4", Path("two.yuv")}, 2, "bad --size '0x4'"},
      {{"decode", "--size", "4x4", "--matrix", "bt2020", Path("two.yuv")},
       2,
       "unknown --matrix 'bt2020'"},
      {{"decode", Path("two.yuv")}, 2, "decode needs --size"},
      {{"decode", "--size"}, 2, "--size needs a value"},
      {{"snapshot", Path("two.yuv")}, 2, "unknown command 'snapshot'"},
      {{"encode", Path("odd.bgra")}, 2, "needs --size"},
      {{"encode", "--size", "4x4", Path("odd.bgra"), Path("one.bgra"), "-o",
        Path("out.yuv")},
       1,
       "odd.bgra' ends inside a frame: 3 of its 64 bytes"},
      {{"encode", "--size", "3x3", "-q", Path("empty.bgra"), "-o",
        Path("out.yuv")},
       1,
       "empty.bgra' holds no frames"},
      {{"encode", Path("short.bmp")}, 1, "BMP truncated"},
      {{"encode", Path("none.bmp")}, 1, "cannot open"},
      // A later input of another size is found before anything is written.
      {{"encode", "--size", "4x4", Path("one.bgra"), Path("6x4.bmp"), "-o",
        Path("out.yuv")},
       1,
       "is 6x4, not 4x4"},
      {{"encode", Path("6x4.bmp"), "-o", Path("no-such-dir/out.yuv")},
       1,
       "out.yuv': No such file or directory"},
      // Counts are whole numbers of 1 or more, with nothing around them.
      {{"decode", "--size", "4x4", "--frames", "0", Path("two.yuv")},
       2,
       "bad --frames '0': expected a count of 1 or more"},
      {{"decode", "--size", "4x4", "--frames", "+1", Path("two.yuv")},
       2,
       "bad --frames '+1'"},
      {{"decode", "--size", "4x4", "-vframes", " 1", Path("two.yuv")},
       2,
       "bad -vframes ' 1'"},
      {{"decode", "--size", "4x4", "--quiet=1", Path("two.yuv")},
       2,
       "option --quiet takes no value"},
      // Six decimals at most, as the NTSC rates need.
      {{"encode", "-s", "4x4", "-r", "1.0000001", Path("one.bgra"), "-o",
        Path("out.y4m")},
       2,
       "bad -r '1.0000001'"},
      // A rate raw 4:2:0 cannot carry is not silently dropped.
      {{"encode", "-s", "4x4", "-r", "30", Path("one.bgra"), "-o",
        Path("out.yuv")},
       2,
       "-r sets the frame rate of y4m, and raw 4:2:0 carries none"},
      // -ss counts by a frame rate the input or -r states.
      {{"decode", "-s", "4x4", "-ss", "1", Path("two.yuv")},
       2,
       "-ss needs a frame rate; raw 4:2:0 carries none"},
      {{"encode", "-s", "4x4", "-ss", "1", Path("one.bgra"), "-o",
        Path("out.yuv")},
       2,
       "-ss needs a frame rate; give -r with it"},
      {{"decode", "-s", "4x4", "--start", "1", "-ss", "1", Path("two.yuv")},
       2,
       "--start counts frames and -ss seconds: give one of them"},
      {{"decode", "-s", "4x4", "-ss", "1:60", Path("two.yuv")},
       2,
       "bad -ss '1:60'"},
      {{"decode", "-s", "4x4", "-ss", "0.0000001", Path("two.yuv")},
       2,
       "bad -ss '0.0000001'"},
      {{"decode", "-s", "4x4", "--matrix", "bt470m", Path("two.yuv")},
       2,
       "unknown --matrix 'bt470m'"},
      {{"decode", "-s", "hd721", Path("two.yuv")}, 2, "bad -s 'hd721'"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += " " + a;
    SCOPED_TRACE(joined);
    // The one valid run is there to show the others fail for their reason:
    // it writes two snapshots, which are removed again.
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    if (c.message != nullptr) {
      EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
      EXPECT_EQ(run.output.rfind("tintwell-snap: ", 0), 0u) << run.output;
      if (c.exit_code == 2) {
        EXPECT_NE(run.output.find("Try 'tintwell-snap --help'"),
                  std::string::npos)
            << run.output;
      }
      EXPECT_EQ(FileCount(), files_before);
    } else {
      fs::remove(Path("two-0000.bmp"));
      fs::remove(Path("two-0001.bmp"));
    }
  }
}

// ffmpeg's spellings, size names and colour-space names, and the other
// ways of writing an option, select what the long spellings do.
TEST_F(SnapTool, FfmpegSpellingsMeanWhatTheLongOnesDo) {
  const int kFrames = 5;
  const size_t frame_bytes = PlanarFrameBytes(4, 4);
  const std::vector<uint8_t> raw = RandomBytes(kFrames * frame_bytes, 31);
  WriteFile(Path("clip.yuv"), raw);
  WriteFile(Path("-dash.yuv"), raw);
  // The same frames as y4m at 25 frames per second, for -ss.
  std::vector<uint8_t> y4m = Bytes("YUV4MPEG2 W4 H4 F25:1 Ip C420jpeg\n");
  for (int f = 0; f < kFrames; ++f) {
    const std::vector<uint8_t> line = Bytes("FRAME\n");
    y4m.insert(y4m.end(), line.begin(), line.end());
    y4m.insert(y4m.end(), raw.begin() + f * frame_bytes,
               raw.begin() + (f + 1) * frame_bytes);
  }
  WriteFile(Path("clip.y4m"), y4m);
  const std::vector<uint8_t> sqcif = RandomBytes(PlanarFrameBytes(128, 96), 32);
  WriteFile(Path("sqcif.yuv"), sqcif);
  struct Case {
    std::string command;      // run in the test's directory
    std::vector<int> frames;  // the frame each of f-N.bmp holds, N from 0
    int32_t selector;
    int first_number = 0;
  };
  const std::string decode = Tool() + " decode -q -o f-%d.bmp ";
  const std::vector<int> all = {0, 1, 2, 3, 4};
  const Case cases[] = {
      {decode + "-s 4x4 clip.yuv", all, TINTWELL_BT601},
      {decode + "-s 4X4 clip.yuv", all, TINTWELL_BT601},
      {decode + "-video_size 4x4 clip.yuv", all, TINTWELL_BT601},
      {decode + "-s 4x4 -i clip.yuv", all, TINTWELL_BT601},
      {decode + "-s 4x4 -- -dash.yuv", all, TINTWELL_BT601},
      {decode + "-s 4x4 -vframes 2 clip.yuv", {0, 1}, TINTWELL_BT601},
      {decode + "-s 4x4 -frames 2 clip.yuv", {0, 1}, TINTWELL_BT601},
      {decode + "-s 4x4 -frames:v 2 clip.yuv", {0, 1}, TINTWELL_BT601},
      {decode + "-s 4x4 --frames=2 clip.yuv", {0, 1}, TINTWELL_BT601},
      {decode + "-s 4x4 -start_number 7 --frames 1 clip.yuv",
       {0},
       TINTWELL_BT601,
       7},
      {decode + "-s 4x4 --matrix BT709 clip.yuv", all, TINTWELL_BT709},
      {decode + "-s 4x4 --matrix Bt601Full clip.yuv", all, TINTWELL_BT601_FULL},
      {decode + "-s 4x4 --matrix smpte170m clip.yuv", all, TINTWELL_BT601},
      {decode + "-s 4x4 --matrix bt470bg clip.yuv", all, TINTWELL_BT601},
      // -ss: the first frame at or after the time, by the header's rate.
      {decode + "-ss 0.08 clip.y4m", {2, 3, 4}, TINTWELL_BT601, 2},
      {decode + "-ss 0:00:00.05 clip.y4m", {2, 3, 4}, TINTWELL_BT601, 2},
      {decode + "-ss 0.04 -frames 1 clip.y4m", {1}, TINTWELL_BT601, 1},
      {decode + "-ss 1 clip.y4m", {}, TINTWELL_BT601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ToolRun run =
        RunShell("cd " + Quote(dir_.string()) + " && " + c.command);
    if (c.frames.empty()) {
      // Past the end: 1 s at 25 frames per second is frame 25 of 5.
      EXPECT_EQ(run.exit_code, 1) << run.output;
      EXPECT_NE(run.output.find("--start 25 is past the end"),
                std::string::npos)
          << run.output;
      continue;
    }
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const std::string name =
          Path("f-" + std::to_string(c.first_number + int(i)) + ".bmp");
      ExpectSnapshot(
          name, DecodeFrame(&raw[c.frames[i] * frame_bytes], 4, 4, c.selector),
          4, 4);
      fs::remove(name);
    }
    EXPECT_EQ(FileCount(), 4u) << "only the snapshots asked for";
  }
  // A size by ffmpeg's name; -ss on encode counts by -r.
  ToolRun run = RunTool({"decode", "-q", "-s", "sqcif", "-o", Path("s.bmp"),
                         "--frames", "1", Path("sqcif.yuv")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  ExpectSnapshot(Path("s.bmp"),
                 DecodeFrame(sqcif.data(), 128, 96, TINTWELL_BT601), 128, 96);
  const std::vector<uint8_t> bgra = RandomBytes(3 * 4 * 4 * 4, 33);
  WriteFile(Path("in.bgra"), bgra);
  run = RunTool({"encode", "-q", "-s", "4x4", "-r", "25", "-ss", "0.04",
                 Path("in.bgra"), "-o", Path("out.yuv")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::vector<uint8_t> expected;
  for (int f = 1; f < 3; ++f) {
    const std::vector<uint8_t> one =
        EncodeFrame(&bgra[f * 64], 4, 4, TINTWELL_BT601);
    expected.insert(expected.end(), one.begin(), one.end());
  }
  EXPECT_EQ(ReadFile(Path("out.yuv")), expected);
}

TEST_F(SnapTool, DecodeWritesEachFrameAsTheLibraryDecodesIt) {
  struct Case {
    int w, h;
    const char* prefix;
  };
  // Even and odd sizes (odd ones have chroma planes of ceil(side / 2)), a
  // single pixel, and an output name that is not ASCII.
  const Case cases[] = {
      {6, 4, "even"}, {7, 5, "odd"}, {1, 1, "one"}, {9, 2, "grüße"}};
  for (const Case& c : cases) {
    for (const Matrix& m : kMatrices) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                   m.name);
      const int frames = 3;
      const size_t frame_bytes = PlanarFrameBytes(c.w, c.h);
      const std::vector<uint8_t> raw = RandomBytes(
          frame_bytes * frames, static_cast<uint32_t>(c.w * 131 + m.selector));
      WriteFile(Path("in.yuv"), raw);
      const std::string prefix = Path(c.prefix);
      const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
      const ToolRun run = RunTool({"decode", "--size", size, "--matrix", m.name,
                                   "-o", prefix, Path("in.yuv")});
      ASSERT_EQ(run.exit_code, 0) << run.output;
      for (int f = 0; f < frames; ++f) {
        const std::string name = prefix + "-000" + std::to_string(f) + ".bmp";
        ExpectSnapshot(name,
                       DecodeFrame(&raw[f * frame_bytes], c.w, c.h, m.selector),
                       c.w, c.h);
        fs::remove(name);
      }
    }
  }
}

// As ffmpeg reads raw video: --frames is a maximum, and a last frame cut
// short is left out with a warning naming the bytes left over.
TEST_F(SnapTool, FramesIsAMaximumAndACutLastFrameIsLeftOutWithAWarning) {
  WriteFile(Path("two.yuv"), RandomBytes(48, 1));
  WriteFile(Path("long.yuv"), RandomBytes(49, 2));
  WriteFile(Path("short.yuv"), RandomBytes(23, 3));
  WriteFile(Path("odd.bgra"), RandomBytes(4 * 4 * 4 + 3, 3));
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    int snapshots;  // two-, long- or short-0000.bmp ... (or out.yuv bytes)
    std::string message;  // "": no warning
  };
  const Case cases[] = {
      {{"decode", "--size", "4x4", "--frames", "3", Path("two.yuv")},
       0,
       2,
       "decoded 2 frames"},
      {{"decode", "--size", "4x4", Path("long.yuv")},
       0,
       2,
       "warning: '" + Path("long.yuv") +
           "' ends in a cut frame: 1 bytes left "
           "over after 2 frames (frames of 4x4 4:2:0 are 24 bytes)"},
      {{"decode", "--size", "4x4", Path("short.yuv")},
       1,
       0,
       "holds no whole frame: 23 bytes, and frames of 4x4 4:2:0 are 24 "
       "bytes"},
      {{"decode", "--size", "4x4", "--frames", "2", Path("long.yuv")},
       0,
       2,
       ""},
      {{"encode", "--size", "4x4", Path("odd.bgra"), "-o", Path("out.yuv")},
       0,
       24,
       "3 bytes left over after 1 frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    if (!c.message.empty()) {
      EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    }
    if (c.args[0] == "encode") {
      EXPECT_EQ(ReadFile(Path("out.yuv")).size(), size_t(c.snapshots));
      fs::remove(Path("out.yuv"));
      continue;
    }
    const std::string& input = c.args.back();
    const std::string prefix = input.substr(0, input.size() - 4);
    for (int f = 0; f < 3; ++f) {
      const std::string name = prefix + "-000" + std::to_string(f) + ".bmp";
      EXPECT_EQ(fs::exists(name), f < c.snapshots) << name;
      fs::remove(name);
    }
  }
}

TEST_F(SnapTool, DecodeSelectsFramesByStartAndCount) {
  const int w = 4, h = 2;
  const size_t frame_bytes = PlanarFrameBytes(w, h);
  const std::vector<uint8_t> raw = RandomBytes(frame_bytes * 5, 7);
  WriteFile(Path("clip.yuv"), raw);
  const ToolRun run = RunTool({"decode", "--size", "4x2", "--start", "2",
                               "--frames", "2", Path("clip.yuv")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // Names keep the frame's number in the file; nothing else is written.
  EXPECT_EQ(FileCount(), 3u);
  for (int f : {2, 3}) {
    ExpectSnapshot(Path("clip-000" + std::to_string(f) + ".bmp"),
                   DecodeFrame(&raw[f * frame_bytes], w, h, TINTWELL_BT601), w,
                   h);
  }
}

TEST_F(SnapTool, EncodeOfRawBgraMatchesTheLibrary) {
  const int w = 6, h = 4, frames = 3;
  const size_t bgra_bytes = static_cast<size_t>(w) * h * 4;
  const std::vector<uint8_t> bgra = RandomBytes(bgra_bytes * frames, 11);
  WriteFile(Path("in.bgra"), bgra);
  for (const Matrix& m : kMatrices) {
    SCOPED_TRACE(m.name);
    const ToolRun run =
        RunTool({"encode", "-y", "--size", "6x4", "--matrix", m.name, "--start",
                 "1", Path("in.bgra"), "--output", Path("out.yuv")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::vector<uint8_t> expected;
    for (int f = 1; f < frames; ++f) {
      const std::vector<uint8_t> one =
          EncodeFrame(&bgra[f * bgra_bytes], w, h, m.selector);
      expected.insert(expected.end(), one.begin(), one.end());
    }
    EXPECT_EQ(ReadFile(Path("out.yuv")), expected);
  }
}

// Little-endian BMP of 32-bit pixels stored top-down with bit-field masks
// in R, G, B, A byte order, the way some capture tools write them.
std::vector<uint8_t> TopDownRgbaBmp(const std::vector<uint8_t>& bgra, int w,
                                    int h) {
  std::vector<uint8_t> f(14 + 56 + bgra.size());
  f[0] = 'B';
  f[1] = 'M';
  Put32(&f, 2, static_cast<uint32_t>(f.size()));
  Put32(&f, 10, 14 + 56);
  Put32(&f, 14, 56);
  Put32(&f, 18, static_cast<uint32_t>(w));
  Put32(&f, 22, static_cast<uint32_t>(-h));
  f[26] = 1;
  f[28] = 32;
  Put32(&f, 30, 3);           // bit fields
  Put32(&f, 54, 0x000000FF);  // red in byte 0
  Put32(&f, 58, 0x0000FF00);  // green in byte 1
  Put32(&f, 62, 0x00FF0000);  // blue in byte 2
  Put32(&f, 66, 0xFF000000);  // alpha in byte 3
  for (size_t p = 0; p < bgra.size() / 4; ++p) {
    uint8_t* d = &f[70 + p * 4];
    d[0] = bgra[p * 4 + 2];
    d[1] = bgra[p * 4 + 1];
    d[2] = bgra[p * 4 + 0];
    d[3] = bgra[p * 4 + 3];
  }
  return f;
}

TEST_F(SnapTool, EncodeReadsBmpFilesOfOtherWriters) {
  // Width 6 makes 24-bit rows of 18 bytes, padded to 20 in the file.
  const int w = 6, h = 4;
  const size_t bgra_bytes = static_cast<size_t>(w) * h * 4;
  std::vector<std::vector<uint8_t>> frames;
  for (uint32_t seed : {21u, 22u, 23u}) {
    std::vector<uint8_t> f = RandomBytes(bgra_bytes, seed);
    for (size_t p = 3; p < f.size(); p += 4) f[p] = 255;
    frames.push_back(f);
  }
  // 24-bit bottom-up from OpenCV, 32-bit bottom-up from the library,
  // 32-bit top-down with masks written here.
  cv::Mat bgr(h, w, CV_8UC3);
  for (int p = 0; p < w * h; ++p) {
    for (int k = 0; k < 3; ++k) bgr.data[p * 3 + k] = frames[0][p * 4 + k];
  }
  ASSERT_TRUE(cv::imwrite(Path("a.bmp"), bgr));
  const std::wstring b_path = fs::path(Path("b.bmp")).wstring();
  ASSERT_EQ(SaveARGB32ToBMP(b_path.c_str(), frames[1].data(), w, w * 4, h), 1);
  WriteFile(Path("c.bmp"), TopDownRgbaBmp(frames[2], w, h));

  const ToolRun run =
      RunTool({"encode", "--matrix", "bt709", Path("a.bmp"), Path("b.bmp"),
               Path("c.bmp"), "-o", Path("abc.yuv")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::vector<uint8_t> expected;
  for (const std::vector<uint8_t>& f : frames) {
    const std::vector<uint8_t> one =
        EncodeFrame(f.data(), w, h, TINTWELL_BT709);
    expected.insert(expected.end(), one.begin(), one.end());
  }
  EXPECT_EQ(ReadFile(Path("abc.yuv")), expected);
}

TEST_F(SnapTool, RawFileSurvivesDecodeAndEncodeBack) {
  // A raw file made by the encoder from uniform 2x2 blocks of colours inside
  // the gamut: decoding to BMP and encoding that again gives the file back
  // to within rounding. Odd sizes check that the last column and row are
  // carried, not left blank.
  struct Case {
    int w, h;
  };
  for (const Case& c : {Case{16, 8}, Case{7, 5}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const int ew = (c.w + 1) & ~1, eh = (c.h + 1) & ~1;
    std::vector<uint8_t> bgra(static_cast<size_t>(ew) * eh * 4);
    for (int r = 0; r < eh; ++r) {
      for (int col = 0; col < ew; ++col) {
        uint8_t* p = &bgra[(static_cast<size_t>(r) * ew + col) * 4];
        p[0] = static_cast<uint8_t>(40 + 10 * (col / 2));
        p[1] = static_cast<uint8_t>(60 + 20 * (r / 2));
        p[2] = static_cast<uint8_t>(180 - 8 * (col / 2));
        p[3] = 255;
      }
    }
    // Crop the even-sized encode to the file's size.
    const std::vector<uint8_t> even =
        EncodeFrame(bgra.data(), ew, eh, TINTWELL_BT601);
    std::vector<uint8_t> raw;
    for (int r = 0; r < c.h; ++r) {
      raw.insert(raw.end(), even.begin() + r * ew, even.begin() + r * ew + c.w);
    }
    raw.insert(raw.end(), even.begin() + ew * eh, even.end());
    ASSERT_EQ(raw.size(), PlanarFrameBytes(c.w, c.h));
    WriteFile(Path("orig.yuv"), raw);

    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    ToolRun run = RunTool({"decode", "-y", "--size", size, Path("orig.yuv")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    run = RunTool(
        {"encode", "-y", Path("orig-0000.bmp"), "-o", Path("back.yuv")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<uint8_t> back = ReadFile(Path("back.yuv"));
    ASSERT_EQ(back.size(), raw.size());
    int worst = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
      worst = std::max(worst, std::abs(int(raw[i]) - int(back[i])));
    }
    EXPECT_LE(worst, 1);
  }
}

TEST_F(SnapTool, DemoRunsWithoutArgumentsAndWritesSnapshotsOnRequest) {
  ToolRun run = RunTool({});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (const Matrix& m : kMatrices) {
    EXPECT_NE(run.output.find(m.name), std::string::npos) << run.output;
  }
  EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
  run = RunTool({"demo", "--output", Path("demo")});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const cv::Mat card = cv::imread(Path("demo/test-card.bmp"));
  EXPECT_EQ(card.cols, 1920);
  EXPECT_EQ(card.rows, 1080);
  for (const Matrix& m : kMatrices) {
    EXPECT_TRUE(
        fs::exists(Path(std::string("demo/round-trip-") + m.name + ".bmp")));
  }
}

}  // namespace
}  // namespace tintwell_snap_test
