/*
 * Prints the help to standard output: fixed prose, one entry per row of the option table, then
 * fixed examples. An entry's help has its placeholders filled and its commands appended before
 * WrapText breaks it, since both change its length. WrapText counts from the column where its
 * first line starts, so PrintUsage must bring the line to kHelpColumn first.
 */
#include "command_line/usage.h"

#include <cstdio>

#include "command_line/matrix_names.h"
#include "command_line/option_table.h"

namespace tintwell_tools {
namespace {

// Help texts are wrapped to this width beside a column of the spellings.
constexpr size_t kHelpColumn = 25;
// Leaves 79 - 25 = 54 characters of help text on a line.
constexpr size_t kHelpWidth = 79;

// Printed as it stands: line breaks are set by hand, and a placeholder such as {max-side} would
// not be expanded here.
constexpr char kCommandsText[] =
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
    "      standard input. OUTPUT is a pattern such as shots/f-%04d.bmp, a\n"
    "      prefix P for P-0000.bmp, a directory DIR/ (or an existing DIR)\n"
    "      for DIR/NAME-0000.bmp (NAME is stdin for standard input), one\n"
    "      FILE.bmp for a single frame, or a device (default: INPUT without\n"
    "      its extension as the prefix); missing directories are made.\n"
    "      Snapshots are numbered by their frame in INPUT, or from\n"
    "      --start-number. With -pix_fmt bgra or bgr24 (or OUTPUT named\n"
    "      .bgra or .bgr) the frames go as raw packed pixels to OUTPUT,\n"
    "      - for standard output.\n"
    "  tintwell-snap encode [OPTIONS] INPUT...\n"
    "      Encode BMP (24- or 32-bit) and PNG images, told by their first\n"
    "      bytes, or raw BGRA frames (needs --size; - is standard input)\n"
    "      into one raw planar 4:2:0 file, or y4m when OUTPUT ends in .y4m\n"
    "      or with --y4m. OUTPUT - is standard output (default: the first\n"
    "      INPUT with extension .yuv or .y4m).\n"
    "\n"
    "Every file written replaces its target only when complete, and an\n"
    "existing file only with -y; a failed or interrupted run leaves an\n"
    "existing target as it was.\n"
    "\n"
    "Options:\n";

constexpr char kClosingText[] =
    "\n"
    "Examples:\n"
    "  tintwell-snap decode -s 1280x720 --matrix bt709 clip.yuv\n"
    "  ffmpeg -i movie.mkv -pix_fmt yuv420p -f yuv4mpegpipe - | "
    "tintwell-snap decode -o shots/ -\n"
    "  tintwell-snap decode -ss 2 -frames 1 -o shots/ clip.y4m\n"
    "  tintwell-snap encode --matrix bt601 a.bmp b.bmp c.png -o abc.yuv\n"
    "  tintwell-snap encode -r 29.97 a.bmp b.bmp -o - --y4m | ffmpeg -f "
    "yuv4mpegpipe -i - out.mkv\n"
    "\n"
    "Exit status: 0 when the run converted what it was asked to (a cut\n"
    "last frame is warned of), 1 when an input or output failed, 2 for a\n"
    "usage error.\n";

// The help text with the limits and names it refers to filled in.
std::string ExpandHelp(const char* help) {
  const std::pair<const char*, std::string> values[] = {
      {"{max-side}", std::to_string(kMaxSide)},
      {"{max-start-number}", std::to_string(kMaxStartNumber)},
      {"{matrices}", MatrixChoices("(default)")},
      {"{matrix-aliases}", MatrixAliases()},
  };
  std::string text = help;
  for (const auto& [name, value] : values) {
    // Resumes the search after the inserted value, so a value that contained its own placeholder
    // could not loop forever.
    for (size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size())) {
      text.replace(at, std::string(name).size(), value);
    }
  }
  return text;
}

// "  -s, --size WxH".
std::string Spellings(const OptionDef& def) {
  std::string left = "  ";
  for (const char* spelling : def.spellings) {
    if (spelling == nullptr) continue;
    // More than the two leading spaces means a spelling is already there and needs a comma after
    // it.
    if (left.size() > 2) left += ", ";
    left += spelling;
  }
  if (def.argument != nullptr) left += std::string(" ") + def.argument;
  return left;
}

// " (decode, encode)", or "" for an option of every command.
std::string AppliesTo(const OptionDef& def) {
  if (def.commands == kAnyCommand) return "";
  std::string applies;
  for (Command c : kCommands) {
    if ((def.commands & CommandBit(c)) == 0) continue;
    // The first command opens the bracket and later ones add commas, so --start-number gets "
    // (decode)". The row must have at least one command bit, since the closing bracket is added
    // regardless.
    applies += std::string(applies.empty() ? " (" : ", ") + CommandName(c);
  }
  return applies + ")";
}

}  // namespace

// Breaks greedily: a word joins the line if it fits together with its space, otherwise it starts
// the next. At width 79 with 70 columns used, a word of 8 letters ends at exactly 79 and stays,
// while one of 9 would reach 80 and moves down. A newline in the text is not recognised and counts
// as an ordinary character.
std::string WrapText(const std::string& text, size_t column, size_t width) {
  std::string out;
  size_t used = column;
  bool fresh = true;  // nothing on the line yet
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The test of fresh lets a word wider than the line be placed anyway, instead of leaving an
    // empty line before it.
    if (!fresh && used + 1 + word.size() > width) {
      out += "\n" + std::string(column, ' ');
      used = column;
      fresh = true;
    }
    if (!fresh) {
      out += ' ';
      ++used;
    }
    out += word;
    used += word.size();
    fresh = false;
    // Steps over one space; a second one in a row makes an empty word that still adds its space,
    // so doubled spaces survive within a line.
    at = end + 1;
  }
  return out;
}

void PrintUsage() {
  // Uses fputs because the text contains %04d, which printf would take for a conversion.
  std::fputs(kCommandsText, stdout);
  for (size_t i = 0; i < kOptionCount; ++i) {
    const OptionDef& def = kOptions[i];
    // "  -i, --input INPUT" has 19 characters and gets 6 spaces to reach column 25. Up to 23
    // characters stay beside the text, which keeps a gap of at least two spaces; the -s row has 29
    // and takes a line of its own.
    const std::string left = Spellings(def);
    // The text starts in its column, below the spellings when they reach it.
    const std::string lead =
        left.size() < kHelpColumn - 1
            ? left + std::string(kHelpColumn - left.size(), ' ')
            : left + "\n" + std::string(kHelpColumn, ' ');
    const std::string text = ExpandHelp(def.help) + AppliesTo(def);
    std::printf("%s%s\n", lead.c_str(),
                WrapText(text, kHelpColumn, kHelpWidth).c_str());
  }
  std::fputs(kClosingText, stdout);
}

}  // namespace tintwell_tools
