/*
 * Parses option values (numbers, sizes, rates and times), each accepted whole or refused.
 * ParseNumber does the digit and range checks for the others, which split their text into fields
 * for it. On failure the parsers return false, leave the result untouched and let the caller word
 * the message. Rates come out as positive 32-bit fractions and times as whole microseconds, so
 * FirstFrameAt can compute a frame number in integers without rounding drift.
 */
#include "command_line/values.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tintwell_tools {

// Names must be in lower case, because MatchesIgnoringCase folds only the user's text. These sizes
// skip the kMaxSide check that typed ones get, so a new entry has to respect that limit itself.
const SizeName kSizeNames[] = {
    {"ntsc", {720, 480}},      {"pal", {720, 576}},
    {"qntsc", {352, 240}},     {"qpal", {352, 288}},
    {"sntsc", {640, 480}},     {"spal", {768, 576}},
    {"film", {352, 240}},      {"ntsc-film", {352, 240}},
    {"sqcif", {128, 96}},      {"qcif", {176, 144}},
    {"cif", {352, 288}},       {"4cif", {704, 576}},
    {"16cif", {1408, 1152}},   {"qqvga", {160, 120}},
    {"qvga", {320, 240}},      {"vga", {640, 480}},
    {"svga", {800, 600}},      {"xga", {1024, 768}},
    {"uxga", {1600, 1200}},    {"qxga", {2048, 1536}},
    {"sxga", {1280, 1024}},    {"qsxga", {2560, 2048}},
    {"hsxga", {5120, 4096}},   {"wvga", {852, 480}},
    {"wxga", {1366, 768}},     {"wsxga", {1600, 1024}},
    {"wuxga", {1920, 1200}},   {"woxga", {2560, 1600}},
    {"wqsxga", {3200, 2048}},  {"wquxga", {3840, 2400}},
    {"whsxga", {6400, 4096}},  {"whuxga", {7680, 4800}},
    {"cga", {320, 200}},       {"ega", {640, 350}},
    {"hd480", {852, 480}},     {"hd720", {1280, 720}},
    {"hd1080", {1920, 1080}},  {"2k", {2048, 1080}},
    {"2kdci", {2048, 1080}},   {"2kflat", {1998, 1080}},
    {"2kscope", {2048, 858}},  {"4k", {4096, 2160}},
    {"4kdci", {4096, 2160}},   {"4kflat", {3996, 2160}},
    {"4kscope", {4096, 1716}}, {"nhd", {640, 360}},
    {"hqvga", {240, 160}},     {"wqvga", {400, 240}},
    {"fwqvga", {432, 240}},    {"hvga", {480, 320}},
    {"qhd", {960, 540}},       {"uhd2160", {3840, 2160}},
    {"uhd4320", {7680, 4320}},
};
const size_t kSizeNameCount = sizeof kSizeNames / sizeof kSizeNames[0];

namespace {

// Digits of a fraction ("5" of "2.5") as microseconds; false beyond six.
bool ParseMicroseconds(const std::string& digits, int64_t* microseconds) {
  int64_t value = 0;
  if (digits.empty() || digits.size() > 6 ||
      !ParseNumber(digits, 0, 999999, &value)) {
    return false;
  }
  // Scales by the number of digits given, leading zeros included: "5" is multiplied five times to
  // 500000, "05" four times to 50000.
  for (size_t i = digits.size(); i < 6; ++i) value *= 10;
  *microseconds = value;
  return true;
}

// a x b / c rounded up, for a, b, c below 2^63, c > 0, when it fits in
// 63 bits: the product is formed in two 64-bit halves.
bool MulDivCeil(uint64_t a, uint64_t b, uint64_t c, uint64_t* result) {
  const uint64_t mask = 0xFFFFFFFFu;
  const uint64_t a_lo = a & mask, a_hi = a >> 32;
  const uint64_t b_lo = b & mask, b_hi = b >> 32;
  const uint64_t lo_lo = a_lo * b_lo, hi_lo = a_hi * b_lo;
  const uint64_t lo_hi = a_lo * b_hi, hi_hi = a_hi * b_hi;
  // Sums three values below 2^32, so it cannot overflow; its upper half is the carry into high.
  const uint64_t middle = (lo_lo >> 32) + (hi_lo & mask) + (lo_hi & mask);
  uint64_t high = hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32);
  uint64_t low = (middle << 32) | (lo_lo & mask);
  // Long division of high:low by c, one bit at a time.
  uint64_t quotient = 0, remainder = 0;
  for (int bit = 127; bit >= 0; --bit) {
    const uint64_t next = bit >= 64 ? high >> (bit - 64) & 1 : low >> bit & 1;
    const bool carry = remainder >> 63 != 0;
    remainder = remainder << 1 | next;
    // The remainder is below c before each shift, so one subtraction per bit is enough to bring it
    // back below c.
    if (carry || remainder >= c) {
      remainder -= c;
      if (bit >= 63) return false;  // the quotient needs more than 63 bits
      quotient |= uint64_t{1} << bit;
    }
  }
  // Rounding up can push the largest 63-bit quotient to 2^63, which the final comparison rejects.
  if (remainder != 0) ++quotient;
  *result = quotient;
  return quotient <= static_cast<uint64_t>(INT64_MAX);
}

