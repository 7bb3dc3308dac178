// Names as the tool reads them: components, extensions, and whether two
// names are one file.
#ifndef TINTWELL_TOOLS_SNAP_IO_PATH_NAMES_H_
#define TINTWELL_TOOLS_SNAP_IO_PATH_NAMES_H_

#include <filesystem>
#include <string>

namespace tintwell_tools {

// The native form of a name from the command line (see native_path.h) and
// what is at it now (not_found when nothing is). False, with "<role> name
// '...' is not valid text", when the name cannot name a file.
bool LookUpName(const std::string& path, const char* role,
                std::filesystem::path* native,
                std::filesystem::file_status* status, std::string* error);

// True for an output written where it is rather than replaced: a device,
// a FIFO or socket, or the regular file that standard output is (as
// /dev/stdout names it in a redirected run). What the file system says
// decides, never how the name is spelled.
bool IsWrittenInPlace(const std::filesystem::path& native,
                      const std::filesystem::file_status& status);

// The name outputs derived from standard input's name are given.
constexpr char kStandardInputName[] = "stdin";

// "shots/clip.yuv" -> "clip.yuv".
std::string LastComponent(const std::string& path);
// "clip.yuv" -> "clip"; only the last path component's extension goes.
std::string WithoutExtension(const std::string& path);
// ".yuv" for "shots/clip.YUV" (lower case), "" without one.
std::string Extension(const std::string& path);
// True when the last path component ends in the extension (".bmp"), any case.
bool HasExtension(const std::string& path, const char* extension);
// True for a name ending in a path separator ("shots/").
bool EndsWithSeparator(const std::string& path);

// True when `path` names an existing directory.
bool IsDirectory(const std::string& path);

// The same file, by device and inode (or the system's equivalent); false
// when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_IO_PATH_NAMES_H_
