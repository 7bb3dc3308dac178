// The options of tintwell-snap, each declared once: its spellings, its
// argument, the commands it applies to, its help text and what it sets.
// The parser, its messages and --help all read this table.
#ifndef TINTWELL_TOOLS_SNAP_COMMAND_LINE_OPTION_TABLE_H_
#define TINTWELL_TOOLS_SNAP_COMMAND_LINE_OPTION_TABLE_H_

#include <cstddef>
#include <string>

#include "command_line/options.h"

namespace tintwell_tools {

// The commands that take options, in the order --help names them.
constexpr Command kCommands[] = {Command::kDemo, Command::kDecode,
                                 Command::kEncode};
// "demo", "decode", "encode": the word that selects the command.
const char* CommandName(Command command);
// The command's bit in OptionDef::commands.
constexpr unsigned CommandBit(Command command) {
  return command == Command::kDecode   ? 2u
         : command == Command::kEncode ? 4u
                                       : 1u;
}
constexpr unsigned kAnyCommand = CommandBit(Command::kDemo) |
                                 CommandBit(Command::kDecode) |
                                 CommandBit(Command::kEncode);

// Sets what the option means from its value ("" for a flag). `option` is
// the spelling given, for messages. False with a message otherwise.
using ApplyOption = bool (*)(const std::string& option,
                             const std::string& value, Options* options,
                             std::string* error);

struct OptionDef {
  const char* spellings[4];  // the first the long or usual one; unused
                             // ones are nullptr
  const char* argument;      // nullptr for a flag
  unsigned commands;         // CommandBit()s
  // Shown by --help after expansion: {max-side}, {max-start-number},
  // {matrices} and {matrix-aliases} stand for the limits and names the
  // tool uses.
  const char* help;
  ApplyOption apply;
};

extern const OptionDef kOptions[];
extern const size_t kOptionCount;

// The option one of whose spellings is `spelling`, or nullptr.
const OptionDef* FindOption(const std::string& spelling);

// False, with the message, for options that exclude each other.
bool CheckCombination(const Options& options, std::string* error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_COMMAND_LINE_OPTION_TABLE_H_
