#include "tailwick/pet/animation_spec.h"

#include "tailwick/json/record_reader.h"

namespace tailwick {
namespace {

using json::readBool;
using json::readDouble;
using json::readInteger;
using json::readString;
using json::RecordReader;

Result<std::vector<std::int64_t>> readIntegers(const Json& value, const std::string& path) {
  return json::readArray(value, path, readInteger);
}

Result<FPSConfig> readFPS(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  FPSConfig fps{
      .sleep = record.optional("sleep", readDouble),
      .idle = record.required("idle", readDouble),
      .active = record.required("active", readDouble),
      .drag = record.required("drag", readDouble),
      .activeHoldSeconds = record.required("activeHoldSeconds", readDouble),
  };
  return record.finish(std::move(fps));
}

Result<TimersConfig> readTimers(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  TimersConfig timers{
      .blinkMinSeconds = record.required("blinkMinSeconds", readDouble),
      .blinkMaxSeconds = record.required("blinkMaxSeconds", readDouble),
      .sleepAfterIdleSeconds = record.required("sleepAfterIdleSeconds", readDouble),
      .petGestureDurationSeconds = record.required("petGestureDurationSeconds", readDouble),
      .defaultPomodoroMinutes = record.required("defaultPomodoroMinutes", readInteger),
      .defaultBreakMinutes = record.required("defaultBreakMinutes", readInteger),
      .defaultWalkiesIntervalMinutes =
          record.required("defaultWalkiesIntervalMinutes", readInteger),
  };
  return record.finish(std::move(timers));
}

Result<TypingConfig> readTyping(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  TypingConfig typing{
      .windowSeconds = record.required("windowSeconds", readDouble),
      .zoomiesKeysPerSecond = record.required("zoomiesKeysPerSecond", readDouble),
      .zoomiesCooldownSeconds = record.required("zoomiesCooldownSeconds", readDouble),
  };
  return record.finish(std::move(typing));
}

Result<PhysicsConfig> readPhysics(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  PhysicsConfig physics{
      .springStiffness = record.required("springStiffness", readDouble),
      .springDamping = record.required("springDamping", readDouble),
      .maxSquash = record.required("maxSquash", readDouble),
      .maxTiltDegrees = record.required("maxTiltDegrees", readDouble),
  };
  return record.finish(std::move(physics));
}

Result<EyeTrackingConfig> readEyeTracking(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  EyeTrackingConfig eyes{
      .leftEyeSocket = record.required("leftEyeSocket", readIntegers),
      .rightEyeSocket = record.required("rightEyeSocket", readIntegers),
      .maxPixelOffset = record.required("maxPixelOffset", readInteger),
  };
  return record.finish(std::move(eyes));
}

Result<AnimationFrameSpec> readFrame(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  AnimationFrameSpec frame{
      .body = record.required("body", readString),
      .head = record.required("head", readString),
      .earPose = record.required("earPose", readString),
      .face = record.required("face", readString),
      .tailVariant = record.required("tailVariant", readString),
      .fx = record.required("fx", readString),
      .headOffset = record.required("headOffset", readIntegers),
      .durationMs = record.required("durationMs", readInteger),
  };
  return record.finish(std::move(frame));
}

Result<StateAnimationSpec> readStateAnimation(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  StateAnimationSpec animation{
      .loop = record.required("loop", readBool),
      .frames = record.required("frames",
                                [](const Json& frames, const std::string& at) {
                                  return json::readArray(frames, at, readFrame);
                                }),
  };
  return record.finish(std::move(animation));
}

Result<std::map<std::string, StateAnimationSpec>> readStates(const Json& value,
                                                             const std::string& path) {
  return json::readMap(value, path, readStateAnimation);
}

Json framesToJson(const std::vector<AnimationFrameSpec>& frames) {
  Json array = Json::array();
  for (const AnimationFrameSpec& frame : frames) {
    array.push_back({{"body", frame.body},
                     {"head", frame.head},
                     {"earPose", frame.earPose},
                     {"face", frame.face},
                     {"tailVariant", frame.tailVariant},
                     {"fx", frame.fx},
                     {"headOffset", frame.headOffset},
                     {"durationMs", frame.durationMs}});
  }
  return array;
}

}  // namespace

Result<AnimationSpec> readAnimationSpec(const Json& document) {
  RecordReader record(document, "");
  AnimationSpec spec{
      .version = record.required("version", readInteger),
      .canvasSize = record.required("canvasSize", readInteger),
      .fps = record.required("fps", readFPS),
      .timers = record.required("timers", readTimers),
      .typing = record.required("typing", readTyping),
      .physics = record.required("physics", readPhysics),
      .eyeTracking = record.required("eyeTracking", readEyeTracking),
      .states = record.required("states", readStates),
  };
  return record.finish(std::move(spec));
}

Result<AnimationSpec> decodeAnimationSpec(std::string_view bytes) {
  Result<Json> document = json::parse(bytes);
  if (!document.ok()) return document.error();
  return readAnimationSpec(*document);
}

Json toJson(const AnimationSpec& spec) {
  Json fps = {{"idle", spec.fps.idle},
              {"active", spec.fps.active},
              {"drag", spec.fps.drag},
              {"activeHoldSeconds", spec.fps.activeHoldSeconds}};
  if (spec.fps.sleep) fps["sleep"] = *spec.fps.sleep;

  Json states = Json::object();
  for (const auto& [key, animation] : spec.states) {
    states[key] = {{"loop", animation.loop}, {"frames", framesToJson(animation.frames)}};
  }
  const TimersConfig& timers = spec.timers;
  return {
      {"version", spec.version},
      {"canvasSize", spec.canvasSize},
      {"fps", std::move(fps)},
      {"timers",
       {{"blinkMinSeconds", timers.blinkMinSeconds},
        {"blinkMaxSeconds", timers.blinkMaxSeconds},
        {"sleepAfterIdleSeconds", timers.sleepAfterIdleSeconds},
        {"petGestureDurationSeconds", timers.petGestureDurationSeconds},
        {"defaultPomodoroMinutes", timers.defaultPomodoroMinutes},
        {"defaultBreakMinutes", timers.defaultBreakMinutes},
        {"defaultWalkiesIntervalMinutes", timers.defaultWalkiesIntervalMinutes}}},
      {"typing",
       {{"windowSeconds", spec.typing.windowSeconds},
        {"zoomiesKeysPerSecond", spec.typing.zoomiesKeysPerSecond},
        {"zoomiesCooldownSeconds", spec.typing.zoomiesCooldownSeconds}}},
      {"physics",
       {{"springStiffness", spec.physics.springStiffness},
        {"springDamping", spec.physics.springDamping},
        {"maxSquash", spec.physics.maxSquash},
        {"maxTiltDegrees", spec.physics.maxTiltDegrees}}},
      {"eyeTracking",
       {{"leftEyeSocket", spec.eyeTracking.leftEyeSocket},
        {"rightEyeSocket", spec.eyeTracking.rightEyeSocket},
        {"maxPixelOffset", spec.eyeTracking.maxPixelOffset}}},
      {"states", std::move(states)},
  };
}

}  // namespace tailwick
