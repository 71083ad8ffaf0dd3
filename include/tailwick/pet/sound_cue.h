// The sounds the behaviour engine asks for. The engine only queues them; the host drains the
// queue (PetStateMachine::consumeSoundCues) and plays them.
#pragma once

#include <optional>
#include <string_view>

namespace tailwick {

enum class SoundCue { happyArf, focusDone, alertPing, agentDone };

inline constexpr SoundCue kAllSoundCues[] = {
    SoundCue::happyArf,
    SoundCue::focusDone,
    SoundCue::alertPing,
    SoundCue::agentDone,
};

// The case name: "happyArf", "focusDone", "alertPing", "agentDone".
std::string_view caseName(SoundCue cue);
std::optional<SoundCue> soundCueFromName(std::string_view name);

}  // namespace tailwick
