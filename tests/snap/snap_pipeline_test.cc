// tintwell-snap in pipelines: standard input and output carry only frames,
// y4m streams are read with every 4:2:0 tag and written for other tools,
// and ffmpeg's y4m decodes as its raw file does and ffmpeg reads ours.
#include <string>
#include <vector>

#include "snap_support.h"

namespace tintwell_snap_test {
namespace {

// Joins the parts in the order given, with nothing between them, so a test can spell out a whole
// expected output as a list of headers and frames.
std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A y4m stream of `frames` 7x5 frames of random samples after the header
// parameters; the second frame header carries a parameter of its own.
std::vector<uint8_t> Y4m(const std::string& parameters,
                         const std::vector<uint8_t>& raw, int frames) {
  // The raw bytes have to be a whole number of frames, since the division drops a remainder. A 7x5
  // frame is 35 luma bytes plus two 4x3 chroma planes, as odd sizes round up: 59 bytes, so two
  // frames come in as 118.
  const size_t frame_bytes = raw.size() / frames;
  // The caller's parameters follow W, H and F25:1 on the same line, so a case that passes its own
  // F parameter makes a header with two of them, and the later one is under test.
  std::vector<uint8_t> y4m =
      Bytes("YUV4MPEG2 W7 H5 F25:1 " + parameters + "\n");
  for (int f = 0; f < frames; ++f) {
    // A reader that took every frame header for six bytes would go wrong from frame 1 on, which
    // puts the extra parameter to use in any stream of two or more frames. A stream of one frame
    // never has it.
    const std::vector<uint8_t> line =
        Bytes(f == 1 ? "FRAME Ixyz\n" : "FRAME\n");
    y4m.insert(y4m.end(), line.begin(), line.end());
    y4m.insert(y4m.end(), raw.begin() + f * frame_bytes,
               raw.begin() + (f + 1) * frame_bytes);
  }
  return y4m;
}

TEST_F(SnapTool, StandardOutputCarriesOnlyTheFrames) {
  const std::vector<uint8_t> bgra = RandomBytes(2 * 4 * 4 * 4, 1);
  WriteFile(Path("in.bgra"), bgra);
  // A 4x4 BGRA frame is 64 bytes, hence the offset of the second one. Each encodes to 24 bytes, so
  // any text that strayed into standard output would make the file differ from these 48.
  const std::vector<uint8_t> expected =
      Concat({EncodeFrame(bgra.data(), 4, 4, TINTWELL_BT601),
              EncodeFrame(bgra.data() + 64, 4, 4, TINTWELL_BT601)});
  struct Case {
    std::string options;
    const char* summary;  // on standard error; nullptr: nothing there
  };
  const Case cases[] = {
      {"-o -", "encoded 2 frames of 4x4 (bt601) to standard output"},
      {"-o - -q", nullptr},
      {"-o /dev/stdout", "encoded 2 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The two streams go to separate files, so that a summary on the wrong one is noticed. The
    // shell creates the file out before the tool starts and no -y is given, so the /dev/stdout
    // case also needs the tool not to refuse it as an existing target.
    const ToolRun run = RunShell(
        Tool() + " encode --size 4x4 " + Quote(Path("in.bgra")) + " " +
        c.options + " > " + Quote(Path("out")) + " 2> " + Quote(Path("err")));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadFile(Path("out")), expected);
    const std::vector<uint8_t> err = ReadFile(Path("err"));
    const std::string text(err.begin(), err.end());
    if (c.summary == nullptr) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find(c.summary), std::string::npos) << text;
    }
  }
  // Raw 4:2:0 from standard input decodes as the library decodes it.
  const std::vector<uint8_t> raw = RandomBytes(3 * PlanarFrameBytes(7, 5), 2);
  WriteFile(Path("in.yuv"), raw);
  // Without a pattern, s is a prefix and the tool adds a dash, four digits and .bmp. The names
  // built below put one digit after 000, which holds for up to ten frames.
  const ToolRun run =
      RunShell("cat " + Quote(Path("in.yuv")) + " | " + Tool() +
               " decode --size 7x5 -q -o " + Quote(Path("s")) + " -");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "");
  for (int f = 0; f < 3; ++f) {
    ExpectSnapshot(
        Path("s-000" + std::to_string(f) + ".bmp"),
        DecodeFrame(&raw[f * PlanarFrameBytes(7, 5)], 7, 5, TINTWELL_BT601), 7,
        5);
  }
}