// The NTSC rates people write as decimals: N * 1000 / 1001.
bool NtscRate(double value, FrameRate* rate) {
  for (int n : {24, 30, 48, 60, 120, 240}) {
    // 29.97 lies about 0.00003 from 30000/1001 and becomes exactly that fraction, while 30.0 is
    // about 0.03 away and ends up as 30/1.
    if (std::fabs(value - n * 1000.0 / 1001.0) < 0.0015) {
      *rate = {n * 1000, 1001};
      return true;
    }
  }
  return false;
}

// A decimal rate: digits, a point, up to six digits.
bool ParseDecimalRate(const std::string& text, size_t dot, FrameRate* rate) {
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
  // Euclid's algorithm: when b reaches 0, a is the greatest common divisor. 12.5 arrives as
  // 125/10, finds the divisor 5 and leaves as 25/2.
  for (int64_t a = num, b = den; b != 0;) {
    const int64_t t = a % b;
    a = b;
    b = t;
    if (b == 0) {
      num /= a;
      den /= a;
    }
  }
  // The limit of 2147 on the whole part does not settle this alone: 2147.999999 gives 2147999999
  // over 1000000, which is irreducible and too large.
  if (num > INT32_MAX) return false;
  *rate = {static_cast<int32_t>(num), static_cast<int32_t>(den)};
  return true;
}

}  // namespace

bool MatchesIgnoringCase(const std::string& text, const char* lower) {
  size_t i = 0;
  for (; i < text.size() && lower[i] != '\0'; ++i) {
    // The cast matters for bytes outside ASCII: a plain char may be negative, and tolower is
    // undefined for that.
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) {
      return false;
    }
  }
  // Both must end together, or "vg" would match "vga".
  return i == text.size() && lower[i] == '\0';
}

bool ParseNumber(const std::string& text, int64_t min, int64_t max,
                 int64_t* value) {
  // Strtoll would skip leading blanks and accept a sign; demanding a digit first rules out both.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // Strtoll sets errno on overflow but never clears it, so an older error would make a good number
  // fail.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

bool ParseFrameSize(const std::string& text, FrameSize* size) {
  // Names are tried first because several contain an x, such as xga, and the split below would
  // refuse them.
  for (size_t i = 0; i < kSizeNameCount; ++i) {
    if (MatchesIgnoringCase(text, kSizeNames[i].name)) {
      *size = kSizeNames[i].size;
      return true;
    }
  }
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
  // A point selects the decimal form for the whole text, so 29.97:1 fails on its fraction "97:1".
  if (dot != std::string::npos) return ParseDecimalRate(text, dot, rate);
  const size_t sep = text.find_first_of(":/");
  int64_t num = 0, den = 1;
  // Without a separator, sep is npos and substr takes the whole text, leaving den at 1. The
  // minimum of 1 matters for den too, as FirstFrameAt divides by it. The fraction is not reduced:
  // 50:2 stays 50/2.
  if (!ParseNumber(text.substr(0, sep), 1, INT32_MAX, &num)) return false;
  if (sep != std::string::npos &&
      !ParseNumber(text.substr(sep + 1), 1, INT32_MAX, &den)) {
    return false;
  }
  rate->num = static_cast<int32_t>(num);
  rate->den = static_cast<int32_t>(den);
  return true;
}

}  // namespace tintwell_tools

namespace tintwell_tools {

bool ParseTime(const std::string& text, int64_t* microseconds) {
  const size_t dot = text.find('.');
  int64_t fraction = 0;
  if (dot != std::string::npos &&
      !ParseMicroseconds(text.substr(dot + 1), &fraction)) {
    return false;
  }
  // Up to three fields, HH:MM:SS; each after the first below 60.
  const std::string whole = text.substr(0, dot);
  int64_t seconds = 0;
  size_t at = 0;
  for (int field = 0; field < 3; ++field) {
    const size_t colon = whole.find(':', at);
    const std::string part = whole.substr(at, colon - at);
    const bool first = field == 0;
    int64_t value = 0;
    // The first field may exceed 59, so 90 and 1:30 mean the same. An empty field fails, which
    // refuses ".5" and "1:".
    if (!ParseNumber(part, 0, first ? kMaxStartSeconds : 59, &value)) {
      return false;
    }
    // Moves the earlier fields up by a factor of 60: 1:30.5 runs through 1 and 90 seconds and ends
    // as 90500000 microseconds.
    seconds = seconds * 60 + value;
    if (seconds > kMaxStartSeconds) return false;
    if (colon == std::string::npos) {
      *microseconds = seconds * 1000000 + fraction;
      return true;
    }
    at = colon + 1;
  }
  // Reached when a third field is followed by another colon.
  return false;
}

// Rounds up so that the frame does not start before the time: 2.5 s at 30000/1001 is 2500000 x
// 30000 / 1001000000, about 74.9, hence frame 75. The time must not be negative, since the cast to
// unsigned would make it huge.
int64_t FirstFrameAt(int64_t microseconds, FrameRate rate) {
  uint64_t frame = 0;
  if (!MulDivCeil(static_cast<uint64_t>(microseconds),
                  static_cast<uint64_t>(rate.num),
                  static_cast<uint64_t>(rate.den) * 1000000u, &frame)) {
    // A frame number beyond 63 bits is clamped to the largest value instead of being reported as
    // an error.
    return INT64_MAX;
  }
  return static_cast<int64_t>(frame);
}

}  // namespace tintwell_tools
