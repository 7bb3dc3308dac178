/*
 * Parses and writes y4m stream headers and recognises FRAME lines, accepting only progressive
 * 8-bit 4:2:0. ParseY4mHeader takes the text after the magic, splits it at white space and handles
 * each token by its tag, stopping with a message at the first value it cannot accept.
 * Y4mHeaderLine writes tags from the set the parser accepts. The functions share no mutable state
 * and can be called in any order.
 */
#include "y4m.h"

#include <sstream>

namespace tintwell_tools {
namespace {

// The 8-bit 4:2:0 chroma tags; they differ only in where the chroma
// samples sit, which a decoder without chroma interpolation ignores.
constexpr const char* kChroma420[] = {"420", "420jpeg", "420mpeg2",
                                      "420paldv"};
// Kept apart from the C tags because the comparison is case-sensitive and XYSCSS values are
// matched in upper case.
constexpr const char* kSubsampling420[] = {"420", "420JPEG", "420MPEG2",
                                           "420PALDV"};

template <size_t N>
bool OneOf(const std::string& value, const char* const (&list)[N]) {
  for (const char* item : list) {
    if (value == item) return true;
  }
  return false;
}

// Digits only, so signs and spaces are refused. The limit of 10 characters keeps v at or below
// 9999999999, which cannot overflow int64_t before the range test, yet leaves room for INT32_MAX.
// Leading zeros count towards it. *value changes only on success.
bool ParsePositive(const std::string& text, int64_t max, int64_t* value) {
  if (text.empty() || text.size() > 10) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > max) return false;
  *value = v;
  return true;
}

const char* FieldOrder(char tag) {
  switch (tag) {
    case 't': return "top field first";
    case 'b': return "bottom field first";
    case 'm': return "mixed progressive and interlaced";
    default: return "unknown";
  }
}

}  // namespace

// Fields are stored as their tags are met, so a failed call may leave *header partly filled, and a
// repeated tag overrides the earlier one. Absent optional tags leave the caller's values in place.
bool ParseY4mHeader(const std::string& parameters, Y4mHeader* header,
                    std::string* error) {
  std::istringstream tokens(parameters);
  std::string token;
  int64_t width = 0, height = 0;
  while (tokens >> token) {
    // Extraction never yields an empty token, so token[0] exists, though value may be empty.
    const char tag = token[0];
    const std::string value = token.substr(1);
    if (tag == 'W' || tag == 'H') {
      if (!ParsePositive(value, kMaxSide, tag == 'W' ? &width : &height)) {
        *error = "y4m frame " + std::string(tag == 'W' ? "width" : "height") +
                 " '" + value + "' is not 1.." + std::to_string(kMaxSide);
        return false;
      }
    } else if (tag == 'F') {
      const size_t colon = value.find(':');
      int64_t num = 0, den = 0;
      // "30000:1001" gives 30000 and 1001; "25" has no colon and is refused, as is a zero on
      // either side.
      if (colon == std::string::npos ||
          !ParsePositive(value.substr(0, colon), INT32_MAX, &num) ||
          !ParsePositive(value.substr(colon + 1), INT32_MAX, &den)) {
        *error = "y4m frame rate '" + value + "' is not N:D";
        return false;
      }
      header->rate = {static_cast<int32_t>(num), static_cast<int32_t>(den)};
    } else if (tag == 'I') {
      // An unknown order, "I?", is let through and treated like progressive.
      if (value != "p" && value != "?") {
        *error = "interlaced y4m (I" + value + ", " +
                 FieldOrder(value.empty() ? '\0' : value[0]) +
                 ") is not supported: frames are decoded as progressive";
        return false;
      }
    } else if (tag == 'C') {
      if (!OneOf(value, kChroma420)) {
        *error = "y4m colour space C" + value +
                 " is not supported: only 8-bit 4:2:0 (C420, C420jpeg, "
                 "C420mpeg2, C420paldv)";
        return false;
      }
      header->chroma = value;
    } else if (token == "XCOLORRANGE=FULL") {
      header->range = Y4mRange::kFull;
    } else if (token == "XCOLORRANGE=LIMITED") {
      header->range = Y4mRange::kLimited;
    } else if (token.rfind("XYSCSS=", 0) == 0) {
      // 7 is the length of "XYSCSS=".
      const std::string subsampling = token.substr(7);
      if (!OneOf(subsampling, kSubsampling420)) {
        *error = "y4m subsampling " + token +
                 " is not supported: only 8-bit 4:2:0";
        return false;
      }
    }
    // A (aspect), other X tags: nothing to do for snapshots.
  }
  // ParsePositive never stores 0, so 0 here can only mean that the tag was absent.
  if (width == 0 || height == 0) {
    *error = "y4m header without frame size (W and H)";
    return false;
  }
  header->size = {static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool IsY4mFrameLine(const std::string& line) {
  // "FRAME" and "FRAME Ip" match but "FRAMES" does not. Parameters after the space are not
  // examined.
  return line.rfind("FRAME", 0) == 0 && (line.size() == 5 || line[5] == ' ');
}

std::string Y4mHeaderLine(FrameSize size, FrameRate rate, bool full_range) {
  return std::string(kY4mMagic) + "W" + std::to_string(size.width) + " H" +
         std::to_string(size.height) + " F" + std::to_string(rate.num) + ":" +
         std::to_string(rate.den) +
         " Ip A1:1 C420jpeg XYSCSS=420JPEG XCOLORRANGE=" +
         (full_range ? "FULL" : "LIMITED") + "\n";
}

}  // namespace tintwell_tools
