/*
 * Keeps a small JSON note of the running pet on disk, and reads such a note back. PetPresenceNote
 * holds the presence it last set out to write: it writes the note when constructed, rewrites it
 * whole when the agents or the panel icon change, and removes it when destroyed. Sessions are
 * first turned into wall-clock entries, as their own clock's time points cannot be written as
 * dates. Reading is strict about the main fields and lenient about the icon and the agents, which
 * are dropped where they do not parse.
 */
#include "pet_presence.h"

#include <cstdio>

#include "tailwick/json/json.h"
#include "tailwick/json/record_reader.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"

namespace tailwick::app {
namespace {

// The wall-clock moment of a session's start moves by a second now and then, as the two clocks
// are read a little apart; a list that moved no more than that is the same list.
constexpr std::chrono::seconds kSinceTolerance{1};

// Entries are compared by position, so the same agents in another order count as a change. A start
// of 12:00:00 against 12:00:01 is still the same; 12:00:02 is not.
bool sameAgents(const std::vector<AgentPresence>& a, const std::vector<AgentPresence>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].source != b[i].source || a[i].tag != b[i].tag || a[i].project != b[i].project ||
        a[i].state != b[i].state || std::chrono::abs(a[i].since - b[i].since) > kSinceTolerance) {
      return false;
    }
  }
  return true;
}

// An unknown state is an error rather than a default, which makes readAgent give up the entry
// instead of showing a wrong state.
Result<AgentStateValue> readAgentState(const Json& value, const std::string& path) {
  Result<std::string> raw = json::readString(value, path);
  if (!raw.ok()) return raw.error();
  if (const std::optional<AgentStateValue> state = agentStateFromRaw(*raw)) return *state;
  return Error{"Unknown agent state " + *raw + " for key \"" + path + "\"."};
}

Result<DateTime> readDateTime(const Json& value, const std::string& path) {
  Result<std::string> text = json::readString(value, path);
  if (!text.ok()) return text.error();
  if (const std::optional<DateTime> moment = parseISO8601(*text)) return *moment;
  return Error{"Invalid date " + *text + " for key \"" + path + "\"."};
}

// The reader gathers failures, so one check after the last field covers them all. Only the state
// and the start are required; the three texts become empty when left out, matching what agentJSON
// omits.
std::optional<AgentPresence> readAgent(const Json& value) {
  json::RecordReader reader(value, "agents[]");
  AgentPresence agent;
  agent.source = reader.optional("source", json::readString, std::string());
  agent.tag = reader.optional("tag", json::readString, std::string());
  agent.project = reader.optional("project", json::readString, std::string());
  agent.state = reader.required("state", readAgentState);
  agent.since = reader.required("since", readDateTime);
  if (!reader.ok()) return std::nullopt;
  return agent;
}

Json agentJSON(const AgentPresence& agent) {
  Json entry = {{"state", rawValue(agent.state)}, {"since", iso8601Text(agent.since).value_or("")}};
  // Optional fields are left out rather than written empty.
  if (!agent.source.empty()) entry["source"] = agent.source;
  if (!agent.tag.empty()) entry["tag"] = agent.tag;
  if (!agent.project.empty()) entry["project"] = agent.project;
  return entry;
}

// The panel icon's states as the note writes them; a reason follows "not shown" after ": ".
struct PanelIconWord {
  PanelIconPresence::State state;
  std::string_view text;
};
constexpr std::string_view kNotShown = "not shown";
constexpr PanelIconWord kPanelIconWords[] = {
    {PanelIconPresence::State::shown, "shown"},
    {PanelIconPresence::State::notShown, kNotShown},
    {PanelIconPresence::State::off, "off"},
};
constexpr std::string_view kReasonSeparator = ": ";

}  // namespace

// Gives "shown", "off", "not shown" or, with a reason, a text like "not shown: no tray". A reason
// held in another state is not written.
std::string panelIconText(const PanelIconPresence& panelIcon) {
  for (const PanelIconWord& word : kPanelIconWords) {
    if (word.state != panelIcon.state) continue;
    std::string text(word.text);
    if (panelIcon.state == PanelIconPresence::State::notShown && !panelIcon.reason.empty()) {
      text += kReasonSeparator;
      text += panelIcon.reason;
    }
    return text;
  }
  return "";
}

// Whole words are tried first, so a bare "not shown" gives an empty reason. In "not shown: no
// tray" the word takes 9 characters and the separator 2, so the reason starts at offset 11. Other
// text, such as "not shown, no tray", gives nothing.
std::optional<PanelIconPresence> panelIconFromText(std::string_view text) {
  for (const PanelIconWord& word : kPanelIconWords) {
    if (text == word.text) return PanelIconPresence{word.state, ""};
  }
  if (text.starts_with(kNotShown) && text.substr(kNotShown.size()).starts_with(kReasonSeparator)) {
    return PanelIconPresence{PanelIconPresence::State::notShown,
                             std::string(text.substr(kNotShown.size() + kReasonSeparator.size()))};
  }
  return std::nullopt;
}

