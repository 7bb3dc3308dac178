/*
 * Walks argv once from left to right and fills Options. The optional first word sets the command
 * before any option is read, because ParseOption checks each option against it and
 * ApplyPixelFormat consults it. Arguments that are not options collect as inputs. The first error
 * ends the walk and leaves Options partly filled.
 */
#include "command_line/options.h"

#include "command_line/option_table.h"
#include "report/messages.h"

namespace tintwell_tools {
namespace {

// The command named by the first argument, if it names one.
bool ParseCommand(const std::string& word, Command* command,
                  std::string* error) {
  std::string names;
  for (Command c : kCommands) {
    if (word == CommandName(c)) {
      *command = c;
      return true;
    }
    names += std::string(names.empty() ? "" : ", ") + CommandName(c);
  }
  *error = "unknown command '" + Escaped(word) + "' (commands: " + names + ")";
  return false;
}

// Reads the option at argv[*i] ("--name value" or "--name=value"), moving
// *i past its value.
bool ParseOption(int argc, char** argv, int* i, Options* options,
                 std::string* error) {
  const std::string arg = argv[*i];
  std::string name = arg, value;
  bool has_value = false;
  const size_t eq = arg.find('=');
  // Only the double-dash form splits, and at the first equals sign: --output=a=b gives the value
  // a=b, while -o=a is looked up whole and not found.
  if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    has_value = true;
  }
  const OptionDef* def = FindOption(name);
  if (def == nullptr) {
    *error = "unknown option '" + Escaped(arg) + "'";
    return false;
  }
  const Command command = options->command;
  if ((def->commands & CommandBit(command)) == 0) {
    *error = "option " + name + " does not apply to " + CommandName(command);
    return false;
  }
  if (def->argument == nullptr) {
    if (has_value) {
      *error = "option " + name + " takes no value";
      return false;
    }
  } else if (!has_value) {
    if (*i + 1 >= argc) {
      *error = "option " + name + " needs a value";
      return false;
    }
    // Takes the next argument whatever it looks like, so "-o -" works. Advancing *i keeps the
    // caller's loop from reading it again.
    value = argv[++*i];
  }
  return def->apply(name, value, options, error);
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
  int i = 1;
  if (i < argc && argv[i][0] != '-') {
    if (!ParseCommand(argv[i++], &options->command, error)) return false;
  }
  bool only_inputs = false;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    // The size test makes a lone "-" an input, which is how standard input is named.
    if (only_inputs || arg.size() < 2 || arg[0] != '-') {
      options->inputs.push_back(arg);
    } else if (arg == "--") {
      only_inputs = true;
    } else if (!ParseOption(argc, argv, &i, options, error)) {
      return false;
    } else if (options->command == Command::kHelp ||
               options->command == Command::kVersion) {
      // Leaves before later arguments and CheckCombination, so --help works even when a mistake
      // follows it.
      return true;
    }
  }
  return CheckCombination(*options, error);
}

}  // namespace tintwell_tools
