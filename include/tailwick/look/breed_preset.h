// Breeds: how a dog of one breed looks, and the breeds document ("breeds.json") that lists them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tailwick/json/json.h"
#include "tailwick/look/palette.h"
#include "tailwick/platform/result.h"

namespace tailwick {

enum class EarStyle { pointy, radar, floppy };
inline constexpr EarStyle kAllEarStyles[] = {EarStyle::pointy, EarStyle::radar, EarStyle::floppy};
std::string_view rawValue(EarStyle style);
std::optional<EarStyle> earStyleFromRaw(std::string_view raw);
Result<EarStyle> readEarStyle(const Json& value, const std::string& path);

enum class TailStyle { curled, bob, sweeping };
inline constexpr TailStyle kAllTailStyles[] = {TailStyle::curled, TailStyle::bob,
                                               TailStyle::sweeping};
std::string_view rawValue(TailStyle style);
std::optional<TailStyle> tailStyleFromRaw(std::string_view raw);
Result<TailStyle> readTailStyle(const Json& value, const std::string& path);

// The coat patterns the vector renderer draws; any other pattern name draws a plain muzzle.
namespace coat {
inline constexpr std::string_view kShibaMask = "shiba_mask";
inline constexpr std::string_view kCorgiBib = "corgi_bib";
inline constexpr std::string_view kHuskyMask = "husky_mask";
inline constexpr std::string_view kSpotted = "spotted";
inline constexpr std::string_view kTuxedo = "tuxedo";
}  // namespace coat

struct BreedPreset {
  std::string id;  // stable; the profile's breedID refers to it
  std::string name;
  std::string tagline;
  EarStyle earStyle = EarStyle::pointy;
  TailStyle tailStyle = TailStyle::curled;
  std::string pattern;
  // Palette letter -> hex colour text.
  std::map<std::string, std::string> palette;

  // The breed's palette with `overrides` laid over it. An entry with an empty key, or whose value
  // is not hex colour text, is skipped; only the first character of a key counts.
  CharacterPalette resolvedPalette(const std::map<std::string, std::string>& overrides = {}) const;

  bool operator==(const BreedPreset&) const = default;
};

struct BreedsCatalog {
  std::int64_t version = 0;
  std::vector<BreedPreset> breeds;

  bool operator==(const BreedsCatalog&) const = default;
};

// All seven members of a preset and both of the catalog are required.
Result<BreedPreset> readBreedPreset(const Json& value, const std::string& path);
Result<BreedsCatalog> readBreedsCatalog(const Json& document);
Result<BreedsCatalog> decodeBreedsCatalog(std::string_view bytes);
Json toJson(const BreedPreset& breed);
Json toJson(const BreedsCatalog& catalog);

}  // namespace tailwick