// Standard input has no name of its own: in a directory its outputs are
// named stdin, beside no input (without -o) decode has nowhere to put them.
TEST_F(SnapTool, StandardInputsOutputsAreNamedStdin) {
  const std::vector<uint8_t> raw = RandomBytes(2 * PlanarFrameBytes(7, 5), 8);
  WriteFile(Path("in.yuv"), raw);
  fs::create_directories(Path("shots"));
  ToolRun run =
      RunShell("cat " + Quote(Path("in.yuv")) + " | " + Tool() +
               " decode -q -s 7x5 -o " + Quote(Path("shots/")) + " -");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (int f = 0; f < 2; ++f) {
    ExpectSnapshot(
        Path("shots/stdin-000" + std::to_string(f) + ".bmp"),
        DecodeFrame(&raw[f * PlanarFrameBytes(7, 5)], 7, 5, TINTWELL_BT601), 7,
        5);
  }
  const std::vector<uint8_t> bgra = RandomBytes(4 * 4 * 4, 9);
  WriteFile(Path("in.bgra"), bgra);
  // Here the directory is named without a trailing slash. It exists already, so the output goes
  // into it as stdin.yuv and does not take shots as the name of a file.
  run = RunShell(Tool() + " encode -q -s 4x4 -o " + Quote(Path("shots")) +
                 " - < " + Quote(Path("in.bgra")));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ReadFile(Path("shots/stdin.yuv")),
            EncodeFrame(bgra.data(), 4, 4, TINTWELL_BT601));
}

