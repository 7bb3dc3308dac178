#include "command_line/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "report/messages.h"
#include "tintwell.h"

namespace tintwell_tools {

const MatrixName kMatrixNames[4] = {
    {TINTWELL_BT709, "bt709", "BT.709 studio range"},
    {TINTWELL_BT709_FULL, "bt709full", "BT.709 full range"},
    {TINTWELL_BT601, "bt601", "BT.601 studio range"},
    {TINTWELL_BT601_FULL, "bt601full", "BT.601 full range"}};

const MatrixName* FindMatrix(const std::string& name) {
  for (const MatrixName& m : kMatrixNames) {
    if (name == m.name) return &m;
  }
  return nullptr;
}

namespace {

// Whole decimal number in [min, max], nothing else in the text.
bool ParseNumber(const std::string& text, int64_t min, int64_t max,
                 int64_t* value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

// The commands an option applies to.
enum : unsigned { kDemo = 1, kDecode = 2, kEncode = 4, kAny = 7 };

using Apply = bool (*)(const std::string& value, Options* options,
                       std::string* error);

// One option: its spellings, its argument (nullptr for a flag), the
// commands it applies to, its help text and what it sets.
struct OptionDef {
  const char* spellings[3];
  const char* argument;
  unsigned commands;
  const char* help;
  Apply apply;
};

bool Bad(std::string* error, const std::string& option,
         const std::string& value, const char* expected) {
  *error = "bad " + option + " '" + Escaped(value) + "': " + expected;
  return false;
}

const std::string kSizeExpected =
    "expected WxH such as 1280x720, each side 1.." + std::to_string(kMaxSide);
const std::string kStartNumberExpected =
    "expected a number from 0 to " + std::to_string(kMaxStartNumber);

const OptionDef kOptions[] = {
    {{"-s", "--size"},
     "WxH",
     kDecode | kEncode,
     "frame size in pixels, each side 1..16384 (raw input)",
     [](const std::string& v, Options* o, std::string* e) {
       if (!ParseFrameSize(v, &o->size)) {
         return Bad(e, "--size", v, kSizeExpected.c_str());
       }
       return o->has_size = true;
     }},
    {{"--matrix"},
     "M",
     kDecode | kEncode,
     "colour matrix: bt709, bt709full, bt601 (default) or bt601full; decode "
     "of y4m follows its XCOLORRANGE and XCOLORMATRIX tags",
     [](const std::string& v, Options* o, std::string* e) {
       o->matrix = FindMatrix(v);
       if (o->matrix == nullptr) {
         *e = "unknown --matrix '" + Escaped(v) +
              "': choose bt709, bt709full, bt601 or bt601full";
         return false;
       }
       return o->has_matrix = true;
     }},
    {{"--start"},
     "K",
     kDecode | kEncode,
     "skip the first K frames of the input (default 0)",
     [](const std::string& v, Options* o, std::string* e) {
       return ParseNumber(v, 0, INT64_MAX, &o->start) ||
              Bad(e, "--start", v, "expected a frame number from 0");
     }},
    {{"--frames", "-frames:v"},
     "N",
     kDecode | kEncode,
     "convert at most N frames (default: all that follow)",
     [](const std::string& v, Options* o, std::string* e) {
       if (!ParseNumber(v, 1, INT64_MAX, &o->frames)) {
         return Bad(e, "--frames", v, "expected a count of 1 or more");
       }
       return o->has_frames = true;
     }},
    {{"--start-number"},
     "S",
     kDecode,
     "number of the first snapshot, 0..2147483647 (default: its frame "
     "number)",
     [](const std::string& v, Options* o, std::string* e) {
       if (!ParseNumber(v, 0, kMaxStartNumber, &o->start_number)) {
         return Bad(e, "--start-number", v, kStartNumberExpected.c_str());
       }
       return o->has_start_number = true;
     }},
    {{"-pix_fmt", "--pix-fmt"},
     "FMT",
     kDecode | kEncode,
     "output pixel format: decode bgra or bgr24 (raw packed frames to "
     "OUTPUT, - for standard output), encode yuv420p (its only one)",
     [](const std::string& v, Options* o, std::string* e) {
       const bool ok = o->command == Command::kEncode
                           ? v == "yuv420p"
                           : v == "bgra" || v == "bgr24";
       if (!ok) {
         return Bad(e, "-pix_fmt", v,
                    o->command == Command::kEncode
                        ? "encode writes yuv420p"
                        : "decode writes bgra or bgr24 (or BMP or PNG "
                          "snapshots, by OUTPUT's name)");
       }
       o->pix_fmt = v;
       return true;
     }},
    {{"--y4m"},
     nullptr,
     kEncode,
     "write y4m whatever OUTPUT is called",
     [](const std::string&, Options* o, std::string*) {
       return o->y4m = true;
     }},
    {{"-r", "--rate"},
     "R",
     kEncode,
     "y4m frame rate: N, N:D or a decimal such as 29.97 (default 25)",
     [](const std::string& v, Options* o, std::string* e) {
       return ParseFrameRate(v, &o->rate) ||
              Bad(e, "--rate", v,
                  "expected frames per second such as 25, 29.97 or "
                  "30000:1001");
     }},
    {{"-o", "--output"},
     "OUTPUT",
     kAny,
     "where to write, as described above",
     [](const std::string& v, Options* o, std::string* e) {
       if (v.empty()) {
         *e = "option --output needs a value";
         return false;
       }
       o->output = v;
       return true;
     }},
    {{"-y", "--overwrite"},
     nullptr,
     kAny,
     "replace existing output files",
     [](const std::string&, Options* o, std::string*) {
       o->overwrite = true;
       return true;
     }},
    {{"-n", "--no-overwrite"},
     nullptr,
     kAny,
     "never replace an existing file: stop before writing anything (the "
     "default)",
     [](const std::string&, Options* o, std::string*) {
       o->overwrite = false;
       return true;
     }},
    {{"-q", "--quiet"},
     nullptr,
     kAny,
     "no summary and no progress line on standard error",
     [](const std::string&, Options* o, std::string*) {
       return o->quiet = true;
     }},
    {{"-h", "--help"},
     nullptr,
     kAny,
     "this text",
     [](const std::string&, Options* o, std::string*) {
       o->command = Command::kHelp;
       return true;
     }},
    {{"--version"},
     nullptr,
     kAny,
     "the tool's version",
     [](const std::string&, Options* o, std::string*) {
       o->command = Command::kVersion;
       return true;
     }},
};

const OptionDef* FindOption(const std::string& name) {
  for (const OptionDef& def : kOptions) {
    for (const char* spelling : def.spellings) {
      if (spelling != nullptr && name == spelling) return &def;
    }
  }
  return nullptr;
}

unsigned CommandBit(Command command) {
  switch (command) {
    case Command::kDecode:
      return kDecode;
    case Command::kEncode:
      return kEncode;
    default:
      return kDemo;
  }
}

const char* CommandName(Command command) {
  switch (command) {
    case Command::kDecode:
      return "decode";
    case Command::kEncode:
      return "encode";
    default:
      return "demo";
  }
}

// The NTSC rates people write as decimals: N * 1000 / 1001.
bool NtscRate(double value, FrameRate* rate) {
  for (int n : {24, 30, 48, 60, 120, 240}) {
    if (std::fabs(value - n * 1000.0 / 1001.0) < 0.0015) {
      *rate = {n * 1000, 1001};
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseFrameSize(const std::string& text, FrameSize* size) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), 1, kMaxSide, &w) ||
      !ParseNumber(text.substr(x + 1), 1, kMaxSide, &h)) {
    return false;
  }
  size->width = static_cast<int>(w);
  size->height = static_cast<int>(h);
  return true;
}

bool ParseFrameRate(const std::string& text, FrameRate* rate) {
  const size_t dot = text.find('.');
  if (dot != std::string::npos) {
    // A decimal: digits, a point, up to six digits.
    const std::string whole = text.substr(0, dot);
    const std::string fraction = text.substr(dot + 1);
    int64_t w = 0, f = 0;
    if (whole.empty() || fraction.empty() || fraction.size() > 6 ||
        !ParseNumber(whole, 0, INT32_MAX / 1000000, &w) ||
        !ParseNumber(fraction, 0, 999999, &f)) {
      return false;
    }
    int64_t den = 1;
    for (size_t i = 0; i < fraction.size(); ++i) den *= 10;
    int64_t num = w * den + f;
    if (num == 0) return false;
    if (NtscRate(static_cast<double>(num) / den, rate)) return true;
    for (int64_t a = num, b = den; b != 0;) {
      const int64_t t = a % b;
      a = b;
      b = t;
      if (b == 0) {
        num /= a;
        den /= a;
      }
    }
    if (num > INT32_MAX) return false;
    *rate = {static_cast<int32_t>(num), static_cast<int32_t>(den)};
    return true;
  }
  const size_t sep = text.find_first_of(":/");
  int64_t num = 0, den = 1;
  if (!ParseNumber(text.substr(0, sep), 1, INT32_MAX, &num)) return false;
  if (sep != std::string::npos &&
      !ParseNumber(text.substr(sep + 1), 1, INT32_MAX, &den)) {
    return false;
  }
  rate->num = static_cast<int32_t>(num);
  rate->den = static_cast<int32_t>(den);
  return true;
}

bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
  int i = 1;
  if (i < argc && argv[i][0] != '-') {
    const std::string command = argv[i++];
    if (command == "demo") {
      options->command = Command::kDemo;
    } else if (command == "decode") {
      options->command = Command::kDecode;
    } else if (command == "encode") {
      options->command = Command::kEncode;
    } else {
      *error = "unknown command '" + Escaped(command) +
               "' (commands: demo, decode, encode)";
      return false;
    }
  }
  const Command command = options->command;
  bool only_inputs = false;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (only_inputs || arg.size() < 2 || arg[0] != '-') {
      options->inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_inputs = true;
      continue;
    }
    // "--name value" or "--name=value".
    std::string name = arg, value;
    bool has_value = false;
    const size_t eq = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    const OptionDef* def = FindOption(name);
    if (def == nullptr) {
      *error = "unknown option '" + Escaped(arg) + "'";
      return false;
    }
    if ((def->commands & CommandBit(command)) == 0) {
      *error = "option " + name + " does not apply to " + CommandName(command);
      return false;
    }
    if (def->argument == nullptr) {
      if (has_value) {
        *error = "option " + name + " takes no value";
        return false;
      }
    } else if (!has_value) {
      if (i + 1 >= argc) {
        *error = "option " + name + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    if (!def->apply(value, options, error)) return false;
    if (options->command == Command::kHelp ||
        options->command == Command::kVersion) {
      return true;
    }
  }
  return true;
}

void PrintUsage() {
  std::printf(
      "Usage:\n"
      "  tintwell-snap [demo] [-o DIR]\n"
      "      Encode and decode a built-in test card with every colour matrix\n"
      "      and report the round-trip error and speed; with -o, also write\n"
      "      the card and its round trips as BMP files into DIR.\n"
      "  tintwell-snap decode [OPTIONS] INPUT\n"
      "      Read raw planar 4:2:0 frames (each frame the Y plane, then U,\n"
      "      then V; chroma planes of ceil(W/2) x ceil(H/2); needs --size) or\n"
      "      a y4m stream (8-bit 4:2:0; its header gives the size and, with\n"
      "      XCOLORRANGE and XCOLORMATRIX, the default matrix) and write one\n"
      "      BMP snapshot per frame, PNG when OUTPUT ends in .png. INPUT - is\n"
      "      standard input. OUTPUT is a pattern such as shots/f-%%04d.bmp, a\n"
      "      prefix P for P-0000.bmp, a directory DIR/ (or an existing DIR)\n"
      "      for DIR/NAME-0000.bmp, one FILE.bmp for a single frame, or a\n"
      "      device (default: INPUT without its extension as the prefix).\n"
      "      Snapshots are numbered by their frame in INPUT, or from\n"
      "      --start-number. With -pix_fmt bgra or bgr24 (or OUTPUT named\n"
      "      .bgra or .bgr) the frames go as raw packed pixels to OUTPUT,\n"
      "      - for standard output.\n"
      "  tintwell-snap encode [OPTIONS] INPUT...\n"
      "      Encode BMP files (24- or 32-bit; names ending in .bmp) or raw\n"
      "      BGRA frames (needs --size; - is standard input) into one raw\n"
      "      planar 4:2:0 file, or y4m when OUTPUT ends in .y4m or with "
      "--y4m.\n"
      "      OUTPUT - is standard output (default: the first INPUT with\n"
      "      extension .yuv or .y4m).\n"
      "\n"
      "Every file written replaces its target only when complete, and an\n"
      "existing file only with -y; a failed or interrupted run leaves an\n"
      "existing target as it was.\n"
      "\n"
      "Options:\n");
  for (const OptionDef& def : kOptions) {
    std::string left = "  ";
    for (const char* spelling : def.spellings) {
      if (spelling == nullptr) continue;
      if (left.size() > 2) left += ", ";
      left += spelling;
    }
    if (def.argument != nullptr) left += std::string(" ") + def.argument;
    std::string applies;
    if (def.commands != kAny) {
      applies = " (";
      for (Command c : {Command::kDemo, Command::kDecode, Command::kEncode}) {
        if ((def.commands & CommandBit(c)) == 0) continue;
        if (applies.size() > 2) applies += ", ";
        applies += CommandName(c);
      }
      applies += ")";
    }
    // The help text wrapped to 79 columns beside the option's column.
    const std::string text = std::string(def.help) + applies;
    constexpr size_t kColumn = 25, kWidth = 79;
    std::string line = left.size() < kColumn - 1
                           ? left + std::string(kColumn - left.size(), ' ')
                           : left + "\n" + std::string(kColumn, ' ');
    size_t line_start =
        line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(at, end - at);
      const bool fresh = line.size() - line_start == kColumn;
      if (!fresh && line.size() - line_start + 1 + word.size() > kWidth) {
        line += "\n" + std::string(kColumn, ' ');
        line_start = line.size() - kColumn;
      } else if (!fresh) {
        line += ' ';
      }
      line += word;
      at = end + 1;
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace tintwell_tools
