#include "pet_runtime.h"

#include <algorithm>
#include <cmath>

#include "process_signals.h"
#include "tailwick/ipc/ipc_client.h"
#include "tailwick/json/json.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/memory_reuse.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::app {
namespace {

// The thinking dots step three times a second.
constexpr double kEllipsisRate = 3;
// The profile file, due reminders and the focus read-out are looked at once a second.
constexpr auto kHousekeepingInterval = std::chrono::seconds(1);
// A frame rate the engine could never sensibly ask for is held here.
constexpr double kMinFramesPerSecond = 1;
constexpr double kMaxFramesPerSecond = 120;
// How long the key's typing burst lasts.
constexpr double kTypingBurstSeconds = 2.5;
constexpr double kFetchSeconds = 3.2;

// What the dog says when a cup of water is logged: the day's count with it.
std::string waterCupReaction(std::int64_t cupsToday) {
  std::string text = "Cup ";
  text += std::to_string(cupsToday);
  text += " today!";
  return text;
}

bool soundWanted(SoundCue cue, const DogProfile& profile) {
  if (!profile.enableSound || profile.soundPack == SoundPack::silent) return false;
  if (cue == SoundCue::agentDone) {
    return profile.playSoundOnAIDone && profile.doneSound != DoneSoundChoice::none;
  }
  return true;
}

}  // namespace

RuntimeOptions RuntimeOptions::standard() {
  RuntimeOptions options;
  options.socketPath = ipc::defaultSocketPath();
  options.profilePath = ProfileFile::defaultPath();
  options.remindersPath = RemindersStore::defaultFileURL();
  return options;
}

Result<std::unique_ptr<PetRuntime>> PetRuntime::start(EventManager& events, RuntimeOptions options,
                                                      Clock::time_point now, DateTime wallNow) {
  Result<LoadedSpecs> specs = SpecLoader::load(options.specDirectory);
  if (!specs.ok()) return specs.error();

  std::unique_ptr<PetRuntime> runtime(new PetRuntime(std::move(*specs), options, wallNow));
  auto server = MessageServer::listen(
      events, options.socketPath,
      [pet = runtime.get()](const IPCMessage& message) { pet->onMessage(message); });
  if (!server.ok()) return server.error();
  runtime->server_ = std::move(*server);
  emergency::setSocketPath(runtime->server_->socketPath().string());
  runtime->nextFrameAt_ = now;
  runtime->housekeeping(wallNow);
  return runtime;
}

PetRuntime::PetRuntime(LoadedSpecs specs, RuntimeOptions options, DateTime wallNow)
    : options_(std::move(options)), specs_(std::move(specs)), profile_(options_.profilePath) {
  if (ProfileFile::Refresh read = profile_.refresh(); read.problem) {
    notices_.push_back(*read.problem + " (using the default profile)");
  } else {
    launchAtLoginRead_ = profile_.current().launchAtLogin;
  }
  machine_ = std::make_unique<PetStateMachine>(specs_.animations, profile_.current().enableZoomies,
                                               options_.randomSeed);
  focus_ = std::make_unique<FocusManager>(profile_.current(), options_.defaultsSuite);
  reminders_ = std::make_unique<RemindersStore>(options_.remindersPath, wallNow);
  applyProfile();
}

PetRuntime::~PetRuntime() {
  // The server removes its socket file; the emergency cleanup need not any more.
  emergency::clearSocketPath();
  if (options_.statsPath) {
    Json states = Json::array();
    for (PetState state : stats_.statesDrawn) states.push_back(std::string(rawValue(state)));
    const Json stats = {
        {"frames", stats_.frames},
        {"picturesDrawn", stats_.picturesDrawn},
        {"messages", stats_.messages},
        {"maxMessageToFrameMs", stats_.maxMessageToFrameMs},
        {"meanMessageToFrameMs", stats_.drawnMessageFrames
                                     ? stats_.totalMessageToFrameMs / stats_.drawnMessageFrames
                                     : 0.0},
        {"maxMessageToFrameInFrames", stats_.maxMessageToFrameInFrames},
        {"statesDrawn", states},
        {"reactions", stats_.reactions},
    };
    if (Result<std::string> text = json::formatFile(stats); text.ok()) {
      [[maybe_unused]] const Status written =
          platform::replaceFileAtomically(*options_.statsPath, *text);
    }
  }
}

