#include "command_line/values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tintwell_tools {
namespace {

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

}  // namespace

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
  if (dot != std::string::npos) return ParseDecimalRate(text, dot, rate);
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

}  // namespace tintwell_tools
