// The pet without a face: everything a front end drives, and nothing it draws with.
//
// It owns the listening end of the socket, the spec documents (loaded once), the profile file,
// the behaviour engine, the focus manager and the reminders store, and wires them together: the
// profile is applied to the engine and the focus manager (again whenever the file changes),
// messages from tailwick-cli go to the engine, the focus manager's completed periods and due
// nudges and the reminders that fall due are forwarded to the engine, and the engine's sound cues
// are handed to the front end. A front end calls frame() at drawAt() (nextFrameAt(), or sooner
// when something happened) and draws what it returns.
//
// Agent messages pass through the agent board, which keeps every agent session and tells the
// engine about the most urgent one. A front end with a menu may also have it notice AI tools that
// appear without the pet's hooks (scoutNewTools).
//
// Single-threaded, on the thread of the EventManager it is built with. The front end passes the
// monotonic time of each frame and the wall-clock time for the calendar; the runtime reads the
// clock itself only to date arriving messages (for the agent board and the frame statistics).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agent_board.h"
#include "event_manager.h"
#include "message_server.h"
#include "new_tool_scout.h"
#include "process_signals.h"
#include "profile_file.h"
#include "tailwick/pet/bubble_ellipsis.h"
#include "tailwick/pet/pet_state_machine.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/wellness/date_time.h"
#include "tailwick/wellness/focus_manager.h"
#include "tailwick/wellness/reminders_store.h"

namespace tailwick::app {

struct RuntimeOptions {
  std::optional<std::filesystem::path> specDirectory;  // else the loader's own search
  std::filesystem::path socketPath;
  std::filesystem::path profilePath;
  std::filesystem::path remindersPath;
  std::optional<std::string> defaultsSuite;
  std::uint64_t randomSeed = PetStateMachine::kDefaultRandomSeed;
  // When set, frame statistics are written here as JSON when the runtime ends.
  std::optional<std::filesystem::path> statsPath;
  // Called with the new value when launchAtLogin changes in the profile file while the pet runs
  // (an edit by hand, another program), so the host switches the autostart entry with it; a
  // failure becomes a notice. Never for the profile read at start, nor for a file that does not
  // read. Unset, such a change does nothing beyond the profile.
  std::function<Status(bool wanted)> launchAtLoginChanged;

  // The user's real places.
  static RuntimeOptions standard();
};

// What a front end draws for one frame.
struct PetFrame {
  PetPose pose;
  SpringOffset springOffset;
  // The speech bubble, when there is one and the profile shows bubbles; thinking dots animate.
  std::optional<BubbleText> bubble;
  // The bubble asks for the user: an agent's question while it needs input.
  bool bubbleAsks = false;
  // Sounds to play now (already filtered by the profile's sound switches).
  std::vector<SoundCue> sounds;
};

// How the frames went: for the benchmarks of the host.
struct FrameStats {
  std::int64_t frames = 0;
  // Frames whose picture differed from the one shown, so the front end drew them.
  std::int64_t picturesDrawn = 0;
  std::int64_t messages = 0;
  // From a message's arrival to the start of the frame that shows it.
  double maxMessageToFrameMs = 0;
  double totalMessageToFrameMs = 0;
  // The same delay as a share of the frame period at the time (1 is one whole frame).
  double maxMessageToFrameInFrames = 0;
  std::int64_t drawnMessageFrames = 0;
  // Which animation states were drawn at least once, for the end-to-end tests.
  std::set<PetState> statesDrawn;
  // The texts said through say(), in order.
  std::vector<std::string> reactions;
};

class PetRuntime {
 public:
  // Loads the documents and the profile and starts listening. Fails with the loader's or the
  // socket's description, e.g. "a pet is already listening on <path>".
  static Result<std::unique_ptr<PetRuntime>> start(EventManager& events, RuntimeOptions options,
                                                   Clock::time_point now, DateTime wallNow);
  ~PetRuntime();
  PetRuntime(const PetRuntime&) = delete;
  PetRuntime& operator=(const PetRuntime&) = delete;

  // Advances every engine to `now` and returns what to draw.
  PetFrame frame(Clock::time_point now, DateTime wallNow);
  // When the engine wants its next frame, from its recommended frame rate.
  Clock::time_point nextFrameAt() const { return nextFrameAt_; }
  // True when a message or an action arrived since the last frame.
  bool hasNews() const { return news_; }
  // When to draw next, as a front end's loop waits for it: at once after a message from the
  // socket, so what tailwick-cli sends shows within a frame at any rate; otherwise
  // frameDrawTime() of this runtime's news, frame slot and frame rate.
  Clock::time_point drawAt(Clock::time_point now) const;

  // Problems to tell the user once (a profile file that does not read, a reminders file set
  // aside); each is handed out only once.
  std::vector<std::string> takeNotices();

