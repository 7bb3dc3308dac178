// tintwell-snap's command line parsed from a list of arguments, for the
// tool's fuzz targets; args[0] is the program's name.
#ifndef TINTWELL_FUZZ_SNAP_ARGUMENTS_H_
#define TINTWELL_FUZZ_SNAP_ARGUMENTS_H_

#include <string>
#include <vector>

#include "command_line/options.h"

namespace tintwell_fuzz {

inline bool ParseArguments(std::vector<std::string> args,
                           tintwell_tools::Options* options,
                           std::string* error) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  return tintwell_tools::ParseOptions(static_cast<int>(args.size()),
                                      argv.data(), options, error);
}

}  // namespace tintwell_fuzz

#endif  // TINTWELL_FUZZ_SNAP_ARGUMENTS_H_