void PetRuntime::applyProfile() {
  const DogProfile& profile = profile_.current();
  breed_ = profile.resolvedBreed(specs_);
  overrides_ = profile.paletteOverrides();
  machine_->applySettings(profile);
  focus_->updateConfig(profile);
  if (scout_) scout_->setEnabled(profile.enableAutoDetectAI);
  news_ = true;
}

void PetRuntime::followLaunchAtLogin() {
  const bool wanted = profile_.current().launchAtLogin;
  // After a start on a file that did not read, the first good read is where the pet starts from.
  const std::optional<bool> before = std::exchange(launchAtLoginRead_, wanted);
  if (!before || *before == wanted || !options_.launchAtLoginChanged) return;
  if (Status switched = options_.launchAtLoginChanged(wanted); !switched.ok()) {
    notices_.push_back("launchAtLogin changed in the profile, but the autostart entry did not: " +
                       switched.description());
  }
}

void PetRuntime::onMessage(const IPCMessage& message) {
  ++stats_.messages;
  const Clock::time_point now = Clock::now();
  if (options_.statsPath && !undrawnMessageSince_) undrawnMessageSince_ = now;
  if (const auto* agent = message.asAgentState()) {
    show(board_.record(*agent, now));
  } else {
    apply(message);
  }
  news_ = true;
  messageNews_ = true;
}

void PetRuntime::show(AgentBoard::Outcome outcome) {
  if (outcome.sound) boardSounds_.push_back(*outcome.sound);
  if (!outcome.show) return;
  const IPCMessage::AgentState& agent = *outcome.show->asAgentState();
  questionShown_.reset();
  if (agent.state == AgentStateValue::needsInput && agent.message && !agent.message->empty()) {
    questionShown_ =
        text::firstCharacters(*agent.message, PetStateMachine::kAgentMessageCharacters);
  }
  if (outcome.fresh) {
    machine_->applyIPC(*outcome.show);
    return;
  }
  // A session shown again was heard when it arrived: the cues of showing it again are dropped,
  // and those already waiting are kept.
  std::vector<SoundCue> waiting = machine_->consumeSoundCues();
  machine_->applyIPC(*outcome.show);
  machine_->consumeSoundCues();
  boardSounds_.insert(boardSounds_.begin(), waiting.begin(), waiting.end());
  news_ = true;
}

void PetRuntime::apply(const IPCMessage& message) {
  machine_->applyIPC(message);
  if (const auto* action = message.asAction()) {
    switch (action->action) {
      case IPCActionValue::focusStart:
        focus_->start();
        focusActiveShown_ = true;
        break;
      case IPCActionValue::focusStop:
        focus_->stop();
        focusActiveShown_ = false;
        break;
      case IPCActionValue::walkiesAck:
        focus_->acknowledgeWalkies();
        break;
      case IPCActionValue::fetch:
      case IPCActionValue::pet:
        break;
    }
  }
}

void PetRuntime::syncFocusActive() {
  const bool focusing = focusSnapshot_.phase == FocusPhase::focusing;
  if (focusing == focusActiveShown_) return;
  focusActiveShown_ = focusing;
  machine_->setFocusActive(focusing);
}

