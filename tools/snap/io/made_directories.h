// Directories an output needs and does not have yet, made as it is
// written and taken away again when nothing was put in them.
#ifndef TINTWELL_TOOLS_SNAP_IO_MADE_DIRECTORIES_H_
#define TINTWELL_TOOLS_SNAP_IO_MADE_DIRECTORIES_H_

#include <filesystem>
#include <string>
#include <vector>

namespace tintwell_tools {

class MadeDirectories {
 public:
  // Makes the missing directories above `path`. False with the system's
  // reason when one cannot be made.
  bool MakeParentsOf(const std::string& path, std::string* error);
  // Removes the directories made, deepest first, where they are still
  // empty.
  void RemoveEmpty();

 private:
  std::vector<std::filesystem::path> made_;  // in the order they were made
};

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_IO_MADE_DIRECTORIES_H_
