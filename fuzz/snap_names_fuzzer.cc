// Snapshot-name patterns: a pattern the tool accepts names frame N as
// printf would, and distinct numbers always get distinct names.
//
// Input: two numbers (8 bytes each), then the pattern.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line/options.h"
#include "sinks/snapshot_names.h"

using tintwell_tools::SnapshotNames;

namespace {

// The pattern as a printf format for a long long: its one %d conversion
// (with flags and width) takes the ll length, everything else stays.
std::string PrintfFormat(const std::string& pattern) {
  std::string format;
  for (size_t i = 0; i < pattern.size(); ++i) {
    format += pattern[i];
    if (pattern[i] != '%') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      format += pattern[++i];
      continue;
    }
    while (i + 1 < pattern.size() && pattern[i + 1] != 'd') {
      format += pattern[++i];
    }
    format += "lld";
    ++i;
  }
  return format;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  int64_t a = 0, b = 0;
  std::memcpy(&a, data, 8);
  std::memcpy(&b, data + 8, 8);
  // Numbers a run can give: frame numbers plus --start-number.
  const int64_t kMaxNumber = int64_t{1} << 62;
  a = (a < 0 ? -(a + 1) : a) % kMaxNumber;
  b = (b < 0 ? -(b + 1) : b) % kMaxNumber;
  std::string pattern(reinterpret_cast<const char*>(data + 16), size - 16);
  if (pattern.find('\0') != std::string::npos) return 0;
  // Keep to names inside the run's directory.
  pattern = "shots/" + pattern;
  SnapshotNames names;
  std::string error;
  if (!names.Parse(pattern, "clip.yuv", &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (!names.numbered()) return 0;
  if (a != b && names.Name(a) == names.Name(b)) __builtin_trap();
  // A name ending in a separator is a directory, taken as it is.
  if (pattern.find('%') != std::string::npos && pattern.back() != '/') {
    const std::string format = PrintfFormat(pattern);
    for (int64_t n : {a, b}) {
      char expected[4096];
      const int length = std::snprintf(
          expected, sizeof expected, format.c_str(), static_cast<long long>(n));
      if (length < 0 || size_t(length) >= sizeof expected) continue;
      if (names.Name(n) != expected) __builtin_trap();
    }
  }
  return 0;
}