void PetRuntime::housekeeping(DateTime wallNow) {
  if (ProfileFile::Refresh read = profile_.refresh(); read.changed) {
    applyProfile();
    followLaunchAtLogin();
  } else if (read.problem) {
    notices_.push_back(*read.problem + " (keeping the profile read before)");
  } else if (read.reread) {
    followLaunchAtLogin();
  }
  for (const ReminderItem& due : reminders_->popNewlyDueItems(wallNow)) {
    machine_->triggerReminderDue(due.title);
    news_ = true;
  }
  countDueReminders(wallNow);
  if (std::optional<Error> problem = reminders_->lastSaveError();
      problem && problem->description != lastReminderProblem_) {
    lastReminderProblem_ = problem->description;
    notices_.push_back(problem->description);
  }
  focusSnapshot_ = focus_->snapshot(wallNow);
  waterCups_ = reminders_->snapshot(wallNow).dailyWaterCups;
  syncFocusActive();
}

PetFrame PetRuntime::frame(Clock::time_point now, DateTime wallNow) {
  const double dt = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count() : 0.0;
  lastFrame_ = now;
  ++stats_.frames;
  if (undrawnMessageSince_) {
    const double ms = std::max(
        0.0,
        std::chrono::duration<double, std::milli>(Clock::now() - *undrawnMessageSince_).count());
    stats_.maxMessageToFrameMs = std::max(stats_.maxMessageToFrameMs, ms);
    stats_.totalMessageToFrameMs += ms;
    ++stats_.drawnMessageFrames;
    if (framePeriodSeconds_ > 0) {
      stats_.maxMessageToFrameInFrames =
          std::max(stats_.maxMessageToFrameInFrames, ms / 1000 / framePeriodSeconds_);
    }
    undrawnMessageSince_.reset();
  }

  show(board_.expire(now));
  machine_->tick(dt);
  const FocusTickResult focus = focus_->tick(dt, wallNow);
  if (focus.focusCompleted) machine_->celebrateFocusComplete();
  if (focus.stretchTriggered) machine_->triggerStretchBreak();
  if (focus.waterTriggered) machine_->triggerWaterNudge();
  if (focus.focusCompleted || focus.walkiesTriggered() || !lastHousekeeping_ ||
      now - *lastHousekeeping_ >= kHousekeepingInterval) {
    lastHousekeeping_ = now;
    housekeeping(wallNow);
  }
  server_->expireConnections(now);

  PetFrame frame;
  frame.pose = machine_->currentPose();
  frame.springOffset = machine_->springOffset();
  if (profile().showSpeechBubbles) {
    if (std::optional<std::string> text = machine_->speechBubbleText()) {
      frame.bubble = BubbleEllipsis::applies(frame.pose.state)
                         ? BubbleEllipsis::animate(*text, frame.pose.time, kEllipsisRate)
                         : BubbleText{*text, ""};
      frame.bubbleAsks = frame.pose.state == PetState::agentNeedsInput && questionShown_ == *text;
    }
  }
  std::vector<SoundCue> cues = std::exchange(boardSounds_, {});
  for (SoundCue cue : machine_->consumeSoundCues()) cues.push_back(cue);
  for (SoundCue cue : cues) {
    if (soundWanted(cue, profile())) frame.sounds.push_back(cue);
  }

  if (options_.statsPath) stats_.statesDrawn.insert(frame.pose.state);
  const double fps =
      std::clamp(machine_->recommendedFPS(), kMinFramesPerSecond, kMaxFramesPerSecond);
  framePeriodSeconds_ = 1.0 / fps;
  nextFrameAt_ =
      now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  news_ = false;
  messageNews_ = false;
  return frame;
}

Clock::time_point frameDrawTime(bool news, Clock::time_point now, Clock::time_point nextFrameAt,
                                double framesPerSecond) {
  if (!news) return nextFrameAt;
  if (!(framesPerSecond >= kNewsWaitsFromFramesPerSecond)) return now;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1 / framesPerSecond));
  return std::clamp(nextFrameAt, now, now + period);
}

Clock::time_point PetRuntime::drawAt(Clock::time_point now) const {
  if (messageNews_) return now;
  const double framesPerSecond = framePeriodSeconds_ > 0 ? 1 / framePeriodSeconds_ : 0;
  return frameDrawTime(news_, now, nextFrameAt_, framesPerSecond);
}