// Each header is decoded twice, from a file and from standard input, and both runs must give the
// pixels the library gives for the expected selector. The pixels are the stricter check: a note of
// just bt601 would also be found in a summary that says bt601full.
TEST_F(SnapTool, Y4mOfEveryFourTwoZeroTagDecodes) {
  // With three frames the one whose header has a parameter lies between two plain ones, so the
  // last frame shows that reading resumed at the right byte after it.
  const int frames = 3;
  const std::vector<uint8_t> raw =
      RandomBytes(frames * PlanarFrameBytes(7, 5), 3);
  // The selector is the conversion the stream's tags and the options should lead to together. An
  // explicit --matrix settles the range as well: bt709 over a FULL tag decodes as limited bt709.
  struct Case {
    std::string parameters;
    std::vector<std::string> options;
    int32_t selector;
    const char* matrix_note;  // how the summary names the matrix
  };
  // For the longest header, the text from YUV4MPEG2 through the X of the last parameter is 26
  // bytes, so 1024 - 26 = 998 fillers make exactly 1024 before the line feed. The F0:0 case is
  // accepted, while F0:1 is refused in the next test.
  const Case cases[] = {
      {"Ip", {}, TINTWELL_BT601, "(bt601, the default for untagged video)"},
      {"Ip C420", {}, TINTWELL_BT601, "bt601"},
      {"C420jpeg XYSCSS=420JPEG", {}, TINTWELL_BT601, "bt601"},
      {"I? C420paldv", {}, TINTWELL_BT601, "bt601"},
      {"C420mpeg2 XYSCSS=420MPEG2 A1:1", {}, TINTWELL_BT601, "bt601"},
      {"C420jpeg XCOLORRANGE=LIMITED",
       {},
       TINTWELL_BT601,
       "(bt601, from the y4m tag XCOLORRANGE=LIMITED)"},
      {"C420jpeg XCOLORRANGE=FULL",
       {},
       TINTWELL_BT601_FULL,
       "(bt601full, from the y4m tag XCOLORRANGE=FULL)"},
      {"C420jpeg XCOLORRANGE=FULL",
       {"--matrix", "bt709"},
       TINTWELL_BT709,
       "(bt709)"},
      {"Ip", {"--size", "7x5"}, TINTWELL_BT601, "bt601"},
      {"F0:0 C420jpeg XCOLORMATRIX=bt709",
       {},
       TINTWELL_BT709,
       "(bt709, from the y4m tags XCOLORMATRIX=bt709)"},
      {"F2147483647:1 XCOLORRANGE=FULL XCOLORMATRIX=bt709",
       {},
       TINTWELL_BT709_FULL,
       "(bt709full, from the y4m tags XCOLORMATRIX=bt709 XCOLORRANGE=FULL)"},
      // Interlaced frames are decoded as they are stored, woven.
      {"It", {}, TINTWELL_BT601, "is interlaced (It, top field first)"},
      {"Ib", {}, TINTWELL_BT601, "is interlaced (Ib, bottom field first)"},
      {"Im", {}, TINTWELL_BT601, "(Im, mixed progressive and interlaced)"},
      {"XYSCSS=420PALDV", {}, TINTWELL_BT601, "bt601"},
      // The longest header line read: 1024 bytes before its line feed.
      {"Ip X" + std::string(1024 - 26, 'x'), {}, TINTWELL_BT601, "bt601"},
      // Colour tags the tool does not read are named, not passed over as
      // if the stream had none.
      {"XCOLORMATRIX=bt2020",
       {},
       TINTWELL_BT601,
       "is tagged XCOLORMATRIX=bt2020, which this tool does not read: its "
       "frames are decoded as bt601"},
      {"XCOLORMATRIX=BT709 XCOLORRANGE=FULL",
       {},
       TINTWELL_BT601_FULL,
       "(bt601full, its y4m tag XCOLORMATRIX=BT709 not read)"},
      {"XCOLORMATRIX=bt709 XCOLORRANGE=full",
       {},
       TINTWELL_BT709,
       "is tagged XCOLORRANGE=full, which this tool does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    WriteFile(Path("in.y4m"), Y4m(c.parameters, raw, frames));
    for (bool piped : {false, true}) {
      std::string command = Tool() + " decode -y -o " + Quote(Path("f"));
      for (const std::string& o : c.options) command += " " + Quote(o);
      command = piped ? command + " - < " + Quote(Path("in.y4m"))
                      : command + " " + Quote(Path("in.y4m"));
      const ToolRun run = RunShell(command);
      ASSERT_EQ(run.exit_code, 0) << run.output;
      EXPECT_NE(run.output.find(c.matrix_note), std::string::npos)
          << run.output;
      for (int f = 0; f < frames; ++f) {
        const std::string name = Path("f-000" + std::to_string(f) + ".bmp");
        ExpectSnapshot(
            name,
            DecodeFrame(&raw[f * PlanarFrameBytes(7, 5)], 7, 5, c.selector), 7,
            5);
        // Removing each snapshot makes the piped run write its own. Otherwise files left by the
        // run before could satisfy the checks.
        fs::remove(name);
      }
    }
  }
}

// A fault in a regular file is found before any snapshot is written, even when it lies after good
// frames. A pipe cannot be looked through first, so there the frames before the fault are kept and
// the error counts them.
TEST_F(SnapTool, Y4mOfOtherKindsIsRefusedByName) {
  const std::vector<uint8_t> raw = RandomBytes(2 * PlanarFrameBytes(7, 5), 4);
  std::vector<uint8_t> bad_frame = Y4m("Ip", raw, 2);
  // Finds the second FRAME line by counting back from the end: 59 bytes of samples and the 11 of
  // its line. The sizeof includes the literal's terminating zero, which the + 1 takes off again.
  // With a 25-byte stream header and 65 bytes for frame 0, the file has 160 bytes and the line
  // starts at 160 - 59 - 12 + 1 = 90.
  const size_t second_header =
      bad_frame.size() - PlanarFrameBytes(7, 5) - sizeof("FRAME Ixyz\n") + 1;
  bad_frame[second_header + 3] = 'X';  // FRAXE
  std::vector<uint8_t> fra = Y4m("Ip", raw, 2);
  const std::vector<uint8_t> fra_tail = Bytes("FRA");
  fra.insert(fra.end(), fra_tail.begin(), fra_tail.end());
  // This stream ends after a complete FRAME line, where the one above ends within the line. The
  // two have messages of their own, and neither may pass for a normal end after frame 1.
  std::vector<uint8_t> no_pixels = Y4m("Ip", raw, 2);
  const std::vector<uint8_t> frame_line = Bytes("FRAME\n");
  no_pixels.insert(no_pixels.end(), frame_line.begin(), frame_line.end());
  // One good frame, then 2000 bytes with no line feed among them. The search for the end of the
  // FRAME line has to give up at 1024 bytes.
  std::vector<uint8_t> long_line =
      Y4m("Ip", {raw.begin(), raw.begin() + PlanarFrameBytes(7, 5)}, 1);
  long_line.insert(long_line.end(), 2000, 'x');
  std::vector<uint8_t> frames_line = Y4m("Ip", raw, 2);
  // Overwrites the space after FRAME, giving FRAMESIxyz. A check of the first five letters alone
  // would let it through.
  frames_line[second_header + 5] = 'S';  // FRAMES
  std::vector<uint8_t> escapes = Bytes("YUV4MPEG2 W7 H5 C4\x1b[2J");
  // The zero byte is appended separately because a string literal converted to a std::string ends
  // at its first zero.
  escapes.push_back(0);
  escapes.push_back('x');
  escapes.push_back('\n');
  struct Case {
    std::vector<uint8_t> file;
    std::vector<std::string> options;
    const char* message;
    // A faulty input exits with 1. The case where --size contradicts the header is a mistake on
    // the command line and sets 2.
    int exit_code = 1;
  };
  // The overlong header is the accepted one with a single filler more: 26 + 999 = 1025 bytes.
  const Case cases[] = {
      {Y4m("C422", raw, 2), {}, "colour space C422 is not supported"},
      {Y4m("C444 XYSCSS=444", raw, 2), {}, "C444"},
      {Y4m("C420p10 XYSCSS=420P10", raw, 2), {}, "C420p10"},
      {Y4m("Cmono", raw, 2), {}, "Cmono"},
      {Y4m("XYSCSS=422", raw, 2), {}, "subsampling XYSCSS=422"},
      {Y4m("Ix", raw, 2), {}, "field order Ix is not one of"},
      {Y4m("F0:1", raw, 2), {}, "frame rate '0:1' is not N:D"},
      {Y4m("Ip", raw, 2),
       {"--size", "8x6"},
       "--size 8x6 does not match the 7x5 of the y4m header",
       2},
      {Bytes("YUV4MPEG2 W7 F25:1\nFRAME\n"), {}, "without frame size"},
      {Bytes("YUV4MPEG2 W0 H5\n"), {}, "width '0' is not 1..16384"},
      {Bytes("YUV4MPEG2 W7 H5"), {}, "ends inside its y4m header"},
      {escapes, {}, "colour space C4\\x1b[2J\\x00x is not supported"},
      {bad_frame,
       {},
       "frame 1 starts with 'FRAXE Ixyz' instead of a FRAME line"},
      {fra, {}, "ends inside the FRAME line of frame 2 ('FRA')"},
      {no_pixels, {}, "ends right after the FRAME line of frame 2"},
      {long_line,
       {},
       "frame 1 starts with a line longer than 1024 bytes where a FRAME "
       "line belongs"},
      {frames_line, {}, "frame 1 starts with 'FRAMES"},
      {Y4m("Ip X" + std::string(1025 - 26, 'x'), raw, 2),
       {},
       "its y4m header line is longer than 1024 bytes"},
      {Bytes("YUV4MPEG2 W7 H5 F25:1 Ip\n"), {}, "in.y4m' holds no frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WriteFile(Path("in.y4m"), c.file);
    std::vector<std::string> args = {"decode", "-y", "-o", Path("f")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Path("in.y4m"));
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // The one file is in.y4m itself, which each case overwrites, so the count stays at 1 from case
    // to case.
    EXPECT_EQ(FileCount(), 1u);  // no snapshot, not even of frame 0
  }
  // On a pipe, the frames before the fault are written; the run fails.
  for (const auto& [file, message] :
       {std::pair<std::vector<uint8_t>, const char*>{
            no_pixels, "ends right after the FRAME line of frame 2"},
        {fra, "ends inside the FRAME line of frame 2 ('FRA')"}}) {
    SCOPED_TRACE(message);
    WriteFile(Path("in.y4m"), file);
    // The first pass leaves f-0000.bmp and f-0001.bmp behind, so the second needs -y to write the
    // same names.
    const ToolRun run = RunShell(Tool() + " decode -y -o " + Quote(Path("f")) +
                                 " - < " + Quote(Path("in.y4m")));
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 snapshots were written before it"),
              std::string::npos)
        << run.output;
  }
}

TEST_F(SnapTool, EncodeWritesY4m) {
  const std::vector<uint8_t> bgra = RandomBytes(2 * 6 * 4 * 4, 5);
  WriteFile(Path("in.bgra"), bgra);
  // The header is compared byte for byte, so the order of the tags counts too. The format follows
  // from the extension in either letter case, or from --y4m when the extension says nothing, as
  // with out.bin.
  struct Case {
    std::vector<std::string> options;
    const char* output;
    int32_t selector;
    const char* header;
  };
  // Decimal rates become fractions: 12.5 is written 25:2, and 29.97 becomes 30000:1001. With
  // XYSCSS the ntsc.y4m header would have 98 characters before its line feed. The out.bin header
  // has the same rate, but FULL is three letters shorter than LIMITED, so it has 95 and keeps the
  // tag.
  const Case cases[] = {
      {{},
       "out.y4m",
       TINTWELL_BT601,
       "YUV4MPEG2 W6 H4 F25:1 Ip A1:1 C420jpeg XYSCSS=420JPEG "
       "XCOLORRANGE=LIMITED XCOLORMATRIX=bt601\n"},
      {{"--y4m", "--rate", "30000:1001", "--matrix", "bt601full"},
       "out.bin",
       TINTWELL_BT601_FULL,
       "YUV4MPEG2 W6 H4 F30000:1001 Ip A1:1 C420jpeg XYSCSS=420JPEG "
       "XCOLORRANGE=FULL XCOLORMATRIX=bt601\n"},
      {{"-r", "50", "--matrix", "bt709full"},
       "out.Y4M",
       TINTWELL_BT709_FULL,
       "YUV4MPEG2 W6 H4 F50:1 Ip A1:1 C420jpeg XYSCSS=420JPEG "
       "XCOLORRANGE=FULL XCOLORMATRIX=bt709\n"},
      // XYSCSS, which says what C420jpeg does, makes way for the 96 bytes
      // ffmpeg reads.
      {{"--rate", "29.97", "--matrix", "bt709"},
       "ntsc.y4m",
       TINTWELL_BT709,
       "YUV4MPEG2 W6 H4 F30000:1001 Ip A1:1 C420jpeg "
       "XCOLORRANGE=LIMITED XCOLORMATRIX=bt709\n"},
      {{"--rate=12.5"},
       "half.y4m",
       TINTWELL_BT601,
       "YUV4MPEG2 W6 H4 F25:2 Ip A1:1 C420jpeg XYSCSS=420JPEG "
       "XCOLORRANGE=LIMITED XCOLORMATRIX=bt601\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> args = {"encode",        "--size", "6x4",
                                     Path("in.bgra"), "-o",     Path(c.output)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // bt601full's chroma scale has no tag: the run says so.
    const bool untaggable = c.selector == TINTWELL_BT601_FULL;
    // Comparing two booleans checks both directions: the warning must appear for bt601full and
    // must be absent for the other matrices.
    EXPECT_EQ(
        run.output.find("warning: bt601full scales chroma by 0.492 and "
                        "0.877, which no y4m tag says") != std::string::npos,
        untaggable)
        << run.output;
    const std::vector<uint8_t> frame = Bytes("FRAME\n");
    // A 6x4 BGRA frame takes 96 bytes, hence the offset of the second frame. Each is preceded by a
    // bare FRAME line with no parameters.
    EXPECT_EQ(ReadFile(Path(c.output)),
              Concat({Bytes(c.header), frame,
                      EncodeFrame(bgra.data(), 6, 4, c.selector), frame,
                      EncodeFrame(bgra.data() + 96, 6, 4, c.selector)}));
  }
}

// A clip of ffmpeg's test pattern at an odd size, made by ffmpeg as y4m
// (to a pipe and to a file) and as raw 4:2:0 with the same range.
TEST_F(SnapTool, FfmpegY4mDecodesAsItsRawFileDoes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  for (const char* range : {"tv", "pc"}) {
    SCOPED_TRACE(range);
    // An output format and target are appended to this command for each route, so all of them
    // start from the same pattern, scaling and range. The size 35x19 is odd both ways, which makes
    // the chroma planes 18x10.
    const std::string source =
        "ffmpeg -v error -y -f lavfi -i testsrc2=size=64x36:rate=25 -vf "
        "scale=35:19 -frames:v 3 -pix_fmt yuv420p -color_range " +
        std::string(range);
    // The raw file has no header to carry the range, so its decode is told the matrix that the y4m
    // tag should lead to. The std::string makes this a comparison of text; two char pointers would
    // be compared by address.
    const std::string matrix =
        range == std::string("pc") ? "bt601full" : "bt601";
    fs::create_directories(Path("pipe"));
    fs::create_directories(Path("file"));
    fs::create_directories(Path("raw"));
    // The three routes also use three forms of -o: a pattern, a directory, where the names come
    // from clip.y4m, and a prefix. That is why the names compared below differ.
    const std::string commands[] = {
        source + " -f yuv4mpegpipe - | " + Tool() + " decode -o " +
            Quote(Path("pipe/f-%04d.bmp")) + " -",
        source + " -f yuv4mpegpipe " + Quote(Path("clip.y4m")) + " && " +
            Tool() + " decode -o " + Quote(Path("file/")) + " " +
            Quote(Path("clip.y4m")),
        source + " -f rawvideo " + Quote(Path("clip.yuv")) + " && " + Tool() +
            " decode --size 35x19 --matrix " + matrix + " -o " +
            Quote(Path("raw/f")) + " " + Quote(Path("clip.yuv")),
    };
    for (const std::string& command : commands) {
      const ToolRun run = RunShell(command);
      ASSERT_EQ(run.exit_code, 0) << command << "\n" << run.output;
      // Only the y4m routes have a tag to report. The raw route got its matrix from the command
      // line.
      if (command.find("yuv4mpegpipe") != std::string::npos) {
        EXPECT_NE(run.output.find("(" + matrix + ", from the y4m tag"),
                  std::string::npos)
            << run.output;
      }
    }
    for (int f = 0; f < 3; ++f) {
      const std::string n = "000" + std::to_string(f) + ".bmp";
      const std::vector<uint8_t> from_raw = ReadFile(Path("raw/f-" + n));
      // The full size, a 54-byte header and 35 * 19 * 4 = 2660 bytes of pixels, is required first,
      // so that files which are equally empty or cut short cannot pass as equal.
      ASSERT_EQ(from_raw.size(), 54u + 35 * 19 * 4);
      EXPECT_TRUE(ReadFile(Path("pipe/f-" + n)) == from_raw) << n;
      EXPECT_TRUE(ReadFile(Path("file/clip-" + n)) == from_raw) << n;
    }
    // The decodes run without -y and the next range uses the same names, so everything from this
    // range has to go first.
    fs::remove_all(Path("pipe"));
    fs::remove_all(Path("file"));
    fs::remove_all(Path("raw"));
    fs::remove(Path("clip.y4m"));
    fs::remove(Path("clip.yuv"));
  }
}

TEST_F(SnapTool, FfmpegReadsTheY4mEncodeWrites) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  WriteFile(Path("in.bgra"), RandomBytes(3 * 35 * 19 * 4, 6));
  // The -y is for direct.yuv, which still exists from the first matrix when the second one is
  // encoded.
  const std::string encode =
      Tool() + " encode -q -y --size 35x19 " + Quote(Path("in.bgra"));
  struct Case {
    const char* matrix;
    const char* range;
  };
  for (const Case& c : {Case{"bt601", "tv"}, Case{"bt601full", "pc"}}) {
    SCOPED_TRACE(c.matrix);
    const std::string with_matrix = encode + " --matrix " + c.matrix;
    // Standard output has no extension to choose a format by, so --y4m asks for it. The tool's
    // standard error is dropped because ffprobe's report is compared whole, and a warning such as
    // the one for bt601full would end up in it.
    ToolRun run =
        RunShell(with_matrix +
                 " -o - --y4m 2>/dev/null | ffprobe -v error -count_frames "
                 "-show_entries stream=codec_name,width,height,nb_read_frames,"
                 "color_range -of default=noprint_wrappers=1 -");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // ffprobe prints the fields in its own order, not in that of the request, so color_range comes
    // before nb_read_frames here.
    EXPECT_EQ(run.output,
              "codec_name=rawvideo\nwidth=35\nheight=19\n"
              "color_range=" +
                  std::string(c.range) + "\nnb_read_frames=3\n");
    // ffmpeg's planes are the ones the raw output holds.
    run = RunShell(with_matrix +
                   " -o - --y4m | ffmpeg -v error -y -f "
                   "yuv4mpegpipe -i - -f rawvideo " +
                   Quote(Path("via-ffmpeg.yuv")) + " && " + with_matrix +
                   " -o " + Quote(Path("direct.yuv")));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<uint8_t> direct = ReadFile(Path("direct.yuv"));
    // Three frames of 35 * 19 + 2 * 18 * 10 = 1025 bytes make 3075. Checking this first keeps the
    // comparison below from succeeding on two empty files.
    EXPECT_EQ(direct.size(), 3 * PlanarFrameBytes(35, 19));
    EXPECT_TRUE(ReadFile(Path("via-ffmpeg.yuv")) == direct);
  }
}

}  // namespace
}  // namespace tintwell_snap_test
