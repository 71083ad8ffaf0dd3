// A note the running pet leaves beside its socket, "pet.json" in the Tailwick data folder, so that
// `tailwick-pet status` can tell which front end listens, whether it sees the user's typing,
// which AI agent sessions it knows and, on the desktop, whether its panel icon is shown:
//   { "agents" : [ { "project" : "api", "since" : "2025-03-05T14:30:00Z", "source" :
//     "claude-code", "state" : "needs_input", "tag" : "1" } ], "frontEnd" : "desktop",
//     "panelIcon" : "shown", "typing" : true, "typingNote" : "..." }
// Written when the pet starts, rewritten while it runs when its sessions or its panel icon change,
// and removed when it ends; read only while a pet listens, so a note left by a crash is never
// believed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/agent_board.h"
#include "tailwick/ipc/ipc_message.h"
#include "tailwick/platform/result.h"
#include "tailwick/wellness/date_time.h"

namespace tailwick::app {

// One live agent session, as the note keeps it.
struct AgentPresence {
  std::string source;   // the tool's source name, or empty
  std::string tag;      // "1", "2"... when one tool works twice in one project, else empty
  std::string project;  // may be empty
  AgentStateValue state = AgentStateValue::idle;
  DateTime since{};  // when the session entered its state, on the wall clock
  bool operator==(const AgentPresence&) const = default;
};

// The desktop pet's icon in the panel, as the note keeps it: "shown", "not shown: <reason>" or
// "off" (the profile's showMenuBarTimer is off).
struct PanelIconPresence {
  enum class State { shown, notShown, off };
  State state = State::notShown;
  std::string reason;  // why it is not shown; empty otherwise
  bool operator==(const PanelIconPresence&) const = default;
};

// "shown", "not shown: <reason>" ("not shown" without one), "off".
std::string panelIconText(const PanelIconPresence& panelIcon);
// The reverse; nothing for any other text.
std::optional<PanelIconPresence> panelIconFromText(std::string_view text);

struct PetPresence {
  std::string frontEnd;               // "desktop" or "terminal"
  bool typingSeen = false;            // the dog reacts to typing in every window
  std::string typingNote;             // why not, or what limits it; may be empty
  std::vector<AgentPresence> agents;  // most urgent first
  // Nothing on the terminal, and for an older pet's note.
  std::optional<PanelIconPresence> panelIcon = std::nullopt;
  bool operator==(const PetPresence&) const = default;
};

std::filesystem::path petPresencePath();

// Nothing when there is no note or it does not read. A note without "agents" (an older pet's)
// reads as no agents, and an entry of the list that does not read is left out; a note without
// "panelIcon", or with one that does not read, has no panel icon.
std::optional<PetPresence> readPetPresence(const std::filesystem::path& path);

// The board's sessions as the note keeps them; `now` and `wallNow` are the same moment on the
// monotonic and the wall clock.
std::vector<AgentPresence> agentPresences(const std::vector<AgentSession>& sessions,
                                          Clock::time_point now,
                                          std::chrono::system_clock::time_point wallNow);

// Writes the note when it is made and removes it when it goes. Not thread-safe: the host's
// thread makes, updates and ends it.
class PetPresenceNote {
 public:
  // The shortest time between two rewrites.
  static constexpr std::chrono::seconds kRewriteInterval{1};

  PetPresenceNote(std::filesystem::path path, const PetPresence& presence);
  ~PetPresenceNote();
  PetPresenceNote(const PetPresenceNote&) = delete;
  PetPresenceNote& operator=(const PetPresenceNote&) = delete;

  // Rewrites the note with the live `sessions` when they differ from the ones written, at most
  // once every kRewriteInterval: a change that comes sooner is written by a later call. Hosts
  // call it with every frame (or as often), so the note trails the board by about a second.
  void update(const std::vector<AgentSession>& sessions, Clock::time_point now,
              std::chrono::system_clock::time_point wallNow);
  // Rewrites the note at once when the panel icon's state differs from the one written (it
  // changes seldom: when the panel comes or goes, or the profile turns the icon on or off).
  void setPanelIcon(const PanelIconPresence& panelIcon);

 private:
  void write();

  std::filesystem::path path_;
  PetPresence presence_;
  bool written_ = false;
  std::optional<Clock::time_point> lastRewrite_;
};

}  // namespace tailwick::app