std::vector<std::string> PetRuntime::takeNotices() { return std::exchange(notices_, {}); }

void PetRuntime::pet() {
  machine_->triggerPet();
  news_ = true;
}

void PetRuntime::fetch() {
  machine_->triggerFetch(kFetchSeconds);
  news_ = true;
}

void PetRuntime::typingBurst() {
  machine_->triggerTypingBurstDemo(kTypingBurstSeconds);
  news_ = true;
}

void PetRuntime::stretchBreak() {
  focus_->triggerStretchNow();
  machine_->triggerStretchBreak();
  news_ = true;
}

void PetRuntime::waterNudge() {
  focus_->triggerWaterNow();
  machine_->triggerWaterNudge();
  news_ = true;
}

void PetRuntime::logWaterCup(DateTime wallNow) {
  waterCups_ = reminders_->logWaterCup(wallNow);
  focus_->acknowledgeWater();
  machine_->acknowledgeWater();
  say(waterCupReaction(waterCups_));
}

void PetRuntime::say(std::string text, std::optional<double> seconds) {
  if (options_.statsPath) stats_.reactions.push_back(text);
  machine_->showReaction(std::move(text), seconds);
  news_ = true;
}

void PetRuntime::scoutNewTools(EventManager& events, NewToolScout::Options options) {
  scout_ = std::make_unique<NewToolScout>(
      events, std::move(options), [this](const std::string& text) { say(text, kTellingSeconds); },
      [this](const std::string& problem) { notices_.push_back(problem); });
  scout_->setEnabled(profile().enableAutoDetectAI);
}

void PetRuntime::acknowledge() {
  // Exactly what tailwick-cli's walkies acknowledgement does, and the reminder's bubble goes.
  apply(IPCMessage::action(IPCActionValue::walkiesAck));
  machine_->clearReminderDue();
  news_ = true;
}

void PetRuntime::toggleFocus() {
  if (focusSnapshot_.phase == FocusPhase::idle) {
    focus_->start();
  } else {
    focus_->stop();
  }
  focusSnapshot_.phase =
      focusSnapshot_.phase == FocusPhase::idle ? FocusPhase::focusing : FocusPhase::idle;
  syncFocusActive();
  news_ = true;
}

std::vector<ReminderItem> PetRuntime::dueReminders(DateTime wallNow) {
  return reminders_->dueItems(wallNow);
}

void PetRuntime::completeReminder(const Uuid& id, DateTime wallNow) {
  if (reminders_->toggleComplete(id, wallNow)) machine_->celebrateReminderComplete();
  countDueReminders(wallNow);
  news_ = true;
}

void PetRuntime::snoozeReminder(const Uuid& id, std::int64_t minutes, DateTime wallNow) {
  reminders_->snooze(id, minutes, wallNow);
  machine_->clearReminderDue();
  countDueReminders(wallNow);
  news_ = true;
}

void PetRuntime::countDueReminders(DateTime wallNow) {
  const auto due = static_cast<std::int64_t>(reminders_->dueItems(wallNow).size());
  if (due != dueReminderCount_) news_ = true;
  dueReminderCount_ = due;
}

DateTime wallClock() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

Result<PetHost> startPetHost(EventManager& events, RuntimeOptions options) {
  // Every frame draws into fresh pixel buffers of the same few sizes.
  platform::keepFreedMemoryForReuse();
  Result<std::unique_ptr<ProcessSignals>> signals = ProcessSignals::install();
  if (!signals.ok()) return signals.error();
  Result<std::unique_ptr<PetRuntime>> runtime =
      PetRuntime::start(events, std::move(options), Clock::now(), wallClock());
  if (!runtime.ok()) return runtime.error();
  return PetHost{std::move(*signals), std::move(*runtime)};
}

}  // namespace tailwick::app
