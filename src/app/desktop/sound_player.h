// The pet's sounds on the desktop: each cue played as an event sound of the freedesktop.org sound
// theme through libcanberra, at the profile's volume, with the sound pack and done sound choosing
// which event. The connection to the sound system is made at the first sound. Where there is no
// sound server or no sound theme, nothing is heard and nothing is reported: a pet is never the
// worse for a silent machine.
//
// On the GTK thread.
#pragma once

#include <string_view>

#include "tailwick/pet/sound_cue.h"
#include "tailwick/profile/dog_profile.h"

typedef struct ca_context ca_context;

namespace tailwick::app {

// The sound-theme event that plays `cue` for `profile`.
std::string_view soundEventId(SoundCue cue, const DogProfile& profile);

class SoundPlayer {
 public:
  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void play(SoundCue cue, const DogProfile& profile);

 private:
  ca_context* context_ = nullptr;  // GTK's, per screen; never ours to free
  bool unavailable_ = false;
};

}  // namespace tailwick::app
