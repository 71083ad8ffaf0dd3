#include "profile_command.h"

#include <algorithm>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include "breed_source.h"
#include "desktop/login_start.h"
#include "option_parser.h"
#include "profile_values.h"
#include "runtime/profile_file.h"
#include "tailwick/json/json.h"

namespace tailwick::app {
namespace {

constexpr std::string_view kCoatPrefix = "coatPattern.";

// A profile with every optional field present: its JSON tells each key's kind of value.
Json keyKinds() {
  DogProfile sample;
  sample.earStyleOverride = EarStyle::pointy;
  sample.tailStyleOverride = TailStyle::curled;
  for (std::optional<std::string>* text :
       {&sample.patternOverride, &sample.primaryCoatHex, &sample.secondaryCoatHex, &sample.bellyHex,
        &sample.darkCoatHex, &sample.collarHex, &sample.goldTagHex, &sample.pinnedMessage}) {
    text->emplace();
  }
  sample.coatPattern = CoatPatternConfig{};
  sample.coatPattern->customAccentHex = "";
  sample.windowOriginX = sample.windowOriginY = 0.0;
  return toJson(sample);
}

std::optional<bool> parseFlag(std::string_view text) {
  for (std::string_view yes : {"true", "on", "yes", "1"}) {
    if (text == yes) return true;
  }
  for (std::string_view no : {"false", "off", "no", "0"}) {
    if (text == no) return false;
  }
  return std::nullopt;
}

// The JSON value of `text` for a key whose values look like `kind`.
Result<Json> valueFor(const std::string& key, const Json& kind, const std::string& text) {
  if (kind.is_boolean()) {
    if (const auto flag = parseFlag(text)) return Json(*flag);
    return Error{key + " takes true or false, not '" + text + "'"};
  }
  if (kind.is_number_integer()) {
    Result<std::int64_t> number = parseInteger(text, key);
    if (!number.ok()) return number.error();
    return Json(*number);
  }
  if (kind.is_number()) {
    Result<double> number = parseNumber(text, key);
    if (!number.ok()) return number.error();
    return Json(*number);
  }
  return Json(text);
}

struct Assignment {
  std::string key;
  std::string text;
};

Result<Assignment> splitAssignment(std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    return Error{"expected KEY=VALUE, got '" + std::string(assignment) + "'"};
  }
  return Assignment{std::string(assignment.substr(0, equals)),
                    std::string(assignment.substr(equals + 1))};
}

// Applies one KEY=VALUE to the profile's JSON and gives the value as typed, before the
// profile's own rules see it; nothing when an optional field was made absent. Fields of the coat
// pattern are named "coatPattern.<field>"; an empty value makes an optional field absent again.
Result<std::optional<Json>> applyAssignment(Json& profile, const Json& kinds,
                                            const Assignment& assignment,
                                            std::span<const std::string> breedIDs) {
  const std::string& key = assignment.key;
  const std::string& text = assignment.text;
  const bool inCoat = key.starts_with(kCoatPrefix);
  const std::string field = inCoat ? key.substr(kCoatPrefix.size()) : key;
  const Json& fieldKinds = inCoat ? kinds["coatPattern"] : kinds;
  const Json defaults = inCoat ? toJson(CoatPatternConfig{}) : toJson(DogProfile{});
  if (!fieldKinds.contains(field)) return Error{"unknown profile key '" + key + "'"};
  const bool optional = !defaults.contains(field);

  if (inCoat && !profile.contains("coatPattern")) profile["coatPattern"] = Json::object();
  Json& object = inCoat ? profile["coatPattern"] : profile;
  if (text.empty() && optional) {
    object.erase(field);
    return std::optional<Json>();
  }
  if (fieldKinds[field].is_object()) {
    return Error{"set the coat pattern field by field: coatPattern.<field>=VALUE"};
  }
  if (Status checked = checkProfileValue(key, text, breedIDs); !checked.ok()) {
    return checked.error();
  }
  Result<Json> value = valueFor(key, fieldKinds[field], text);
  if (!value.ok()) return value.error();
  object[field] = *value;
  return std::optional<Json>(std::move(*value));
}

// The breeds document's ids, in its order; read only when breedID is being set.
Result<std::vector<std::string>> breedIDsFor(const std::vector<Assignment>& assignments,
                                             const std::optional<std::string>& specDir) {
  std::vector<std::string> ids;
  if (std::none_of(assignments.begin(), assignments.end(),
                   [](const Assignment& assignment) { return assignment.key == kBreedIDKey; })) {
    return ids;
  }
  Result<std::filesystem::path> directory = specDirectory(specDir);
  if (!directory.ok()) return Error{"cannot check breedID: " + directory.description()};
  Result<std::vector<BreedPreset>> breeds = readBreeds(*directory);
  if (!breeds.ok()) return Error{"cannot check breedID: " + breeds.description()};
  for (const BreedPreset& breed : *breeds) ids.push_back(breed.id);
  return ids;
}

// The stored value for a key as `profile set` names it; null when the field is absent.
Json storedValue(const Json& profile, const std::string& key) {
  const bool inCoat = key.starts_with(kCoatPrefix);
  const Json* object = inCoat ? json::objectMember(profile, "coatPattern") : &profile;
  const Json* value =
      object ? json::member(*object, inCoat ? key.substr(kCoatPrefix.size()) : key) : nullptr;
  return value ? *value : Json();
}

int failWithResetHint(CommandStreams& streams, std::string_view problem) {
  fail(streams, problem);
  return fail(streams, kProfileResetHint);
}

// Saves `profile`; when launchAtLogin was typed, switches the autostart entry to it first, whether
// or not the field changes, so that setting it settles an entry that disagrees. A profile at
// another place (--file) is not the one the session's pet reads and leaves the entry alone.
Status saveProfile(ProfileFile& file, const DogProfile& profile,
                   const std::vector<Assignment>& assignments) {
  const bool switchesEntry =
      file.path() == ProfileFile::defaultPath() &&
      std::any_of(assignments.begin(), assignments.end(),
                  [](const Assignment& assignment) { return assignment.key == kLaunchAtLoginKey; });
  if (!switchesEntry) return file.save(profile);
  const Result<std::filesystem::path> program = programToStart(profile.launchAtLogin);
  if (!program.ok()) return program.error();
  return switchLoginStart(profile.launchAtLogin, *program, [&] { return file.save(profile); });
}

int showProfile(const ProfileFile& file, CommandStreams& streams) {
  Result<std::string> text = json::formatFile(toJson(file.current()));
  if (!text.ok()) return fail(streams, text.description());
  streams.out << *text;
  return 0;
}

int resetProfile(const ProfileFile& file, CommandStreams& streams) {
  Result<std::optional<std::filesystem::path>> moved = resetProfileFile(file.path());
  if (!moved.ok()) return fail(streams, moved.description());
  if (*moved) {
    streams.out << "Moved " << file.path().string() << " aside to " << (*moved)->string()
                << "; the profile starts again from the defaults\n";
  } else {
    streams.out << "No profile at " << file.path().string()
                << "; the profile is the defaults already\n";
  }
  return 0;
}

int setProfile(ProfileFile& file, const std::vector<std::string>& words,
               const std::optional<std::string>& specDir, CommandStreams& streams) {
  std::vector<Assignment> assignments;
  for (const std::string& word : words) {
    Result<Assignment> assignment = splitAssignment(word);
    if (!assignment.ok()) return fail(streams, assignment.description());
    assignments.push_back(std::move(*assignment));
  }
  Result<std::vector<std::string>> breedIDs = breedIDsFor(assignments, specDir);
  if (!breedIDs.ok()) return fail(streams, breedIDs.description());

  const Json kinds = keyKinds();
  Json edited = toJson(file.current());
  // The last value typed for each key, in the order typed, so notices follow the command line.
  std::vector<std::pair<std::string, Json>> typed;
  for (const Assignment& assignment : assignments) {
    Result<std::optional<Json>> applied = applyAssignment(edited, kinds, assignment, *breedIDs);
    if (!applied.ok()) return fail(streams, applied.description());
    std::erase_if(typed, [&](const auto& entry) { return entry.first == assignment.key; });
    if (*applied) typed.emplace_back(assignment.key, std::move(**applied));
  }
  Result<DogProfile> profile = readDogProfile(edited);
  if (!profile.ok()) return fail(streams, profile.description());
  if (Status saved = saveProfile(file, *profile, assignments); !saved.ok()) {
    return fail(streams, saved.description());
  }

  const Json stored = toJson(*profile);
  for (const auto& [key, value] : typed) {
    if (const auto notice = adjustmentNotice(key, value, storedValue(stored, key))) {
      streams.err << kErrorPrefix << *notice << '\n';
    }
  }
  return showProfile(file, streams);
}

}  // namespace

int runProfile(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const std::optional<std::string> fileOption = options.value("--file");
  const std::optional<std::string> specDir = options.value("--spec-dir");
  std::vector<std::string> words = options.positionals();
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());

  ProfileFile file(fileOption ? std::filesystem::path(*fileOption) : ProfileFile::defaultPath());
  if (!words.empty() && words.front() == "reset") {
    if (words.size() > 1) return fail(streams, "unexpected argument '" + words[1] + "'");
    return resetProfile(file, streams);
  }
  if (ProfileFile::Refresh read = file.refresh(); read.problem) {
    return failWithResetHint(streams, *read.problem);
  }
  if (words.empty()) return showProfile(file, streams);
  if (words.front() != "set")
    return fail(streams, "unknown profile command '" + words.front() + "'");
  if (words.size() == 1) return fail(streams, "profile set needs at least one KEY=VALUE");
  return setProfile(file, std::vector<std::string>(words.begin() + 1, words.end()), specDir,
                    streams);
}

}  // namespace tailwick::app
