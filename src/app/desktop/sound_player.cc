#include "sound_player.h"

#include <canberra-gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tailwick::app {
namespace {

// Which theme event each pack plays for the cues other than the agent's done sound.
struct PackSounds {
  SoundPack pack;
  std::string_view happyArf;
  std::string_view focusDone;
  std::string_view alertPing;
};
constexpr PackSounds kPackSounds[] = {
    {SoundPack::bark, "message-new-instant", "complete", "window-attention"},
    {SoundPack::keycaps, "audio-volume-change", "complete", "dialog-information"},
    {SoundPack::chimes, "service-login", "complete", "dialog-information"},
    {SoundPack::silent, "", "", ""},
};

constexpr std::pair<DoneSoundChoice, std::string_view> kDoneSounds[] = {
    {DoneSoundChoice::woof, "message-new-instant"},
    {DoneSoundChoice::bark, "message"},
    {DoneSoundChoice::chime, "complete"},
    {DoneSoundChoice::bell, "bell"},
    {DoneSoundChoice::none, ""},
};

}  // namespace

std::string_view soundEventId(SoundCue cue, const DogProfile& profile) {
  if (cue == SoundCue::agentDone) {
    for (const auto& [choice, id] : kDoneSounds) {
      if (choice == profile.doneSound) return id;
    }
    return {};
  }
  for (const PackSounds& pack : kPackSounds) {
    if (pack.pack != profile.soundPack) continue;
    switch (cue) {
      case SoundCue::happyArf:
        return pack.happyArf;
      case SoundCue::focusDone:
        return pack.focusDone;
      case SoundCue::alertPing:
        return pack.alertPing;
      case SoundCue::agentDone:
        break;
    }
  }
  return {};
}

void SoundPlayer::play(SoundCue cue, const DogProfile& profile) {
  const std::string id(soundEventId(cue, profile));
  if (id.empty() || unavailable_) return;
  if (!context_) {
    // The screen's context follows the desktop's sound theme and its switch for event sounds.
    context_ = ca_gtk_context_get();
    if (!context_) {
      unavailable_ = true;
      return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Tailwick", CA_PROP_APPLICATION_ID,
                            "tailwick", CA_PROP_APPLICATION_ICON_NAME, "tailwick", nullptr);
  }
  // The volume in decibels, as libcanberra takes it.
  char volume[32];
  std::snprintf(volume, sizeof volume, "%.2f",
                20 * std::log10(std::clamp(profile.soundVolume, 0.05, 1.0)));
  // A missing sound server or theme makes this fail quietly; the pet stays silent.
  ca_context_play(context_, 0, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_CANBERRA_VOLUME, volume,
                  CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
}

}  // namespace tailwick::app
