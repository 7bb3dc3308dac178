/*
 * Creates the parent directories an output path lacks and notes them in made_, which builds up
 * over calls until RemoveEmpty deletes those still empty and clears the list.
 */
#include "io/made_directories.h"

#include <system_error>

#include "io/native_path.h"
#include "report/messages.h"

namespace tintwell_tools {

namespace fs = std::filesystem;

bool MadeDirectories::MakeParentsOf(const std::string& path,
                                    std::string* error) {
  fs::path native;
  // True also covers a name that cannot be converted: nothing is made and *error is left alone.
  if (!NativePath(path, &native) || !native.has_parent_path()) return true;
  // The missing directories, from the deepest up to the first that exists.
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path dir = native.parent_path();
       !dir.empty() && !fs::exists(fs::symlink_status(dir, ec));
       dir = dir.parent_path()) {
    missing.push_back(dir);
    // A root is its own parent, so a missing one would keep this loop running.
    if (dir == dir.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec) && ec) {
      *error = "cannot make the directory '" + Escaped(it->u8string()) +
               "' for '" + Escaped(path) + "': " + ec.message();
      return false;
    }
    // Noted at once, so that RemoveEmpty can also undo a chain that fails further down.
    made_.push_back(*it);
  }
  return true;
}

void MadeDirectories::RemoveEmpty() {
  std::error_code ec;
  // A parent becomes empty only after its child is gone, hence the reverse order.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    if (fs::is_empty(*it, ec)) fs::remove(*it, ec);
  }
  made_.clear();
}

}  // namespace tintwell_tools
