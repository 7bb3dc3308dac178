/*
 * Maps the spellings a user may type for a colour matrix to one row of a static table, and builds
 * the lists of those spellings for help and error texts. Callers get pointers into the table, so
 * they own nothing and may compare rows by address, as MatrixChoices does to spot the default.
 * Lookup and lists read the same rows, so a new name reaches both.
 */
#include "command_line/matrix_names.h"

#include "command_line/values.h"
#include "tintwell.h"

namespace tintwell_tools {

const MatrixName kMatrixNames[4] = {
    {TINTWELL_BT709, "bt709", "BT.709 studio range", {}},
    {TINTWELL_BT709_FULL, "bt709full", "BT.709 full range", {}},
    {TINTWELL_BT601, "bt601", "BT.601 studio range", {"bt470bg", "smpte170m"}},
    {TINTWELL_BT601_FULL, "bt601full", "BT.601 full range", {}}};

namespace {

constexpr size_t kMatrixCount = sizeof kMatrixNames / sizeof kMatrixNames[0];

// "a, b or c".
std::string Listed(const std::string& text, size_t i, size_t count) {
  if (i == 0) return text;
  return (i + 1 == count ? " or " : ", ") + text;
}

}  // namespace

// Uses the selector as an index, so each row must sit at the position equal to its selector value.
const MatrixName* DefaultMatrix() { return &kMatrixNames[TINTWELL_BT601]; }

const MatrixName* FindMatrix(const std::string& name) {
  for (const MatrixName& m : kMatrixNames) {
    if (MatchesIgnoringCase(name, m.name)) return &m;
    for (const char* alias : m.aliases) {
      if (alias != nullptr && MatchesIgnoringCase(name, alias)) return &m;
    }
  }
  return nullptr;
}

std::string MatrixChoices(const char* default_note) {
  std::string text;
  for (size_t i = 0; i < kMatrixCount; ++i) {
    std::string name = kMatrixNames[i].name;
    if (default_note != nullptr && &kMatrixNames[i] == DefaultMatrix()) {
      name += std::string(" ") + default_note;
    }
    text += Listed(name, i, kMatrixCount);
  }
  return text;
}

std::string MatrixAliases() {
  std::string text;
  for (const MatrixName& m : kMatrixNames) {
    std::string names;
    size_t count = 0;
    // Counts the filled slots and then reads that many from the front, so a lone alias must go in
    // the first slot.
    for (const char* alias : m.aliases) count += alias != nullptr;
    for (size_t i = 0; i < count; ++i) {
      names += (i == 0           ? ""
                : i + 1 == count ? " and "
                                 : ", ") +
               std::string(m.aliases[i]);
    }
    if (count == 0) continue;
    text += (text.empty() ? "" : "; ") + names + " for " + m.name;
  }
  return text;
}

}  // namespace tintwell_tools
