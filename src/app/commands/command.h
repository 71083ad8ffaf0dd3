// What every tailwick-pet command is handed: its arguments and the three standard streams.
//
// Commands read from `in` and write to `out` and `err` only through these streams, so tests run
// them in-process with string streams; main binds them to the process's own.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tailwick::app {

// The process arguments without the program name; element 0 is the command word.
using Arguments = std::vector<std::string>;

struct CommandStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Every error line of the program starts with this.
inline constexpr std::string_view kErrorPrefix = "tailwick-pet: ";

// Writes "tailwick-pet: <message>" and a line feed to the error stream; returns status 1.
int fail(CommandStreams& streams, std::string_view message);

using CommandHandler = int (*)(const Arguments&, CommandStreams&);

// Runs the command named by arguments[0]; no word or an unknown one prints the usage text (status
// 0 for none, 2 for an unknown word, after "tailwick-pet: unknown command '<word>'"). "-h" or
// "--help" first prints the usage text, and right after a command word prints only that command's
// lines under "USAGE:" without running it; "--version" first prints "tailwick-pet <version>". All
// three end with status 0.
int dispatch(const Arguments& arguments, CommandStreams& streams);

}  // namespace tailwick::app
