/*
 * Turns an option's spelling and value into a change to Options. FindOption picks the table row,
 * and the row's apply function checks the value, stores it and, for many options, raises a has_
 * flag that tells a given value from the default. CheckCombination belongs after the last option,
 * since it judges the flags they leave behind. Help output follows the row order, so moving a row
 * moves its help entry.
 */
#include "command_line/option_table.h"

#include "command_line/matrix_names.h"
#include "command_line/values.h"
#include "report/messages.h"

namespace tintwell_tools {
namespace {

// Returns false in every case, so that an apply function can set the message and fail in a single
// return statement.
bool Bad(std::string* error, const std::string& option,
         const std::string& value, const std::string& expected) {
  *error = "bad " + option + " '" + Escaped(value) + "': " + expected;
  return false;
}

bool ApplySize(const std::string& option, const std::string& v, Options* o,
               std::string* e) {
  if (!ParseFrameSize(v, &o->size)) {
    return Bad(e, option, v,
               "expected WxH such as 1280x720, each side 1.." +
                   std::to_string(kMaxSide));
  }
  // The assignment yields true, so one statement raises the flag and reports success; several
  // functions below do the same.
  return o->has_size = true;
}

bool ApplyMatrix(const std::string& option, const std::string& v, Options* o,
                 std::string* e) {
  // A failed lookup replaces the default with null, so the options must not be used after a false
  // return.
  o->matrix = FindMatrix(v);
  if (o->matrix == nullptr) {
    *e = "unknown " + option + " '" + Escaped(v) + "': choose " +
         MatrixChoices();
    return false;
  }
  return o->has_matrix = true;
}

bool ApplyStart(const std::string& option, const std::string& v, Options* o,
                std::string* e) {
  if (!ParseNumber(v, 0, INT64_MAX, &o->start)) {
    return Bad(e, option, v, "expected a frame number from 0");
  }
  // Raised even by --start 0, which skips nothing but still excludes -ss.
  return o->has_start = true;
}

bool ApplyFrames(const std::string& option, const std::string& v, Options* o,
                 std::string* e) {
  if (!ParseNumber(v, 1, INT64_MAX, &o->frames)) {
    return Bad(e, option, v, "expected a count of 1 or more");
  }
  return o->has_frames = true;
}

bool ApplyStartNumber(const std::string& option, const std::string& v,
                      Options* o, std::string* e) {
  if (!ParseNumber(v, 0, kMaxStartNumber, &o->start_number)) {
    return Bad(
        e, option, v,
        "expected a number from 0 to " + std::to_string(kMaxStartNumber));
  }
  return o->has_start_number = true;
}

bool ApplyPixelFormat(const std::string& option, const std::string& v,
                      Options* o, std::string* e) {
  // The accepted formats depend on the command, which ParseOptions has settled from the first
  // argument before it applies an option. The table row admits only decode and encode, so anything
  // but encode means decode here. The comparison is exact: BGRA in capitals is refused.
  const bool encode = o->command == Command::kEncode;
  const bool ok = encode ? v == "yuv420p" : v == "bgra" || v == "bgr24";
  if (!ok) {
    return Bad(e, option, v,
               encode ? "encode writes yuv420p"
                      : "decode writes bgra or bgr24 (or BMP or PNG "
                        "snapshots, by OUTPUT's name)");
  }
  // Needs no has_ flag: neither command accepts an empty value, so an empty pix_fmt means the
  // option was not given.
  o->pix_fmt = v;
  return true;
}

bool ApplyRate(const std::string& option, const std::string& v, Options* o,
               std::string* e) {
  if (!ParseFrameRate(v, &o->rate)) {
    return Bad(e, option, v,
               "expected frames per second such as 25, 29.97 or 30000:1001");
  }
  return o->has_rate = true;
}

bool ApplyStartTime(const std::string& option, const std::string& v, Options* o,
                    std::string* e) {
  // Kept as a time because the rate that makes it a frame number may still be unknown: -r can
  // follow on the command line, and a y4m header is read later.
  if (!ParseTime(v, &o->start_time_us)) {
    return Bad(e, option, v,
               "expected seconds such as 90 or 2.5, or [HH:]MM:SS[.frac], up "
               "to " +
                   std::to_string(kMaxStartSeconds) + " s");
  }
  return o->has_start_time = true;
}

bool ApplyInput(const std::string&, const std::string& v, Options* o,
                std::string*) {
  // Joins the same list as plain arguments, in command-line order, so -i may be repeated and mixed
  // with them.
  o->inputs.push_back(v);
  return true;
}

bool ApplyOutput(const std::string& option, const std::string& v, Options* o,
                 std::string* e) {
  // Empty is what output holds when the option is absent, so --output= must fail here instead of
  // passing for no option at all.
  if (v.empty()) {
    *e = "option " + option + " needs a value";
    return false;
  }
  o->output = v;
  return true;
}

}  // namespace

const char* CommandName(Command command) {
  switch (command) {
    case Command::kDecode:
      return "decode";
    case Command::kEncode:
      return "encode";
    // Covers kDemo, and also kHelp and kVersion, which have no command word of their own.
    default:
      return "demo";
  }
}

// These are 2 and 4, so a row open to both carries 6; kAnyCommand adds demo's 1 and makes 7.
constexpr unsigned kDecode = CommandBit(Command::kDecode);
constexpr unsigned kEncode = CommandBit(Command::kEncode);

// Spelling slots left out of a row are null by aggregate initialisation, and the loops over
// spellings rely on that to skip them. A null argument marks a flag, for which ParseOption passes
// an empty value and refuses the --name=value form.
const OptionDef kOptions[] = {
    {{"-i", "--input"},
     "INPUT",
     kDecode | kEncode,
     "an input, as if given after the options (ffmpeg's habit)",
     ApplyInput},
    {{"-s", "--size", "-video_size"},
     "WxH",
     kDecode | kEncode,
     "frame size in pixels, each side 1..{max-side}, or one of ffmpeg's "
     "names such as vga, hd720, hd1080 or 4k (raw input)",
     ApplySize},
    {{"--matrix"},
     "M",
     kDecode | kEncode,
     "colour matrix: {matrices}, in any letter case; ffmpeg's "
     "{matrix-aliases}; decode of y4m follows its XCOLORRANGE and "
     "XCOLORMATRIX tags",
     ApplyMatrix},
    {{"--start"},
     "K",
     kDecode | kEncode,
     "skip the first K frames of the input (default 0)",
     ApplyStart},
    {{"-ss", "--start-time"},
     "T",
     kDecode | kEncode,
     "skip to the first frame at T seconds (2.5, or [HH:]MM:SS[.frac]) by "
     "the frame rate: of the y4m header for decode, of -r for encode",
     ApplyStartTime},
    {{"--frames", "-frames:v", "-vframes", "-frames"},
     "N",
     kDecode | kEncode,
     "convert at most N frames (default: all that follow)",
     ApplyFrames},
    {{"--start-number", "-start_number"},
     "S",
     kDecode,
     "number of the first snapshot, 0..{max-start-number} (default: its "
     "frame number)",
     ApplyStartNumber},
    {{"-pix_fmt", "--pix-fmt"},
     "FMT",
     kDecode | kEncode,
     "output pixel format: decode bgra or bgr24 (raw packed frames to "
     "OUTPUT, - for standard output), encode yuv420p (its only one)",
     ApplyPixelFormat},
    {{"--y4m"},
     nullptr,
     kEncode,
     "write y4m whatever OUTPUT is called",
     [](const std::string&, const std::string&, Options* o, std::string*) {
       return o->y4m = true;
     }},
    {{"-r", "--rate"},
     "R",
     kEncode,
     "frame rate of y4m output, and what -ss counts by: N, N:D or a "
     "decimal such as 29.97 (default 25)",
     ApplyRate},
    {{"-o", "--output"},
     "OUTPUT",
     kAnyCommand,
     "where to write, as described above",
     ApplyOutput},
    {{"-y", "--overwrite"},
     nullptr,
     kAnyCommand,
     "replace existing output files",
     [](const std::string&, const std::string&, Options* o, std::string*) {
       // Writes the same field as -n, so the later of the two on the command line wins.
       o->overwrite = true;
       return true;
     }},
    {{"-n", "--no-overwrite"},
     nullptr,
     kAnyCommand,
     "never replace an existing file: stop before writing anything (the "
     "default)",
     [](const std::string&, const std::string&, Options* o, std::string*) {
       o->overwrite = false;
       return true;
     }},
    {{"-q", "--quiet"},
     nullptr,
     kAnyCommand,
     "no summary and no progress line on standard error",
     [](const std::string&, const std::string&, Options* o, std::string*) {
       return o->quiet = true;
     }},
    {{"-h", "--help"},
     nullptr,
     kAnyCommand,
     "this text",
     [](const std::string&, const std::string&, Options* o, std::string*) {
       // Replaces the command chosen so far, which ParseOptions takes as the signal to stop
       // reading arguments.
       o->command = Command::kHelp;
       return true;
     }},
    {{"--version"},
     nullptr,
     kAnyCommand,
     "the tool's version",
     [](const std::string&, const std::string&, Options* o, std::string*) {
       o->command = Command::kVersion;
       return true;
     }},
};
// Needed beside the array because the header declares kOptions without a bound, so sizeof cannot
// be applied to it elsewhere.
const size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

namespace {

// The first spelling of the option that `apply` belongs to.
std::string SpellingOf(ApplyOption apply) {
  // Identifies a row by its function pointer, so a function looked up this way must serve one row
  // only. ApplyStart gives --start and ApplyStartTime gives -ss, and the message follows the table
  // if those spellings change.
  for (const OptionDef& def : kOptions) {
    if (def.apply == apply) return def.spellings[0];
  }
  return "";
}

}  // namespace

bool CheckCombination(const Options& options, std::string* error) {
  // Tests the flags and not the values, so the order in which the two were given does not matter.
  if (options.has_start && options.has_start_time) {
    *error = SpellingOf(ApplyStart) + " counts frames and " +
             SpellingOf(ApplyStartTime) + " seconds: give one of them";
    return false;
  }
  return true;
}

const OptionDef* FindOption(const std::string& spelling) {
  for (const OptionDef& def : kOptions) {
    for (const char* s : def.spellings) {
      // The null test must come first, as comparing a string with a null pointer is undefined.
      // Matching is exact, including letter case.
      if (s != nullptr && spelling == s) return &def;
    }
  }
  return nullptr;
}

}  // namespace tintwell_tools
