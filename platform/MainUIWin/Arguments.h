// Options of a subcommand: "--name value", "--name=value" and flags
// ("--name"), checked against the subcommand's table of options.
#ifndef KORRIN_MAINUIWIN_ARGUMENTS_H_
#define KORRIN_MAINUIWIN_ARGUMENTS_H_

#include <map>
#include <string>
#include <vector>

struct FlagDescription {
  const char* name;       // without the leading "--"
  const char* valueName;  // null for a flag
  const char* help;
};

class Arguments {
 public:
  // Parses arguments against the options; false with error() on an unknown
  // option, a missing value or a stray argument.
  bool Parse(const std::vector<std::string>& arguments, const std::vector<FlagDescription>& options);
  const std::string& error() const { return error_; }

  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // The option's value, or fallback when it was not given.
  std::string Value(const std::string& name, const std::string& fallback = "") const;

 private:
  std::map<std::string, std::string> values_;
  std::string error_;
};

// Prints the options' help lines.
void PrintOptions(const std::vector<FlagDescription>& options);

#endif  // KORRIN_MAINUIWIN_ARGUMENTS_H_
