/*
 * Turns the command line into an Options value and prints the help text. ParseOptions walks the
 * arguments once, left to right, and hands values to the small parsers for numbers, sizes, rates
 * and matrix names. These report only success or failure; ParseOptions words the message, and it
 * stops at the first error, leaving Options partly filled. Checks that depend on the command, such
 * as how many inputs it takes, are left to the commands. The matrix table serves both name lookup
 * and the help text.
 */
#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tintwell.h"

namespace tintwell_tools {

// Options takes its default matrix from index 2, so reordering the entries changes the default.
// Callers hold pointers into this table, which lives as long as the program.
const MatrixName kMatrixNames[4] = {
    {TINTWELL_BT709, "bt709", "BT.709 studio range"},
    {TINTWELL_BT709_FULL, "bt709full", "BT.709 full range"},
    {TINTWELL_BT601, "bt601", "BT.601 studio range"},
    {TINTWELL_BT601_FULL, "bt601full", "BT.601 full range"}};

namespace {

// Whole decimal number in [min, max], nothing else in the text.
bool ParseNumber(const std::string& text, int64_t min, int64_t max,
                 int64_t* value) {
  // strtoll would skip leading spaces and accept a sign; demanding a digit first refuses " 5",
  // "+5" and "-5".
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtoll reports overflow only through errno and does not clear it on success, so it has to be
  // zero beforehand.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // `end` stops at the first character that is not a digit, so "12a" is refused here. `value` is
  // written only on success, which lets callers preset a default.
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

// Matches the exact lower-case name and gives null for anything else, including an empty name.
const MatrixName* FindMatrix(const std::string& name) {
  for (const MatrixName& m : kMatrixNames) {
    if (name == m.name) return &m;
  }
  return nullptr;
}

}  // namespace

bool ParseFrameSize(const std::string& text, FrameSize* size) {
  // Only the first x separates, so "1280x720x3" leaves "720x3" for the height and is refused, as
  // is a missing side such as "1280x".
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  // Both sides are parsed before `size` is touched, so a bad height does not leave a new width
  // behind.
  if (!ParseNumber(text.substr(0, x), 1, kMaxSide, &w) ||
      !ParseNumber(text.substr(x + 1), 1, kMaxSide, &h)) {
    return false;
  }
  size->width = static_cast<int>(w);
  size->height = static_cast<int>(h);
  return true;
}

bool ParseFrameRate(const std::string& text, FrameRate* rate) {
  const size_t sep = text.find_first_of(":/");
  int64_t num = 0, den = 1;
  // Without a separator `sep` is npos and substr takes the whole text, so "25" gives 25:1, while
  // "30000/1001" splits into 30000 and 1001. Both limits keep the casts below within int32_t.
  if (!ParseNumber(text.substr(0, sep), 1, INT32_MAX, &num)) return false;
  if (sep != std::string::npos &&
      !ParseNumber(text.substr(sep + 1), 1, INT32_MAX, &den)) {
    return false;
  }
  rate->num = static_cast<int32_t>(num);
  rate->den = static_cast<int32_t>(den);
  return true;
}

bool ParseOptions(int argc, char** argv, Options* options,
                  std::string* error) {
  int i = 1;
  // The command is recognised only as the first argument. If an option comes first, the command
  // stays at demo and a later word such as "decode" is taken as an input.
  if (i < argc && argv[i][0] != '-') {
    const std::string command = argv[i++];
    if (command == "demo") {
      options->command = Command::kDemo;
    } else if (command == "decode") {
      options->command = Command::kDecode;
    } else if (command == "encode") {
      options->command = Command::kEncode;
    } else {
      *error = "unknown command '" + command +
               "' (commands: demo, decode, encode)";
      return false;
    }
  }
  bool only_inputs = false;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-" is shorter than two characters and so counts as an input, standard input. After
    // "--", names that start with a dash are inputs too.
    if (only_inputs || arg.size() < 2 || arg[0] != '-') {
      options->inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_inputs = true;
      continue;
    }
    // Help and version end parsing at once: later arguments are not looked at, but an error in an
    // earlier one has already been reported.
    if (arg == "-h" || arg == "--help") {
      options->command = Command::kHelp;
      return true;
    }
    if (arg == "--version") {
      options->command = Command::kVersion;
      return true;
    }
    if (arg == "-q" || arg == "--quiet") {
      options->quiet = true;
      continue;
    }
    if (arg == "--y4m") {
      options->y4m = true;
      continue;
    }
    // Options with a value: "--name value" or "--name=value".
    std::string name = arg, value;
    bool has_value = false;
    const size_t eq = arg.find('=');
    // Only long options split at "=", and at the first one, so "--output=a=b" gives the value
    // "a=b". "-o=x" is not split and ends up as an unknown option.
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    if (name == "-o") name = "--output";
    const char* const kValued[] = {"--size",  "--matrix",       "--frames",
                                   "--start", "--start-number", "--rate",
                                   "--output"};
    bool known = false;
    // Flags such as --quiet are not in this list, so "--quiet=1" is refused as unknown.
    for (const char* k : kValued) known = known || name == k;
    if (!known) {
      *error = "unknown option '" + arg + "'";
      return false;
    }
    // The next argument is taken whatever it looks like, which is what makes "-o -" work. An empty
    // value after "=" counts as given and is left for the option's own check to refuse.
    if (!has_value) {
      if (i + 1 >= argc) {
        *error = "option " + name + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    // A repeated option overwrites the earlier value, so the last one wins. The has_ flags let the
    // commands tell a given value from a default.
    if (name == "--size") {
      if (!ParseFrameSize(value, &options->size)) {
        *error = "bad --size '" + value + "': expected WxH such as 1280x720, "
                 "each side 1.." + std::to_string(kMaxSide);
        return false;
      }
      options->has_size = true;
    } else if (name == "--rate") {
      if (!ParseFrameRate(value, &options->rate)) {
        *error = "bad --rate '" + value +
                 "': expected frames per second such as 25 or 30000:1001";
        return false;
      }
    } else if (name == "--start-number") {
      if (!ParseNumber(value, 0, INT64_MAX, &options->start_number)) {
        *error = "bad --start-number '" + value +
                 "': expected a number from 0";
        return false;
      }
      options->has_start_number = true;
    } else if (name == "--matrix") {
      options->matrix = FindMatrix(value);
      if (options->matrix == nullptr) {
        *error = "unknown --matrix '" + value +
                 "': choose bt709, bt709full, bt601 or bt601full";
        return false;
      }
      options->has_matrix = true;
    } else if (name == "--frames") {
      if (!ParseNumber(value, 1, INT64_MAX, &options->frames)) {
        *error = "bad --frames '" + value + "': expected a count of 1 or more";
        return false;
      }
      options->has_frames = true;
    } else if (name == "--start") {
      if (!ParseNumber(value, 0, INT64_MAX, &options->start)) {
        *error = "bad --start '" + value + "': expected a frame number from 0";
        return false;
      }
    } else {
      // Reached for --output alone, the one name left in kValued. An empty value is refused
      // because an empty `output` means that none was given.
      if (value.empty()) {
        *error = "option --output needs a value";
        return false;
      }
      options->output = value;
    }
  }
  return true;
}

// The text is a printf format: a percent sign meant for the reader is doubled, and the single %d
// takes kMaxSide.
void PrintUsage() {
  std::printf(
      "Usage:\n"
      "  tintwell-snap [demo] [--output DIR]\n"
      "      Encode and decode a built-in test card with every colour matrix\n"
      "      and report the round-trip error and speed; with --output, also\n"
      "      write the card and its round trips as BMP files into DIR.\n"
      "  tintwell-snap decode [--size WxH] [--matrix M] [--start K] [--frames N]\n"
      "                       [--output NAMES] [--start-number S] INPUT\n"
      "      Read raw planar 4:2:0 frames (each frame the Y plane, then U,\n"
      "      then V; chroma planes of ceil(W/2) x ceil(H/2); needs --size) or\n"
      "      a y4m stream (4:2:0, progressive; its header gives the size and,\n"
      "      with XCOLORRANGE, the default matrix) and write one BMP snapshot\n"
      "      per frame. INPUT - is standard input. NAMES is a pattern such as\n"
      "      shots/f-%%04d.bmp, a prefix P for P-0000.bmp, a directory DIR/ for\n"
      "      DIR/NAME-0000.bmp, or one FILE.bmp for a single frame (default:\n"
      "      INPUT without its extension as the prefix). Snapshots are numbered\n"
      "      by their frame in INPUT, or from S.\n"
      "  tintwell-snap encode [--size WxH] [--matrix M] [--start K] [--frames N]\n"
      "                       [--y4m] [--rate R] [--output OUTPUT] INPUT...\n"
      "      Encode BMP files (24- or 32-bit; names ending in .bmp) or raw\n"
      "      BGRA frames (needs --size; - is standard input) into one raw\n"
      "      planar 4:2:0 file, or y4m when OUTPUT ends in .y4m or with --y4m.\n"
      "      OUTPUT - is standard output (default: the first INPUT with\n"
      "      extension .yuv or .y4m).\n"
      "\n"
      "Every file written replaces its target only when complete; a failed\n"
      "or interrupted run leaves an existing target as it was.\n"
      "\n"
      "Options:\n"
      "  --size WxH     frame size in pixels, each side 1..%d\n"
      "  --matrix M     colour matrix, default bt601 (decode of y4m tagged\n"
      "                 XCOLORRANGE=FULL: bt601full):\n",
      kMaxSide);
  for (const MatrixName& m : kMatrixNames) {
    std::printf("                   %-10s %s\n", m.name, m.description);
  }
  std::printf(
      "  --start K      skip the first K frames of the input (default 0)\n"
      "  --frames N     convert N frames (default: all that follow)\n"
      "  --start-number S  number of the first snapshot\n"
      "  --y4m          encode: write y4m whatever OUTPUT is called\n"
      "  --rate R       encode: y4m frame rate, N or N:D (default 25)\n"
      "  -o, --output   where to write, as described per command\n"
      "  -q, --quiet    no summary and no progress line on standard error\n"
      "  -h, --help     this text\n"
      "  --version      the tool's version\n");
}

}  // namespace tintwell_tools
