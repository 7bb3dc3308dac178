/*
 * Parse sorts the -o text into one of several forms and reduces it to a few fields, from which
 * Name later builds each file name. The forms overlap, so the order of the tests decides: device,
 * directory, pattern, single image name, then plain prefix. Numbered forms end up as text before
 * the number, text after it, a width and a fill character; a fixed name sits whole in before_.
 * Call Parse once on a fresh object, since the pattern reader appends to the fields.
 */
#include "sinks/snapshot_names.h"

#include <filesystem>
#include <system_error>

#include "io/native_path.h"
#include "io/path_names.h"
#include "report/messages.h"

namespace tintwell_tools {
namespace {

// Today's prefix form: PREFIX-0000.bmp.
constexpr int kPrefixDigits = 4;
constexpr int kMaxDigits = 20;

}  // namespace

bool SnapshotNames::Parse(const std::string& output, const std::string& input,
                          std::string* error, const char* extension) {
  if (output == "-") {
    *error =
        "snapshots are files: for raw frames on standard output give "
        "-pix_fmt bgra or -pix_fmt bgr24";
    return false;
  }
  namespace fs = std::filesystem;
  fs::path native;
  std::error_code ec;
  // An empty or unconvertible path keeps a default status, which is no directory; the error_code
  // overload keeps a failed lookup from throwing.
  const fs::file_status status = !output.empty() && NativePath(output, &native)
                                     ? fs::status(native, ec)
                                     : fs::file_status();
  // With numbered_ false, Name returns this same path for every frame.
  if (IsWrittenInPlace(native, status)) {
    before_ = output;
    numbered_ = false;
    in_place_ = true;
    return true;
  }
  // An existing "shots" becomes "shots/"; one that does not exist falls through and is a prefix,
  // giving "shots-0000.bmp".
  const bool into_directory =
      fs::is_directory(status) && !EndsWithSeparator(output);
  const std::string dir = into_directory ? output + "/" : output;
  if (output.empty() || EndsWithSeparator(dir)) {
    return NameAfterInput(dir, input, extension, error);
  }
  // Comes after the directory test, so a % in a directory given as "50%/" is plain text, and
  // before the extension test, so "f-%d.bmp" is numbered.
  if (output.find('%') != std::string::npos) return ParsePattern(output, error);
  if (HasExtension(output, ".bmp") || HasExtension(output, ".png")) {
    before_ = output;
    numbered_ = false;
    return true;
  }
  NumberAfter(output + "-", extension);
  return true;
}

// DIR/NAME-0000.bmp, NAME the input's name without its extension, or
// stdin for standard input. Without a directory the snapshots go beside
// the input, which standard input has no place for.
bool SnapshotNames::NameAfterInput(const std::string& dir,
                                   const std::string& input,
                                   const char* extension, std::string* error) {
  if (input == "-" && dir.empty()) {
    *error =
        "standard input has no place for its snapshots; give -o DIR/, a "
        "prefix or a pattern such as -o f-%04d.bmp";
    return false;
  }
  // Without a directory the input's own path is kept: "clips/a.yuv" gives "clips/a-0000.bmp", but
  // with "shots/" it gives "shots/a-0000.bmp".
  const std::string name =
      input == "-"
          ? kStandardInputName
          : WithoutExtension(dir.empty() ? input : LastComponent(input));
  NumberAfter(dir + name + "-", extension);
  return true;
}

void SnapshotNames::NumberAfter(const std::string& prefix,
                                const char* extension) {
  before_ = prefix;
  after_ = extension;
  width_ = kPrefixDigits;
  zero_pad_ = true;
}

// A printf-style pattern, read here rather than handed to printf.
bool SnapshotNames::ParsePattern(const std::string& output,
                                 std::string* error) {
  bool has_number = false;
  // Literal text goes to before_ until the number is met, then to after_: "f-%04d.bmp" splits into
  // "f-", width 4 with zeros, and ".bmp".
  std::string* text = &before_;
  for (size_t i = 0; i < output.size(); ++i) {
    if (output[i] != '%') {
      *text += output[i];
      continue;
    }
    size_t j = i + 1;
    if (j < output.size() && output[j] == '%') {
      *text += '%';
      i = j;
      continue;
    }
    const bool zero = j < output.size() && output[j] == '0';
    if (zero) ++j;
    int width = 0;
    // Stops once width passes kMaxDigits, so it reaches 209 at most and cannot overflow however
    // many digits follow.
    while (j < output.size() && output[j] >= '0' && output[j] <= '9' &&
           width <= kMaxDigits) {
      width = width * 10 + (output[j] - '0');
      ++j;
    }
    if (j >= output.size() || output[j] != 'd' || width > kMaxDigits) {
      *error = "bad output pattern '" + Escaped(output) +
               "': use %d, %4d or %04d for the frame number and %% for %";
      return false;
    }
    if (has_number) {
      *error = "bad output pattern '" + Escaped(output) +
               "': it holds more than one frame number";
      return false;
    }
    has_number = true;
    zero_pad_ = zero;
    width_ = width;
    text = &after_;
    i = j;
  }
  // A pattern holding only %% is a single fixed name: "100%%.bmp" names "100%.bmp".
  numbered_ = has_number;
  return true;
}

std::string SnapshotNames::Name(int64_t number) const {
  if (!numbered_) return before_;
  // Frame numbers are never negative: they count from 0 or --start-number.
  const std::string digits = std::to_string(number);
  const size_t wanted = static_cast<size_t>(width_);
  // Width is a minimum: with "f-%04d.bmp", 7 gives "f-0007.bmp" and 12345 gives "f-12345.bmp".
  const std::string fill(digits.size() < wanted ? wanted - digits.size() : 0,
                         zero_pad_ ? '0' : ' ');
  return before_ + fill + digits + after_;
}

}  // namespace tintwell_tools
