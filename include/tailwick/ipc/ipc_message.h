// The message from the command-line tool to the desktop pet, and its JSON form.
//
// A message is a plain value. encode() and decode() are pure and thread-safe; both ends of the
// socket use them, so what the tool writes is exactly what the pet reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tailwick/platform/result.h"

namespace tailwick {

// The status of an AI coding agent, as shown by the pet.
enum class AgentStateValue { thinking, working, done, needsInput, error, idle };

inline constexpr AgentStateValue kAllAgentStates[] = {
    AgentStateValue::thinking,   AgentStateValue::working, AgentStateValue::done,
    AgentStateValue::needsInput, AgentStateValue::error,   AgentStateValue::idle,
};

std::string_view rawValue(AgentStateValue state);
std::optional<AgentStateValue> agentStateFromRaw(std::string_view raw);
// Seconds the pet keeps showing the state when a message carries no ttl.
double defaultTTL(AgentStateValue state);

// A one-shot request to the pet.
enum class IPCActionValue { fetch, focusStart, focusStop, walkiesAck, pet };

inline constexpr IPCActionValue kAllActions[] = {
    IPCActionValue::fetch,      IPCActionValue::focusStart, IPCActionValue::focusStop,
    IPCActionValue::walkiesAck, IPCActionValue::pet,
};

std::string_view rawValue(IPCActionValue action);
std::optional<IPCActionValue> actionFromRaw(std::string_view raw);

class IPCMessage {
 public:
  struct AgentState {
    AgentStateValue state;
    std::optional<std::string> message;
    std::optional<double> ttl;
    std::optional<std::string> source;
    bool operator==(const AgentState&) const = default;
  };
  struct Action {
    IPCActionValue action;
    bool operator==(const Action&) const = default;
  };
  // No text clears the pin.
  struct PinMessage {
    std::optional<std::string> text;
    bool operator==(const PinMessage&) const = default;
  };

  static IPCMessage agentState(AgentStateValue state, std::optional<std::string> message = {},
                               std::optional<double> ttl = {},
                               std::optional<std::string> source = {});
  static IPCMessage action(IPCActionValue action);
  static IPCMessage pinMessage(std::optional<std::string> text);

  const std::variant<AgentState, Action, PinMessage>& value() const { return value_; }
  // Null when the message is of another case.
  const AgentState* asAgentState() const { return std::get_if<AgentState>(&value_); }
  const Action* asAction() const { return std::get_if<Action>(&value_); }
  const PinMessage* asPinMessage() const { return std::get_if<PinMessage>(&value_); }

  // The compact JSON object, without the line feed the sender adds. Fails only when the ttl is
  // infinite or NaN, or a text is not valid UTF-8.
  Result<std::string> encode() const;

  // Reads one JSON object. Fails with "agent_state missing state", "action missing action field",
  // "Unsupported IPC type '<type>'", or the reader's own description for malformed JSON, a missing
  // or non-string "type", a value of the wrong type, or an unknown state or action spelling.
  static Result<IPCMessage> decode(std::string_view bytes);

  bool operator==(const IPCMessage&) const = default;

 private:
  explicit IPCMessage(std::variant<AgentState, Action, PinMessage> value)
      : value_(std::move(value)) {}

  std::variant<AgentState, Action, PinMessage> value_;
};

}  // namespace tailwick
