/*
 * Reads and writes the text header of a y4m stream and recognises the line that starts a frame.
 * ParseY4mHeader walks the tags between white space and stores what it accepts straight in the
 * caller's header, so a failure may leave that partly filled; a repeated tag replaces the earlier
 * one, and unknown tags are skipped. Y4mHeaderLine goes the other way, joining the required tags
 * with optional ones that it drops by rank while the line is longer than kMaxY4mHeaderWritten.
 */
#include "formats/y4m.h"

#include <sstream>

#include "report/messages.h"

namespace tintwell_tools {
namespace {

// The 8-bit 4:2:0 chroma tags; they differ only in where the chroma
// samples sit, which a decoder without chroma interpolation ignores.
constexpr const char* kChroma420[] = {"420", "420jpeg", "420mpeg2", "420paldv"};
// OneOf compares case-sensitively, so the upper-case spellings of XYSCSS need their own list.
constexpr const char* kSubsampling420[] = {"420", "420JPEG", "420MPEG2",
                                           "420PALDV"};

template <size_t N>
bool OneOf(const std::string& value, const char* const (&list)[N]) {
  for (const char* item : list) {
    if (value == item) return true;
  }
  return false;
}

// A decimal number in min..max (at most ten digits).
bool ParseDecimal(const std::string& text, int64_t min, int64_t max,
                  int64_t* value) {
  // Ten digits cover INT32_MAX and cannot overflow the int64_t sum; a sign, a space or an empty
  // text is refused.
  if (text.empty() || text.size() > 10) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return false;
  *value = v;
  return true;
}

const char* FieldOrder(char tag) {
  switch (tag) {
    case 't':
      return "top field first";
    case 'b':
      return "bottom field first";
    case 'm':
      return "mixed progressive and interlaced";
    default:
      return "unknown";
  }
}

}  // namespace

bool ParseY4mHeader(const std::string& parameters, Y4mHeader* header,
                    std::string* error) {
  std::istringstream tokens(parameters);
  std::string token;
  // Zero means not seen yet: ParseDecimal is asked to accept no side below 1.
  int64_t width = 0, height = 0;
  while (tokens >> token) {
    const char tag = token[0];
    const std::string value = token.substr(1);
    if (tag == 'W' || tag == 'H') {
      if (!ParseDecimal(value, 1, kMaxSide, tag == 'W' ? &width : &height)) {
        *error = "y4m frame " + std::string(tag == 'W' ? "width" : "height") +
                 " '" + Escaped(value) + "' is not 1.." +
                 std::to_string(kMaxSide);
        return false;
      }
    } else if (tag == 'F') {
      const size_t colon = value.find(':');
      // 30000:1001 and 0:0 pass, while 25:0 and 0:1 are refused: one part alone may not be zero.
      int64_t num = 0, den = 0;
      // F0:0 is a stream whose rate is not known.
      if (colon == std::string::npos ||
          !ParseDecimal(value.substr(0, colon), 0, INT32_MAX, &num) ||
          !ParseDecimal(value.substr(colon + 1), 0, INT32_MAX, &den) ||
          (num == 0) != (den == 0)) {
        *error = "y4m frame rate '" + Escaped(value) + "' is not N:D";
        return false;
      }
      header->rate = {static_cast<int32_t>(num), static_cast<int32_t>(den)};
    } else if (tag == 'I') {
      // Interlaced streams are accepted and only described; Ip and I? leave the description as it
      // was.
      if (value == "t" || value == "b" || value == "m") {
        header->interlacing = "I" + value + ", " + FieldOrder(value[0]);
      } else if (value != "p" && value != "?") {
        *error = "y4m field order I" + Escaped(value) +
                 " is not one of Ip, "
                 "It, Ib, Im, I?";
        return false;
      }
    } else if (tag == 'C') {
      if (!OneOf(value, kChroma420)) {
        *error = "y4m colour space C" + Escaped(value) +
                 " is not supported: only 8-bit 4:2:0 (C420, C420jpeg, "
                 "C420mpeg2, C420paldv)";
        return false;
      }
      header->chroma = value;
    } else if (token.rfind("XCOLORRANGE=", 0) == 0) {
      // An unrecognised range is not refused: its text is kept beside kUnknown.
      header->range_tag = token;
      header->range = token == "XCOLORRANGE=FULL"      ? Y4mRange::kFull
                      : token == "XCOLORRANGE=LIMITED" ? Y4mRange::kLimited
                                                       : Y4mRange::kUnknown;
    } else if (token.rfind("XCOLORMATRIX=", 0) == 0) {
      // The value after the 13-character prefix is stored as it is, with no check against known
      // matrices.
      header->matrix = token.substr(13);
    } else if (token.rfind("XYSCSS=", 0) == 0) {
      const std::string subsampling = token.substr(7);
      if (!OneOf(subsampling, kSubsampling420)) {
        *error = "y4m subsampling " + Escaped(token) +
                 " is not supported: only 8-bit 4:2:0";
        return false;
      }
    }
    // A (aspect), other X tags: nothing to do for snapshots.
  }
  if (width == 0 || height == 0) {
    *error = "y4m header without frame size (W and H)";
    return false;
  }
  header->size = {static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool IsY4mFrameLine(const std::string& line) {
  // Accepts "FRAME" and "FRAME Ip" but not "FRAMES"; a bare "FRAME" must come without its newline.
  return line.rfind("FRAME", 0) == 0 && (line.size() == 5 || line[5] == ' ');
}

std::string Y4mHeaderLine(FrameSize size, FrameRate rate, bool full_range,
                          const char* matrix) {
  const std::string required =
      std::string(kY4mMagic) + "W" + std::to_string(size.width) + " H" +
      std::to_string(size.height) + " F" + std::to_string(rate.num) + ":" +
      std::to_string(rate.den) + " Ip";
  // The optional tags in the order they are written, each with its rank
  // in dropping: XYSCSS repeats what C420jpeg says, readers take square
  // pixels without A, and studio range without XCOLORRANGE. Full range and
  // the matrix change how the frames decode and always stay.
  struct Tag {
    std::string text;
    int drop_rank;  // 0: never dropped
  };
  Tag tags[] = {{" A1:1", 2},
                {" C420jpeg", 0},
                {" XYSCSS=420JPEG", 1},
                {full_range ? " XCOLORRANGE=FULL" : " XCOLORRANGE=LIMITED",
                 full_range ? 0 : 3},
                {std::string(" XCOLORMATRIX=") + matrix, 0}};
  // Rebuilt on each call, newline included, so the loop below measures exactly what is returned.
  auto line = [&] {
    std::string text = required;
    for (const Tag& tag : tags) text += tag.text;
    return text + "\n";
  };
  // Rank 1 takes out XYSCSS, rank 2 A1:1 and rank 3 the limited range, one rank a round and only
  // while the line is too long.
  for (int rank = 1; line().size() > kMaxY4mHeaderWritten; ++rank) {
    for (Tag& tag : tags) {
      if (tag.drop_rank == rank) tag.text.clear();
    }
  }
  return line();
}

}  // namespace tintwell_tools
