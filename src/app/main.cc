// tailwick-pet: the Tailwick desktop pet for Linux, and the tools around it.
//
// Each command reads and writes only the streams it is handed; this file binds them to the
// process's own and returns the command's status.
#include <iostream>

#include "commands/command.h"

int main(int argc, char** argv) {
  using namespace tailwick::app;
  const Arguments arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandStreams streams{std::cin, std::cout, std::cerr};
  const int status = dispatch(arguments, streams);
  std::cout.flush();
  return status;
}
