// The four colour matrices by their command-line names.
#ifndef TINTWELL_TOOLS_SNAP_COMMAND_LINE_MATRIX_NAMES_H_
#define TINTWELL_TOOLS_SNAP_COMMAND_LINE_MATRIX_NAMES_H_

#include <cstdint>
#include <string>

namespace tintwell_tools {

struct MatrixName {
  int32_t selector;
  const char* name;
  const char* description;
  // ffmpeg's colour-space names for the same matrix, if any.
  const char* aliases[2];
};

// In selector order.
extern const MatrixName kMatrixNames[4];
// bt601, the usual assumption for untagged video.
const MatrixName* DefaultMatrix();
// The matrix a name or alias names, in any letter case, or nullptr.
const MatrixName* FindMatrix(const std::string& name);

// "bt709, bt709full, bt601 or bt601full", with `note` after the default
// matrix's name when it is given.
std::string MatrixChoices(const char* default_note = nullptr);
// "bt470bg and smpte170m for bt601".
std::string MatrixAliases();

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMAND_LINE_MATRIX_NAMES_H_
