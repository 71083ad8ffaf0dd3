// A note the running pet leaves beside its socket, "pet.json" in the Tailwick data folder, so that
// `tailwick-pet status` can tell which front end listens and whether it sees the user's typing:
//   { "frontEnd" : "desktop", "typing" : true, "typingNote" : "..." }
// Written when the pet starts and removed when it ends; read only while a pet listens, so a note
// left by a crash is never believed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tailwick/platform/result.h"

namespace tailwick::app {

struct PetPresence {
  std::string frontEnd;     // "desktop" or "terminal"
  bool typingSeen = false;  // the dog reacts to typing in every window
  std::string typingNote;   // why not, or what limits it; may be empty
  bool operator==(const PetPresence&) const = default;
};

std::filesystem::path petPresencePath();

// Nothing when there is no note or it does not read.
std::optional<PetPresence> readPetPresence(const std::filesystem::path& path);

// Writes the note when it is made and removes it when it goes.
class PetPresenceNote {
 public:
  PetPresenceNote(std::filesystem::path path, const PetPresence& presence);
  ~PetPresenceNote();
  PetPresenceNote(const PetPresenceNote&) = delete;
  PetPresenceNote& operator=(const PetPresenceNote&) = delete;

 private:
  std::filesystem::path path_;
  bool written_ = false;
};

}  // namespace tailwick::app
