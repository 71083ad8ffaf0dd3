#include "profile_values.h"

#include <vector>

#include "tailwick/look/breed_preset.h"
#include "tailwick/look/color_rgba.h"
#include "tailwick/profile/profile_options.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::app {
namespace {

using Names = std::vector<std::string_view>;

template <typename Option>
Names optionNames() {
  Names names;
  for (const OptionRow<Option>& row : allCases<Option>()) names.push_back(row.raw);
  return names;
}

template <auto& kAllCases>
Names styleNames() {
  Names names;
  for (const auto style : kAllCases) names.push_back(rawValue(style));
  return names;
}

// The fields that take one of an enumeration's raw names.
struct ChoiceField {
  std::string_view key;
  Names (*names)();
};

constexpr ChoiceField kChoiceFields[] = {
    {"nameplateMode", optionNames<NameplateMode>},
    {"earStyleOverride", styleNames<kAllEarStyles>},
    {"tailStyleOverride", styleNames<kAllTailStyles>},
    {"accessory", optionNames<DogAccessory>},
    {"overlayLevel", optionNames<OverlayLevel>},
    {"peekMode", optionNames<PeekMode>},
    {"keyboardTheme", optionNames<KeyboardTheme>},
    {"soundPack", optionNames<SoundPack>},
    {"doneSound", optionNames<DoneSoundChoice>},
    {"coatPattern.snoutMask", optionNames<SnoutMaskStyle>},
    {"coatPattern.pawSocks", optionNames<PawSocksStyle>},
    {"coatPattern.collarCharm", optionNames<CollarCharm>},
};

// The fields that take hex colour text.
constexpr std::string_view kColourFields[] = {
    "primaryCoatHex",
    "secondaryCoatHex",
    "bellyHex",
    "darkCoatHex",
    "collarHex",
    "goldTagHex",
    "coatPattern.customAccentHex",
};

template <typename Range>
Status requireOneOf(std::string_view key, std::string_view text, const Range& names) {
  std::string list;
  for (std::string_view name : names) {
    if (name == text) return success();
    list += (list.empty() ? "" : ", ") + std::string(name);
  }
  return Error{std::string(key) + " must be one of: " + list};
}

std::string numberText(const Json& number) {
  Result<std::string> text = json::formatCompact(number);
  return text.ok() ? *text : number.dump();
}

}  // namespace

Status checkProfileValue(std::string_view key, std::string_view text,
                         std::span<const std::string> breedIDs) {
  if (key == kBreedIDKey) return requireOneOf(key, text, breedIDs);
  for (const ChoiceField& field : kChoiceFields) {
    if (field.key == key) return requireOneOf(key, text, field.names());
  }
  for (std::string_view colourKey : kColourFields) {
    if (colourKey == key && !ColorRGBA::fromHex(text)) {
      return Error{std::string(key) + " must be a colour like #RRGGBB or #RRGGBBAA"};
    }
  }
  return success();
}

std::optional<std::string> adjustmentNotice(std::string_view key, const Json& typed,
                                            const Json& stored) {
  const std::string name(key);
  if (typed.is_number() && stored.is_number() && typed != stored) {
    const bool above = typed.get<double>() > stored.get<double>();
    return name + " " + numberText(typed) + " is " + (above ? "above " : "below ") +
           numberText(stored) + "; set to " + numberText(stored);
  }
  if (typed.is_string() && stored.is_string()) {
    const std::size_t kept = text::characterCount(stored.get<std::string>());
    const std::string trimmed = text::trimmed(typed.get<std::string>());
    if (!trimmed.empty() && kept < text::characterCount(trimmed)) {
      const std::string count = std::to_string(kept);
      return name + " is longer than " + count + " characters; kept the first " + count;
    }
  }
  return std::nullopt;
}

}  // namespace tailwick::app
