#include "profile_command.h"

#include <ostream>

#include "option_parser.h"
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

// Applies one KEY=VALUE to the profile's JSON. Fields of the coat pattern are named
// "coatPattern.<field>"; an empty value makes an optional field absent again.
Status applyAssignment(Json& profile, const Json& kinds, std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    return Error{"expected KEY=VALUE, got '" + std::string(assignment) + "'"};
  }
  const std::string key(assignment.substr(0, equals));
  const std::string text(assignment.substr(equals + 1));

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
    return success();
  }
  if (fieldKinds[field].is_object()) {
    return Error{"set the coat pattern field by field: coatPattern.<field>=VALUE"};
  }
  Result<Json> value = valueFor(key, fieldKinds[field], text);
  if (!value.ok()) return value.error();
  object[field] = std::move(*value);
  return success();
}

int showProfile(const ProfileFile& file, CommandStreams& streams) {
  Result<std::string> text = json::formatFile(toJson(file.current()));
  if (!text.ok()) return fail(streams, text.description());
  streams.out << *text;
  return 0;
}

}  // namespace

int runProfile(const Arguments& arguments, CommandStreams& streams) {
  OptionParser options(arguments);
  const std::optional<std::string> fileOption = options.value("--file");
  std::vector<std::string> words = options.positionals();
  if (Status done = options.finish(); !done.ok()) return fail(streams, done.description());

  ProfileFile file(fileOption ? std::filesystem::path(*fileOption) : ProfileFile::defaultPath());
  if (ProfileFile::Refresh read = file.refresh(); read.problem) {
    return fail(streams, *read.problem);
  }
  if (words.empty()) return showProfile(file, streams);
  if (words.front() != "set")
    return fail(streams, "unknown profile command '" + words.front() + "'");
  if (words.size() == 1) return fail(streams, "profile set needs at least one KEY=VALUE");

  const Json kinds = keyKinds();
  Json edited = toJson(file.current());
  for (std::size_t index = 1; index < words.size(); ++index) {
    if (Status applied = applyAssignment(edited, kinds, words[index]); !applied.ok()) {
      return fail(streams, applied.description());
    }
  }
  Result<DogProfile> profile = readDogProfile(edited);
  if (!profile.ok()) return fail(streams, profile.description());
  if (Status saved = file.save(*profile); !saved.ok()) return fail(streams, saved.description());
  return showProfile(file, streams);
}

}  // namespace tailwick::app
