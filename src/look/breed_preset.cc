#include "tailwick/look/breed_preset.h"

#include "tailwick/json/record_reader.h"
#include "tailwick/text/raw_values.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

struct EarStyleRow {
  EarStyle value;
  std::string_view raw;
};
constexpr EarStyleRow kEarStyleRows[] = {
    {EarStyle::pointy, "pointy"}, {EarStyle::radar, "radar"}, {EarStyle::floppy, "floppy"}};

struct TailStyleRow {
  TailStyle value;
  std::string_view raw;
};
constexpr TailStyleRow kTailStyleRows[] = {
    {TailStyle::curled, "curled"}, {TailStyle::bob, "bob"}, {TailStyle::sweeping, "sweeping"}};

using Palette = std::map<std::string, std::string>;

Result<Palette> readPalette(const Json& value, const std::string& path) {
  return json::readMap(value, path, json::readString);
}

// Lays one map of letter -> hex text over `palette`; entries that say nothing usable are skipped.
void layOver(CharacterPalette& palette, const Palette& entries) {
  for (const auto& [key, hex] : entries) {
    if (key.empty()) continue;
    if (const auto color = ColorRGBA::fromHex(hex)) {
      palette.insert_or_assign(text::firstCharacters(key, 1), *color);
    }
  }
}

}  // namespace

std::string_view rawValue(EarStyle style) { return rowFor(kEarStyleRows, style).raw; }
std::optional<EarStyle> earStyleFromRaw(std::string_view raw) {
  return caseFromRaw(kEarStyleRows, raw);
}
Result<EarStyle> readEarStyle(const Json& value, const std::string& path) {
  return json::caseReader(kEarStyleRows, "EarStyle")(value, path);
}

std::string_view rawValue(TailStyle style) { return rowFor(kTailStyleRows, style).raw; }
std::optional<TailStyle> tailStyleFromRaw(std::string_view raw) {
  return caseFromRaw(kTailStyleRows, raw);
}
Result<TailStyle> readTailStyle(const Json& value, const std::string& path) {
  return json::caseReader(kTailStyleRows, "TailStyle")(value, path);
}

CharacterPalette BreedPreset::resolvedPalette(const Palette& overrides) const {
  CharacterPalette resolved;
  layOver(resolved, palette);
  layOver(resolved, overrides);
  return resolved;
}

Result<BreedPreset> readBreedPreset(const Json& value, const std::string& path) {
  json::RecordReader record(value, path);
  BreedPreset breed{
      .id = record.required("id", json::readString),
      .name = record.required("name", json::readString),
      .tagline = record.required("tagline", json::readString),
      .earStyle = record.required("earStyle", readEarStyle),
      .tailStyle = record.required("tailStyle", readTailStyle),
      .pattern = record.required("pattern", json::readString),
      .palette = record.required("palette", readPalette),
  };
  return record.finish(std::move(breed));
}

Result<BreedsCatalog> readBreedsCatalog(const Json& document) {
  json::RecordReader record(document, "");
  BreedsCatalog catalog{
      .version = record.required("version", json::readInteger),
      .breeds = record.required("breeds",
                                [](const Json& breeds, const std::string& path) {
                                  return json::readArray(breeds, path, readBreedPreset);
                                }),
  };
  return record.finish(std::move(catalog));
}

Result<BreedsCatalog> decodeBreedsCatalog(std::string_view bytes) {
  Result<Json> document = json::parse(bytes);
  if (!document.ok()) return document.error();
  return readBreedsCatalog(*document);
}

Json toJson(const BreedPreset& breed) {
  return {{"id", breed.id},
          {"name", breed.name},
          {"tagline", breed.tagline},
          {"earStyle", rawValue(breed.earStyle)},
          {"tailStyle", rawValue(breed.tailStyle)},
          {"pattern", breed.pattern},
          {"palette", breed.palette}};
}

Json toJson(const BreedsCatalog& catalog) {
  Json breeds = Json::array();
  for (const BreedPreset& breed : catalog.breeds) breeds.push_back(toJson(breed));
  return {{"version", catalog.version}, {"breeds", std::move(breeds)}};
}

}  // namespace tailwick
