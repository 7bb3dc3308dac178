// A new, empty directory for files a test writes, removed with its contents
// when the test is done. Names are UTF-8 on every platform, as
// std::filesystem gives them.
#ifndef TINTWELL_TESTING_SUPPORT_SCRATCH_DIRECTORY_H_
#define TINTWELL_TESTING_SUPPORT_SCRATCH_DIRECTORY_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tintwell {
namespace testing {

class ScratchDirectory {
 public:
  // Under the system's temporary directory, or under `parent`.
  ScratchDirectory();
  explicit ScratchDirectory(const std::filesystem::path& parent);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // False when no new directory could be made.
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const;

  // The wide path of `name` inside, for SaveARGB32ToBMP.
  std::wstring WidePath(const std::string& name) const;
  // The bytes of file `name`; empty when it cannot be read.
  std::vector<uint8_t> ReadFile(const std::string& name) const;
  // The names of the entries, in no particular order.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_SCRATCH_DIRECTORY_H_
