// The tool keeps every name as UTF-8; the system's file calls take them in
// their own form (UTF-16 on Windows, the same bytes elsewhere).
#ifndef TINTWELL_TOOLS_WIDE_PATH_H_
#define TINTWELL_TOOLS_WIDE_PATH_H_

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tintwell_tools {

// Converts a UTF-8 path to the wide form the library opens (the library
// turns it back into the same UTF-8 where file names are bytes). False if
// it is empty, holds a zero byte or is not UTF-8, since no such text names
// the file the user meant.
bool ToWidePath(const std::string& path, std::wstring* wide);

// A UTF-8 path as std::filesystem and the stream calls take it.
std::filesystem::path FilePath(const std::string& path);

// std::fopen by a UTF-8 path.
std::FILE* OpenFile(const std::string& path, const char* mode);

#if defined(_WIN32)
// The UTF-16 arguments Windows gives wmain, as UTF-8. False when one holds
// an unpaired surrogate, which UTF-8 cannot carry.
bool ArgumentsToUtf8(int argc, wchar_t** argv, std::vector<std::string>* utf8);
#endif

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_WIDE_PATH_H_
