// Converts a zero-terminated wide-character path to UTF-8, for platforms
// whose file open takes narrow strings. A wchar_t holds one Unicode code
// point, or, where it has 16 bits, one UTF-16 code unit.
#ifndef TINTWELL_SNAPSHOT_WIDE_PATH_H_
#define TINTWELL_SNAPSHOT_WIDE_PATH_H_

#include <cstddef>
#include <cwchar>

namespace tintwell {

// Writes the UTF-8 form of `wide` and its terminating zero into `utf8`.
// Returns false, leaving `utf8` unspecified, when the result does not fit in
// `capacity` bytes or `wide` holds a value that is not a Unicode scalar value
// (a surrogate outside a UTF-16 pair, or above U+10FFFF): such a path names
// no file, and replacing the value could name a different one.
bool WidePathToUtf8(const wchar_t* wide, char* utf8, size_t capacity);

}  // namespace tintwell

#endif  // TINTWELL_SNAPSHOT_WIDE_PATH_H_
