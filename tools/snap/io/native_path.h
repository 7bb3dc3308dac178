// The tool keeps every name as the command line gave it (UTF-8 text on
// Windows, any bytes elsewhere); the system's file calls take names in their
// own form: UTF-16 on Windows, the same bytes elsewhere. Every file the tool
// opens, creates, stats, renames or removes by name is named through
// NativePath, and the calls that differ on Windows are made here.
#ifndef TINTWELL_TOOLS_SNAP_IO_NATIVE_PATH_H_
#define TINTWELL_TOOLS_SNAP_IO_NATIVE_PATH_H_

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

// The path as the system names it, for std::filesystem and the calls
// below: the bytes on POSIX, from UTF-8 text on Windows. False when it
// cannot name a file (empty, a zero byte, and on Windows not UTF-8).
bool NativePath(const std::string& path, std::filesystem::path* native);

// The wide path SaveARGB32ToBMP takes for a native path. False on POSIX
// when the bytes are not UTF-8, which the library cannot be handed.
bool ToLibraryPath(const std::filesystem::path& native, std::wstring* wide);

// std::fopen by a native path.
std::FILE* OpenFile(const std::filesystem::path& native, const char* mode);

// Creates a new file for writing, like OpenFile(native, "wb") but never
// over an existing name, private to its owner (0600), and not inherited by
// child processes. Returns the
// descriptor, or -1 with errno set (EEXIST when the name is taken).
int CreateExclusive(const std::filesystem::path& native);

// True when `native` is the file standard output writes to (the same
// device and inode); false where the system cannot tell.
bool IsStandardOutputFile(const std::filesystem::path& native);

// Standard input or output carries bytes as they are: Windows would
// otherwise translate line ends.
void UseBinaryMode(std::FILE* stream);

#if defined(_WIN32)
// The UTF-16 arguments Windows gives wmain, as UTF-8. False when one holds
// an unpaired surrogate, which UTF-8 cannot carry.
bool ArgumentsToUtf8(int argc, wchar_t** argv, std::vector<std::string>* utf8);
#endif

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_IO_NATIVE_PATH_H_
