#include "pet_presence.h"

#include <cstdio>

#include "tailwick/json/json.h"
#include "tailwick/json/record_reader.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"

namespace tailwick::app {

std::filesystem::path petPresencePath() { return platform::tailwickDataDirectory() / "pet.json"; }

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
  return *read;
}

PetPresenceNote::PetPresenceNote(std::filesystem::path path, const PetPresence& presence)
    : path_(std::move(path)) {
  const Json note = {{"frontEnd", presence.frontEnd},
                     {"typing", presence.typingSeen},
                     {"typingNote", presence.typingNote}};
  Result<std::string> text = json::formatFile(note);
  written_ = text.ok() && platform::replaceFileAtomically(path_, *text).ok();
}

PetPresenceNote::~PetPresenceNote() {
  if (written_) std::remove(path_.c_str());
}

}  // namespace tailwick::app
