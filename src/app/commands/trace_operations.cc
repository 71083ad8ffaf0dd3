#include "trace_operations.h"

#include <array>
#include <string>

#include "tailwick/ipc/ipc_message.h"
#include "tailwick/json/record_reader.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick::app {
namespace {

using json::RecordReader;

// Each runner reads its arguments and calls the machine only when all of them read; it returns
// whether the line asks for an output line.
using Runner = bool (*)(const Json& line, RecordReader& arguments, TraceSession& session);

struct Operation {
  std::string_view name;
  std::array<std::string_view, 3> arguments;  // the keys besides "op"; unused slots are empty
  Runner run;
};

template <void (PetStateMachine::*operation)()>
bool plain(const Json&, RecordReader&, TraceSession& session) {
  (session.machine.*operation)();
  return false;
}

template <void (PetStateMachine::*operation)(bool)>
bool flag(const Json&, RecordReader& arguments, TraceSession& session) {
  const bool value = arguments.required("value", json::readBool);
  if (arguments.ok()) (session.machine.*operation)(value);
  return false;
}

template <void (PetStateMachine::*operation)(double)>
bool duration(const Json&, RecordReader& arguments, TraceSession& session) {
  const double seconds = arguments.required("durationSeconds", json::readDouble);
  if (arguments.ok()) (session.machine.*operation)(seconds);
  return false;
}

bool tick(const Json&, RecordReader& arguments, TraceSession& session) {
  const double dt = arguments.required("dt", json::readDouble);
  if (arguments.ok()) session.machine.tick(dt);
  return true;
}

bool pose(const Json&, RecordReader&, TraceSession&) { return true; }

bool recordKeystroke(const Json&, RecordReader& arguments, TraceSession& session) {
  const auto at = arguments.optional("at", json::readDouble);
  const auto handSide = arguments.optional("handSide", json::readInteger);
  if (arguments.ok()) session.machine.recordKeystroke(at, handSide);
  return false;
}

bool recordScroll(const Json&, RecordReader& arguments, TraceSession& session) {
  const double delta = arguments.required("delta", json::readDouble);
  const auto at = arguments.optional("at", json::readDouble);
  if (arguments.ok()) session.machine.recordScroll(delta, at);
  return false;
}

bool recordCursor(const Json&, RecordReader& arguments, TraceSession& session) {
  const double x = arguments.required("relativeX", json::readDouble);
  const double y = arguments.required("relativeY", json::readDouble);
  const bool overHead = arguments.required("isOverHead", json::readBool);
  if (arguments.ok()) session.machine.recordCursor(x, y, overHead);
  return false;
}

bool completeClickBoop(const Json&, RecordReader& arguments, TraceSession& session) {
  const bool isDouble = arguments.required("isDouble", json::readBool);
  if (arguments.ok()) session.machine.completeClickBoop(isDouble);
  return false;
}

bool endDrag(const Json&, RecordReader& arguments, TraceSession& session) {
  const double vx = arguments.required("dropVelocityX", json::readDouble);
  const double vy = arguments.required("dropVelocityY", json::readDouble);
  if (arguments.ok()) session.machine.endDrag(vx, vy);
  return false;
}

bool setDragVelocity(const Json&, RecordReader& arguments, TraceSession& session) {
  const double vx = arguments.required("vx", json::readDouble);
  const double vy = arguments.required("vy", json::readDouble);
  if (arguments.ok()) session.machine.setDragVelocity(vx, vy);
  return false;
}

bool triggerReminderDue(const Json&, RecordReader& arguments, TraceSession& session) {
  const std::string title = arguments.required("title", json::readString);
  if (arguments.ok()) session.machine.triggerReminderDue(title);
  return false;
}

bool setPinnedMessage(const Json&, RecordReader& arguments, TraceSession& session) {
  const auto text = arguments.optional("value", json::readString);
  if (arguments.ok()) session.machine.setPinnedMessage(text);
  return false;
}

// The message is its IPC JSON object, read exactly as the pet reads it from the socket.
bool applyIPC(const Json&, RecordReader& arguments, TraceSession& session) {
  const auto message = arguments.required(
      "message", [](const Json& value, const std::string&) -> Result<std::optional<IPCMessage>> {
        const Result<std::string> bytes = json::formatCompact(value);
        if (!bytes.ok()) return bytes.error();
        Result<IPCMessage> decoded = IPCMessage::decode(*bytes);
        if (!decoded.ok()) return decoded.error();
        return std::optional(std::move(*decoded));
      });
  if (arguments.ok() && message) session.machine.applyIPC(*message);
  return false;
}

bool applySettings(const Json&, RecordReader& arguments, TraceSession& session) {
  const DogProfile profile = arguments.required(
      "profile", [](const Json& value, const std::string&) { return readDogProfile(value); });
  if (arguments.ok()) session.machine.applySettings(profile);
  return false;
}

bool consumeSoundCues(const Json&, RecordReader&, TraceSession& session) {
  for (const SoundCue cue : session.machine.consumeSoundCues()) {
    session.drainedCues.push_back(cue);
  }
  return false;
}

using M = PetStateMachine;
constexpr Operation kOperations[] = {
    {"tick", {"dt"}, tick},
    {"pose", {}, pose},
    {"recordKeystroke", {"at", "handSide"}, recordKeystroke},
    {"recordScroll", {"delta", "at"}, recordScroll},
    {"recordCursor", {"relativeX", "relativeY", "isOverHead"}, recordCursor},
    {"triggerPet", {}, plain<&M::triggerPet>},
    {"beginPress", {}, plain<&M::beginPress>},
    {"promotePressToDrag", {}, plain<&M::promotePressToDrag>},
    {"beginDrag", {}, plain<&M::beginDrag>},
    {"completeClickBoop", {"isDouble"}, completeClickBoop},
    {"recordGlobalClick", {}, plain<&M::recordGlobalClick>},
    {"endDrag", {"dropVelocityX", "dropVelocityY"}, endDrag},
    {"setDragVelocity", {"vx", "vy"}, setDragVelocity},
    {"triggerFetch", {"durationSeconds"}, duration<&M::triggerFetch>},
    {"setFocusActive", {"value"}, flag<&M::setFocusActive>},
    {"celebrateFocusComplete", {}, plain<&M::celebrateFocusComplete>},
    {"triggerWalkiesNudge", {}, plain<&M::triggerWalkiesNudge>},
    {"acknowledgeWalkies", {}, plain<&M::acknowledgeWalkies>},
    {"triggerStretchBreak", {}, plain<&M::triggerStretchBreak>},
    {"acknowledgeStretch", {}, plain<&M::acknowledgeStretch>},
    {"triggerWaterNudge", {}, plain<&M::triggerWaterNudge>},
    {"acknowledgeWater", {}, plain<&M::acknowledgeWater>},
    {"triggerReminderDue", {"title"}, triggerReminderDue},
    {"clearReminderDue", {}, plain<&M::clearReminderDue>},
    {"celebrateReminderComplete", {}, plain<&M::celebrateReminderComplete>},
    {"setPinnedMessage", {"value"}, setPinnedMessage},
    {"applyIPC", {"message"}, applyIPC},
    {"applySettings", {"profile"}, applySettings},
    {"setEnableZoomies", {"value"}, flag<&M::setEnableZoomies>},
    {"setFacingRight", {"value"}, flag<&M::setFacingRight>},
    {"triggerTypingBurstDemo", {"durationSeconds"}, duration<&M::triggerTypingBurstDemo>},
    {"consumeSoundCues", {}, consumeSoundCues},
};

const Operation* findOperation(std::string_view name) {
  for (const Operation& operation : kOperations) {
    if (operation.name == name) return &operation;
  }
  return nullptr;
}

bool takes(const Operation& operation, std::string_view key) {
  if (key.empty()) return false;
  for (const std::string_view argument : operation.arguments) {
    if (argument == key) return true;
  }
  return false;
}

}  // namespace

Result<TraceOutcome> runTraceOperation(const Json& line, TraceSession& session) {
  RecordReader arguments(line, "");
  const std::string name = arguments.required("op", json::readString);
  if (!arguments.ok()) return arguments.finish(TraceOutcome{});
  const Operation* operation = findOperation(name);
  if (!operation) return Error{"unknown op '" + name + "'"};
  for (const auto& [key, value] : line.items()) {
    if (key != "op" && !takes(*operation, key)) {
      return Error{"unknown argument '" + key + "' for " + name};
    }
  }
  const bool writesPose = operation->run(line, arguments, session);
  return arguments.finish(TraceOutcome{writesPose});
}

}  // namespace tailwick::app
