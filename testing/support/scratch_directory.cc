/*
 * Creates a randomly named directory on construction and removes it recursively on destruction,
 * with helpers that resolve names inside it. Creation and removal use error codes, and failed
 * creation leaves path_ empty. Check ok() first: with an empty path_, operator/ gives a path
 * relative to the working directory.
 */
#include "support/scratch_directory.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace tintwell {
namespace testing {

namespace fs = std::filesystem;

namespace {

// A directory made here under `parent`, or an empty path. create_directory
// is false for one that exists already, so no other owner shares it.
fs::path MakeDirectoryUnder(const fs::path& parent) {
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = parent / ("tintwell-" + std::to_string(seed()));
    std::error_code ec;
    // A taken name and a missing parent both just use up an attempt; each retry draws a new
    // number.
    if (fs::create_directory(dir, ec)) return dir;
  }
  return fs::path();
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (!ec) path_ = MakeDirectoryUnder(temp);
}

ScratchDirectory::ScratchDirectory(const fs::path& parent)
    : path_(MakeDirectoryUnder(parent)) {}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

fs::path ScratchDirectory::operator/(const std::string& name) const {
  // u8path reads `name` as UTF-8 on Windows too, where a plain narrow string would be taken in the
  // active code page.
  return path_ / fs::u8path(name);
}

std::wstring ScratchDirectory::WidePath(const std::string& name) const {
  return (*this / name).wstring();
}

std::vector<uint8_t> ScratchDirectory::ReadFile(const std::string& name) const {
  std::ifstream in(*this / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ScratchDirectory::Entries() const {
  std::vector<std::string> names;
  // Lists one level only, without "." and "..", and throws if the directory cannot be opened.
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().u8string());
  }
  return names;
}

}  // namespace testing
}  // namespace tintwell
