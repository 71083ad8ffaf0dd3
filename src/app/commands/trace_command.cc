#include "trace_command.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "option_parser.h"
#include "tailwick/json/json.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/pet/pet_state_machine.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/text/unicode_text.h"
#include "trace_operations.h"

namespace tailwick::app {
namespace {

Result<AnimationSpec> loadAnimations(const std::optional<std::string>& specDir) {
  std::filesystem::path directory;
  if (specDir) {
    directory = *specDir;
  } else {
    Result<std::filesystem::path> located = SpecLoader::locateSpecDirectory();
    if (!located.ok()) return located.error();
    directory = std::move(*located);
  }
  Result<LoadedSpecs> specs = SpecLoader::load(directory);
  if (!specs.ok()) return specs.error();
  return std::move(specs->animations);
}

// The pose with the read-outs beside it; cues drained since the last line go with it.
Result<std::string> outputLine(TraceSession& session) {
  PetStateMachine& machine = session.machine;
  Json line = toJson(machine.currentPose());
  line["currentState"] = rawValue(machine.currentState());
  line["frameIndex"] = machine.currentFrameIndex();
  line["recommendedFPS"] = machine.recommendedFPS();
  if (const auto bubble = machine.speechBubbleText()) line["speechBubbleText"] = *bubble;
  const SpringOffset spring = machine.springOffset();
  line["springOffset"] = Json::array({spring.x, spring.y});
  const PupilOffset pupils = machine.pupilOffset();
  line["pupilOffset"] = Json::array({pupils.x, pupils.y});

  for (const SoundCue cue : machine.consumeSoundCues()) session.drainedCues.push_back(cue);
  Json cues = Json::array();
  for (const SoundCue cue : session.drainedCues) cues.push_back(caseName(cue));
  session.drainedCues.clear();
  line["soundCues"] = std::move(cues);
  return json::formatCompact(line);
}

// Runs one input line; the text of why it could not run otherwise.
Status runLine(std::string_view text, TraceSession& session, std::ostream& out) {
  Result<Json> object = json::parseObject(text);
  if (!object.ok()) return object.error();
  Result<TraceOutcome> outcome = runTraceOperation(*object, session);
  if (!outcome.ok()) return outcome.error();
  if (!outcome->writesPose) return success();
  Result<std::string> line = outputLine(session);
  if (!line.ok()) return line.error();
  out << *line << '\n';
  return success();
}

}  // namespace

int runTrace(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const std::optional<std::string> seedText = options.value("--seed");
  const std::optional<std::string> specDir = options.value("--spec-dir");
  const bool noZoomies = options.flag("--no-zoomies");
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());

  std::uint64_t seed = PetStateMachine::kDefaultRandomSeed;
  if (seedText) {
    Result<std::int64_t> parsed = parseInteger(*seedText, "--seed");
    if (!parsed.ok()) return fail(streams, parsed.description());
    seed = static_cast<std::uint64_t>(*parsed);
  }
  Result<AnimationSpec> animations = loadAnimations(specDir);
  if (!animations.ok()) return fail(streams, animations.description());

  PetStateMachine machine(std::move(*animations), !noZoomies, seed);
  TraceSession session{machine, {}};
  int status = 0;
  std::string text;
  for (std::size_t number = 1; std::getline(streams.in, text); ++number) {
    if (text::trimmed(text).empty()) continue;
    if (Status ran = runLine(text, session, streams.out); !ran.ok()) {
      streams.err << "trace: line " << number << ": " << ran.description() << '\n';
      status = 1;
    }
  }
  return status;
}

}  // namespace tailwick::app
