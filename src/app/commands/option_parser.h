// The options of a tailwick-pet command: "--name VALUE" (or "--name=VALUE"), bare "--flag"s and
// positional words, taken in any order. Each accessor consumes what it reads; finish() then
// reports the first argument nobody asked for, or a value that was missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "tailwick/platform/result.h"

namespace tailwick::app {

class OptionParser {
 public:
  // arguments[0], the command word, is not an option.
  explicit OptionParser(const Arguments& arguments);

  // The value of the last "--name"; nothing when it is not given.
  std::optional<std::string> value(std::string_view name);
  // Every value of a repeatable option, in order.
  std::vector<std::string> values(std::string_view name);
  // Whether "--name" is given (without a value).
  bool flag(std::string_view name);
  // The words that are not options, in order ("--" ends the options).
  std::vector<std::string> positionals();

  // Fails with "unknown option '--x'", "unexpected argument 'x'" or "--name needs a value".
  Status finish() const;

 private:
  struct Item {
    std::string text;
    bool consumed = false;
    bool afterDashes = false;
  };
  std::vector<Item> items_;
  std::optional<std::string> problem_;
};

// Strict number parsing for option values: the whole text must be the number.
// Fail with "<what> must be a number: '<text>'" (or "a whole number").
Result<double> parseNumber(std::string_view text, std::string_view what);
Result<std::int64_t> parseInteger(std::string_view text, std::string_view what);

}  // namespace tailwick::app
