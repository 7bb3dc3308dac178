#include "command_line/matrix_names.h"

#include "tintwell.h"

namespace tintwell_tools {

const MatrixName kMatrixNames[4] = {
    {TINTWELL_BT709, "bt709", "BT.709 studio range"},
    {TINTWELL_BT709_FULL, "bt709full", "BT.709 full range"},
    {TINTWELL_BT601, "bt601", "BT.601 studio range"},
    {TINTWELL_BT601_FULL, "bt601full", "BT.601 full range"}};

const MatrixName* DefaultMatrix() { return &kMatrixNames[TINTWELL_BT601]; }

const MatrixName* FindMatrix(const std::string& name) {
  for (const MatrixName& m : kMatrixNames) {
    if (name == m.name) return &m;
  }
  return nullptr;
}

std::string MatrixChoices(const char* default_note) {
  std::string text;
  const size_t count = sizeof kMatrixNames / sizeof kMatrixNames[0];
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += kMatrixNames[i].name;
    if (default_note != nullptr && &kMatrixNames[i] == DefaultMatrix()) {
      text += std::string(" ") + default_note;
    }
  }
  return text;
}

}  // namespace tintwell_tools
