#include "desktop_entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"

namespace tailwick::app {
namespace {

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

}  // namespace

std::string execArgument(std::string_view argument) {
  std::string quoted;
  const bool needsQuotes =
      argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
  if (needsQuotes) quoted += '"';
  for (const char c : argument) {
    if (needsQuotes && kEscapedInQuotes.find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  if (needsQuotes) quoted += '"';

  std::string written;
  for (const char c : quoted) {
    if (c == '%') {
      written += "%%";
    } else if (c == '\\') {
      written += "\\\\";
    } else if (c == '\n') {
      written += "\\n";
    } else if (c == '\t') {
      written += "\\t";
    } else if (c == '\r') {
      written += "\\r";
    } else {
      written += c;
    }
  }
  return written;
}

std::string desktopEntryText(std::span<const std::string> command, bool autostart) {
  std::string exec;
  for (const std::string& argument : command) {
    if (!exec.empty()) exec += ' ';
    exec += execArgument(argument);
  }
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Tailwick\n"
      "GenericName=Desktop Pet\n"
      "Comment=A small dog on your desktop that reacts to your typing and your AI coding agents\n"
      "Exec=" +
      exec +
      "\n"
      "Icon=" +
      std::string(kIconName) +
      "\n"
      "Terminal=false\n"
      "Categories=Utility;\n"
      "StartupNotify=false\n"
      "Actions=Settings;\n";
  if (autostart) text += "X-GNOME-Autostart-enabled=true\n";
  // The launcher's "Settings" runs the same program's settings window.
  if (!command.empty()) {
    text += "\n[Desktop Action Settings]\nName=Settings\nExec=" + execArgument(command.front()) +
            " settings\n";
  }
  return text;
}

std::filesystem::path autostartEntryPath() {
  return platform::configurationDirectory() / "autostart" / "tailwick.desktop";
}

Status enableAutostart(const std::filesystem::path& executable) {
  const std::string command[] = {executable.string(), "run", "--desktop"};
  const std::filesystem::path path = autostartEntryPath();
  if (Status folder = platform::createDirectories(path.parent_path()); !folder.ok()) return folder;
  return platform::replaceFileAtomically(path, desktopEntryText(command, true));
}

Status disableAutostart() {
  const std::filesystem::path path = autostartEntryPath();
  // No folder where the entry would be (a file in its place) is no entry either.
  if (std::remove(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
    return Error{"Cannot remove " + path.string() + ": " + std::strerror(errno)};
  }
  return success();
}

}  // namespace tailwick::app