std::filesystem::path petPresencePath() { return platform::tailwickDataDirectory() / "pet.json"; }

// A missing or unreadable file, text that is not a JSON object, and a note lacking frontEnd or
// typing all give nothing, so a caller cannot tell them apart.
std::optional<PetPresence> readPetPresence(const std::filesystem::path& path) {
  Result<std::optional<std::string>> bytes = platform::readWholeFile(path);
  if (!bytes.ok() || !*bytes) return std::nullopt;
  Result<Json> document = json::parseObject(**bytes);
  if (!document.ok()) return std::nullopt;
  json::RecordReader reader(*document, "");
  PetPresence presence;
  presence.frontEnd = reader.required("frontEnd", json::readString);
  presence.typingSeen = reader.required("typing", json::readBool);
  presence.typingNote = reader.optional("typingNote", json::readString, std::string());
  Result<PetPresence> read = reader.finish(presence);
  if (!read.ok()) return std::nullopt;
  // Looked up outside the record reader, so an icon of the wrong type or with an unknown word
  // leaves the field unset and the note still counts.
  if (const auto panelIcon = document->find("panelIcon");
      panelIcon != document->end() && panelIcon->is_string()) {
    read->panelIcon = panelIconFromText(panelIcon->get_ref<const std::string&>());
  }
  // Read apart from the rest, so that a list this pet cannot read costs only the list.
  if (const auto agents = document->find("agents");
      agents != document->end() && agents->is_array()) {
    // An entry that does not parse is skipped and the others keep their order.
    for (const Json& entry : *agents) {
      if (std::optional<AgentPresence> agent = readAgent(entry)) {
        read->agents.push_back(std::move(*agent));
      }
    }
  }
  return *read;
}

std::vector<AgentPresence> agentPresences(const std::vector<AgentSession>& sessions,
                                          Clock::time_point now,
                                          std::chrono::system_clock::time_point wallNow) {
  std::vector<AgentPresence> agents;
  agents.reserve(sessions.size());
  for (const AgentSession& session : sessions) {
    // The time spent in the state is measured on the sessions' clock and taken off the wall clock:
    // 4 seconds in the state at 12:00:10 gives 12:00:06.
    const auto inState =
        std::chrono::duration_cast<std::chrono::system_clock::duration>(now - session.stateSince);
    agents.push_back({session.source, session.tag, session.project, session.state,
                      std::chrono::round<std::chrono::seconds>(wallNow - inState)});
  }
  return agents;
}

PetPresenceNote::PetPresenceNote(std::filesystem::path path, const PetPresence& presence)
    : path_(std::move(path)), presence_(presence) {
  write();
}

PetPresenceNote::~PetPresenceNote() {
  // A note that never reached the disk leaves whatever is at the path alone.
  if (written_) std::remove(path_.c_str());
}

void PetPresenceNote::update(const std::vector<AgentSession>& sessions, Clock::time_point now,
                             std::chrono::system_clock::time_point wallNow) {
  std::vector<AgentPresence> agents = agentPresences(sessions, now, wallNow);
  if (sameAgents(agents, presence_.agents)) return;
  // The new list is not stored when it comes too soon, so the next call finds the difference again
  // and writes it once the interval has passed. The constructor leaves lastRewrite_ unset, so the
  // first change is written at once.
  if (lastRewrite_ && now - *lastRewrite_ < kRewriteInterval) return;
  presence_.agents = std::move(agents);
  lastRewrite_ = now;
  write();
}

// Icon changes are written without waiting and do not restart the agents' interval. The write
// carries the last accepted agent list, not one still held back by update.
void PetPresenceNote::setPanelIcon(const PanelIconPresence& panelIcon) {
  if (presence_.panelIcon == panelIcon) return;
  presence_.panelIcon = panelIcon;
  write();
}

void PetPresenceNote::write() {
  Json agents = Json::array();
  for (const AgentPresence& agent : presence_.agents) agents.push_back(agentJSON(agent));
  Json note = {{"frontEnd", presence_.frontEnd},
               {"typing", presence_.typingSeen},
               {"typingNote", presence_.typingNote},
               {"agents", std::move(agents)}};
  // Until an icon state is set the key is left out, which reads back as no state rather than as
  // "off".
  if (presence_.panelIcon) note["panelIcon"] = panelIconText(*presence_.panelIcon);
  Result<std::string> text = json::formatFile(note);
  // Once written, the note is removed at the end even when a later rewrite fails.
  if (text.ok() && platform::replaceFileAtomically(path_, *text).ok()) written_ = true;
}

}  // namespace tailwick::app
