#include "cpu/level_cap.h"

#include <cstddef>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tintwell {
namespace {

// Longer than any level name: a longer value names no level.
constexpr size_t kValueCapacity = 32;

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

// Copies the variable's value into `value`; false when it is unset or does
// not fit. Windows reads the process environment itself, which is what
// SetEnvironmentVariable changes; elsewhere getenv reads it in place.
bool ReadVariable(char (&value)[kValueCapacity]) {
#if defined(_WIN32)
  const DWORD length =
      GetEnvironmentVariableA(kLevelCapVariable, value, kValueCapacity);
  return length > 0 && length < kValueCapacity;
#else
  const char* found = std::getenv(kLevelCapVariable);
  if (found == nullptr) return false;
  size_t i = 0;
  for (; found[i] != '\0'; ++i) {
    if (i + 1 == kValueCapacity) return false;
    value[i] = found[i];
  }
  value[i] = '\0';
  return true;
#endif
}

}  // namespace

bool LevelNamed(const char* name, ProcessorLevel* level) {
  for (int at = 0; at < kProcessorLevelCount; ++at) {
    const ProcessorLevel candidate = static_cast<ProcessorLevel>(at);
    if (SameNameIgnoringCase(name, ProcessorLevelName(candidate))) {
      *level = candidate;
      return true;
    }
  }
  return false;
}

ProcessorLevel CappedByEnvironment(ProcessorLevel detected) {
  char value[kValueCapacity];
  ProcessorLevel cap = detected;
  if (!ReadVariable(value) || !LevelNamed(value, &cap) || cap >= detected) {
    return detected;
  }
  int at = static_cast<int>(cap);
  while (at > 0 && !LevelRunsHere(static_cast<ProcessorLevel>(at))) --at;
  return static_cast<ProcessorLevel>(at);
}

}  // namespace tintwell
