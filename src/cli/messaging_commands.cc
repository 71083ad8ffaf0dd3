#include "messaging_commands.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "tailwick/ipc/ipc_client.h"

namespace tailwick::cli {
namespace {

constexpr std::string_view kDefaultSource = "cli";

// The whole text must be a floating-point number in the C locale; leading white space, trailing
// characters and the empty text are rejected. "inf" and "nan" are numbers here.
std::optional<double> parseWholeDouble(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  static locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
  char* end = nullptr;
  const double value = ::strtod_l(text.c_str(), &end, cLocale);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

// "thinking, working, done, needs_input, error or idle"
std::string stateList() {
  std::string list;
  for (std::size_t i = 0; i < std::size(kAllAgentStates); ++i) {
    if (i > 0) list += i + 1 == std::size(kAllAgentStates) ? " or " : ", ";
    list += rawValue(kAllAgentStates[i]);
  }
  return list;
}

// What was wrong with the word after the command, for a person: "<needs>", or "<needs>, not
// '<word>'" when a word was given.
Error missingOrWrong(const Arguments& arguments, std::string needs) {
  if (arguments.size() > 1) needs += ", not '" + arguments[1] + "'";
  return Error{std::move(needs)};
}

CommandResult sendOrUsage(const Result<IPCMessage>& message) {
  if (!message.ok()) return misuse(message.description());
  CommandResult result;
  deliver(*message, SendMode::normal, result);
  return result;
}

}  // namespace

Result<IPCMessage> parseNotifyArguments(const Arguments& arguments) {
  const std::optional<AgentStateValue> state =
      arguments.size() > 1 ? agentStateFromRaw(arguments[1]) : std::nullopt;
  if (!state) return missingOrWrong(arguments, "notify needs a state: " + stateList());

  std::optional<std::string> message;
  std::optional<double> ttl;
  std::string source(kDefaultSource);
  std::optional<std::string> session;
  std::optional<std::string> project;
  const auto hasValue = [&](std::size_t i) { return i + 1 < arguments.size(); };
  for (std::size_t i = 2; i < arguments.size();) {
    const std::string& word = arguments[i];
    if (word == "--session" || word == "--project") {
      // Unlike the older options, these two insist on their value.
      if (!hasValue(i))
        return Error{word + (word == "--session" ? " needs an ID" : " needs a NAME")};
      (word == "--session" ? session : project) = arguments[i + 1];
      i += 2;
    } else if (word == "--message" || word == "-m") {
      if (!hasValue(i)) break;
      message = arguments[i + 1];
      i += 2;
    } else if (word == "--ttl") {
      // A value that does not parse is examined again as the next option word.
      const std::optional<double> parsed =
          hasValue(i) ? parseWholeDouble(arguments[i + 1]) : std::nullopt;
      if (parsed) ttl = parsed;
      i += parsed ? 2 : 1;
    } else if (word == "--source") {
      if (!hasValue(i)) break;
      source = arguments[i + 1];
      i += 2;
    } else {
      ++i;
    }
  }
  return IPCMessage::agentState(*state, std::move(message), ttl, std::move(source),
                                std::move(session), std::move(project));
}

Result<IPCMessage> parsePinArguments(const Arguments& arguments) {
  if (arguments.size() < 2) return Error{"pin needs a message or --clear"};
  if (arguments[1] == "--clear" || arguments[1] == "-c")
    return IPCMessage::pinMessage(std::nullopt);
  std::string text = arguments[1];
  for (std::size_t i = 2; i < arguments.size(); ++i) text += " " + arguments[i];
  return IPCMessage::pinMessage(std::move(text));
}

Result<IPCMessage> parseFocusArguments(const Arguments& arguments) {
  if (arguments.size() > 1 && arguments[1] == "start")
    return IPCMessage::action(IPCActionValue::focusStart);
  if (arguments.size() > 1 && arguments[1] == "stop")
    return IPCMessage::action(IPCActionValue::focusStop);
  return missingOrWrong(arguments, "focus needs start or stop");
}

CommandResult runNotify(const Arguments& arguments) {
  return sendOrUsage(parseNotifyArguments(arguments));
}

CommandResult runPin(const Arguments& arguments) {
  return sendOrUsage(parsePinArguments(arguments));
}

CommandResult runFetch(const Arguments&) {
  return sendOrUsage(IPCMessage::action(IPCActionValue::fetch));
}

CommandResult runPet(const Arguments&) {
  return sendOrUsage(IPCMessage::action(IPCActionValue::pet));
}

CommandResult runFocus(const Arguments& arguments) {
  return sendOrUsage(parseFocusArguments(arguments));
}

// "Running" means only that something accepts connections on the socket path.
CommandResult runPing(const Arguments&) {
  if (ipc::connectSocket(ipc::defaultSocketPath()).ok()) return {0, "Tailwick is running\n", {}};
  return {1, "Tailwick is not running\n", {}};
}

}  // namespace tailwick::cli