  // What the front ends' keys and menus do.
  void pet();
  void fetch();
  void typingBurst();
  void stretchBreak();
  void waterNudge();
  // Logs a cup for today, ends a water nudge and shows the day's count ("Cup 3 today!").
  void logWaterCup(DateTime wallNow);
  // Shows `text` in the bubble for a moment, as a reaction to something that just happened, or
  // for `seconds`.
  void say(std::string text, std::optional<double> seconds = std::nullopt);
  // Acknowledges whatever nudge is showing (walkies, stretch, water) as tailwick-cli's walkies
  // acknowledgement does, and takes down a due reminder's bubble.
  void acknowledge();
  // Starts a focus period, or stops the one that runs.
  void toggleFocus();
  // The reminders due now, and what the menu does with one: completing it celebrates; snoozing
  // it puts it off and takes its bubble down.
  std::vector<ReminderItem> dueReminders(DateTime wallNow);
  // How many reminders were due when the runtime last looked (about once a second, and after
  // every change it made to them).
  std::int64_t dueReminderCount() const { return dueReminderCount_; }
  void completeReminder(const Uuid& id, DateTime wallNow);
  void snoozeReminder(const Uuid& id, std::int64_t minutes, DateTime wallNow);
  // Every report of the pointer relative to the dog, and every press, drag and click.
  PetStateMachine& machine() { return *machine_; }
  // Marks that something changed that should be drawn at once.
  void noteNews() { news_ = true; }

  const DogProfile& profile() const { return profile_.current(); }
  const BreedPreset& breed() const { return breed_; }
  const std::map<std::string, std::string>& paletteOverrides() const { return overrides_; }
  const LoadedSpecs& specs() const { return specs_; }
  FocusSnapshot focusSnapshot() const { return focusSnapshot_; }
  std::int64_t waterCupsToday() const { return waterCups_; }
  const std::filesystem::path& socketPath() const { return server_->socketPath(); }
  const FrameStats& stats() const { return stats_; }
  // The front end drew this frame's picture (it was not the one already shown).
  void notePictureDrawn() { ++stats_.picturesDrawn; }
  // Every live agent session, most urgent first.
  std::vector<AgentSession> agentSessions() const { return board_.sessions(); }

  // From now on, AI tools that appear without the pet's hooks are announced in the bubble while
  // the profile's enableAutoDetectAI is on (followed as the profile changes). For a front end
  // with a menu to wire them from; its scout is toolScout() from then on.
  void scoutNewTools(EventManager& events, NewToolScout::Options options);
  NewToolScout* toolScout() { return scout_.get(); }
  const NewToolScout* toolScout() const { return scout_.get(); }

 private:
  PetRuntime(LoadedSpecs specs, RuntimeOptions options, DateTime wallNow);
  void applyProfile();
  // Hands a change of launchAtLogin since the last good read to launchAtLoginChanged.
  void followLaunchAtLogin();
  void onMessage(const IPCMessage& message);
  // A message's effect on the engine and the focus manager, from the socket or a front end.
  void apply(const IPCMessage& message);
  // What the agent board decided: a session to show, a sound to play.
  void show(AgentBoard::Outcome outcome);
  void housekeeping(DateTime wallNow);
  void countDueReminders(DateTime wallNow);
  void syncFocusActive();

  RuntimeOptions options_;
  LoadedSpecs specs_;
  ProfileFile profile_;
  BreedPreset breed_;
  std::map<std::string, std::string> overrides_;
  std::unique_ptr<PetStateMachine> machine_;
  std::unique_ptr<FocusManager> focus_;
  std::unique_ptr<RemindersStore> reminders_;
  std::unique_ptr<MessageServer> server_;
  AgentBoard board_;
  std::vector<SoundCue> boardSounds_;         // heard at the next frame
  std::optional<std::string> questionShown_;  // an agent's question the engine was given

  std::optional<Clock::time_point> lastFrame_;
  Clock::time_point nextFrameAt_{};
  std::optional<Clock::time_point> lastHousekeeping_;
  bool news_ = true;
  bool messageNews_ = false;  // a message from the socket not drawn yet
  bool focusActiveShown_ = false;
  FocusSnapshot focusSnapshot_;
  std::int64_t waterCups_ = 0;
  std::int64_t dueReminderCount_ = 0;
  std::vector<std::string> notices_;
  FrameStats stats_;
  std::optional<Clock::time_point> undrawnMessageSince_;
  double framePeriodSeconds_ = 0;
  std::optional<std::string> lastReminderProblem_;
  std::optional<bool> launchAtLoginRead_;  // from the last profile file that read
  std::unique_ptr<NewToolScout> scout_;    // last: it speaks through the members above
};

// What the pet tells of its own accord (a tool found, a tool wired) stays this long in the
// bubble, time enough to read a sentence.
inline constexpr double kTellingSeconds = 8;

// When a frame is drawn: at `nextFrameAt`, or sooner with news (a key, the pointer, a menu
// action). News is drawn at once while the frame rate is below kNewsWaitsFromFramesPerSecond (or
// not known yet); at that rate and above it waits for the next frame slot, never more than one
// frame period away, so typing does not add a frame per key to the frames the animation draws
// anyway.
inline constexpr double kNewsWaitsFromFramesPerSecond = 30;
Clock::time_point frameDrawTime(bool news, Clock::time_point now, Clock::time_point nextFrameAt,
                                double framesPerSecond);

// The wall clock to the whole second, as the runtime's wall-time arguments take it.
DateTime wallClock();

// What every host starts with: freed memory kept for the next frame, the signals it answers, then
// the runtime, listening. Fails with the description of whichever could not start.
struct PetHost {
  std::unique_ptr<ProcessSignals> signals;  // first, so it outlives the runtime
  std::unique_ptr<PetRuntime> runtime;
};
Result<PetHost> startPetHost(EventManager& events, RuntimeOptions options);

}  // namespace tailwick::app
