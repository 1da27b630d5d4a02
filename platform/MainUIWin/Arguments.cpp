/*
 * Parses a subcommand's arguments against its option table into a map from name to value, and
 * prints that table as help. Parse makes one pass: it splits "--name=value", or takes the next
 * argument as the value, and stops at the first fault with error_ set. Has and Value then read the
 * map.
 */
#include "MainUIWin/Arguments.h"

#include <cstdio>

namespace {

const FlagDescription* Find(const std::vector<FlagDescription>& options, const std::string& name) {
  for (const FlagDescription& option : options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

bool Arguments::Parse(const std::vector<std::string>& arguments,
                      const std::vector<FlagDescription>& options) {
  values_.clear();
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Anything not starting with "--" is refused, including "-x" and the empty argument.
    if (argument.compare(0, 2, "--") != 0) {
      error_ = "unexpected argument '" + argument + "'";
      return false;
    }
    std::string name = argument.substr(2);
    std::string value;
    bool inlineValue = false;
    // The split is at the first '=', so "--path=a=b" gives the value "a=b".
    size_t equals = name.find('=');
    if (equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      inlineValue = true;
    }
    const FlagDescription* option = Find(options, name);
    if (option == nullptr) {
      error_ = "unknown option '--" + name + "'";
      return false;
    }
    if (option->valueName == nullptr) {
      if (inlineValue) {
        error_ = "option '--" + name + "' takes no value";
        return false;
      }
    } else if (!inlineValue) {
      if (i + 1 >= arguments.size()) {
        error_ = "option '--" + name + "' needs a value (" + option->valueName + ")";
        return false;
      }
      // The next argument is taken even if it starts with "--": "--type --json" sets type to
      // "--json".
      value = arguments[++i];
    }
    // A repeated option keeps its last value; a flag is stored with an empty value.
    values_[name] = value;
  }
  return true;
}

std::string Arguments::Value(const std::string& name, const std::string& fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

void PrintOptions(const std::vector<FlagDescription>& options) {
  for (const FlagDescription& option : options) {
    std::string synopsis = std::string("--") + option.name;
    if (option.valueName != nullptr) synopsis += std::string(" ") + option.valueName;
    // The synopsis is padded to 30 characters so the help texts line up.
    std::printf("  %-30s %s\n", synopsis.c_str(), option.help);
  }
}
