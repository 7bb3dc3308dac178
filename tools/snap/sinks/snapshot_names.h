// Names of the BMP or PNG snapshots decode writes, given by -o in one of
// these forms:
//   shots/f-%04d.bmp  a printf-style frame number (%d, %Nd, %0Nd; %% is %)
//   shots/f           a prefix: shots/f-0000.bmp, shots/f-0001.bmp, ...
//   shots/            a directory: shots/NAME-0000.bmp after the input's name
//   still.bmp         one name ending in .bmp (or .png), for a single frame
//   shots             an existing directory, as shots/
//   /dev/null         a device (or FIFO), written in place with every frame
// Without -o the prefix is the input's name without its extension.
#ifndef TINTWELL_TOOLS_SNAP_SINKS_SNAPSHOT_NAMES_H_
#define TINTWELL_TOOLS_SNAP_SINKS_SNAPSHOT_NAMES_H_

#include <cstdint>
#include <string>

namespace tintwell_tools {

class SnapshotNames {
 public:
  // False with a message for a pattern that cannot be used, or when no
  // name can be derived (standard input without -o).
  // `extension` (".bmp", ".png") ends the names of the prefix forms.
  bool Parse(const std::string& output, const std::string& input,
             std::string* error, const char* extension = ".bmp");

  std::string Name(int64_t number) const;
  // False for a single fixed name, which can hold only one frame.
  bool numbered() const { return numbered_; }
  // True for a device, which takes every frame in turn.
  bool in_place() const { return in_place_; }

 private:
  bool NameAfterInput(const std::string& dir, const std::string& input,
                      const char* extension, std::string* error);
  void NumberAfter(const std::string& prefix, const char* extension);
  bool ParsePattern(const std::string& output, std::string* error);

  std::string before_;  // text in front of the number
  std::string after_;   // text after it
  int width_ = 0;       // minimum digits
  bool zero_pad_ = false;
  bool numbered_ = true;
  bool in_place_ = false;
};

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_SINKS_SNAPSHOT_NAMES_H_
