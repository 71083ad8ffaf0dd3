// The option enumerations of the dog profile. Each case has a raw text (its JSON form, matched
// exactly and case-sensitively) and a display name for settings screens; one set of generic
// functions serves every enumeration:
//   rawValue(DogAccessory::crown) == "crown"
//   displayName(DogAccessory::crown) == "Mini Crown"
//   optionFromRaw<DogAccessory>("Crown") == std::nullopt
//   allCases<DogAccessory>() lists the cases in declaration order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tailwick/json/record_reader.h"
#include "tailwick/platform/result.h"

namespace tailwick {

enum class NameplateMode { hidden, hover, always };
enum class DogAccessory { none, glasses, bandana, crown, bowtie, headphones };
enum class OverlayLevel { floating, aboveFullscreen };
// `automatic` is stored as "auto", a word C++ keeps for itself.
enum class PeekMode { off, left, right, bottom, automatic };
enum class KeyboardTheme { cream, dark, mint };
enum class SoundPack { bark, keycaps, chimes, silent };
enum class DoneSoundChoice { woof, bark, chime, bell, none };
enum class CollarCharm { tag, bone, heart, star, bell };
enum class SnoutMaskStyle { breedDefault, none, blaze, tuxedo, eyePatch };
enum class PawSocksStyle { none, front, allFour };

template <typename Option>
struct OptionRow {
  Option value;
  std::string_view raw;
  std::string_view displayName;
};

// Specialised below for every enumeration: its type name and rows in declaration order.
template <typename Option>
struct OptionTable;

template <>
struct OptionTable<NameplateMode> {
  static constexpr std::string_view typeName = "NameplateMode";
  static constexpr OptionRow<NameplateMode> rows[] = {
      {NameplateMode::hidden, "hidden", "Hidden"},
      {NameplateMode::hover, "hover", "Show on Hover"},
      {NameplateMode::always, "always", "Always Visible"}};
};

template <>
struct OptionTable<DogAccessory> {
  static constexpr std::string_view typeName = "DogAccessory";
  static constexpr OptionRow<DogAccessory> rows[] = {
      {DogAccessory::none, "none", "None"},
      {DogAccessory::glasses, "glasses", "Round Glasses"},
      {DogAccessory::bandana, "bandana", "Bandana"},
      {DogAccessory::crown, "crown", "Mini Crown"},
      {DogAccessory::bowtie, "bowtie", "Bow Tie"},
      {DogAccessory::headphones, "headphones", "Headphones"}};
};

template <>
struct OptionTable<OverlayLevel> {
  static constexpr std::string_view typeName = "OverlayLevel";
  static constexpr OptionRow<OverlayLevel> rows[] = {
      {OverlayLevel::floating, "floating", "Floating (Standard)"},
      {OverlayLevel::aboveFullscreen, "aboveFullscreen", "Above Fullscreen & Dock"}};
};

template <>
struct OptionTable<PeekMode> {
  static constexpr std::string_view typeName = "PeekMode";
  static constexpr OptionRow<PeekMode> rows[] = {
      {PeekMode::off, "off", "Off"},
      {PeekMode::left, "left", "Left Edge"},
      {PeekMode::right, "right", "Right Edge"},
      {PeekMode::bottom, "bottom", "Bottom Edge"},
      {PeekMode::automatic, "auto", "Auto-Peek Near Edge"}};
};

template <>
struct OptionTable<KeyboardTheme> {
  static constexpr std::string_view typeName = "KeyboardTheme";
  static constexpr OptionRow<KeyboardTheme> rows[] = {
      {KeyboardTheme::cream, "cream", "Cream Retro"},
      {KeyboardTheme::dark, "dark", "Dark Mechanical"},
      {KeyboardTheme::mint, "mint", "Pastel Mint"}};
};

template <>
struct OptionTable<SoundPack> {
  static constexpr std::string_view typeName = "SoundPack";
  static constexpr OptionRow<SoundPack> rows[] = {
      {SoundPack::bark, "bark", "Soft Bark"},
      {SoundPack::keycaps, "keycaps", "Mechanical Keycaps"},
      {SoundPack::chimes, "chimes", "Gentle Chimes"},
      {SoundPack::silent, "silent", "Visual Only"}};
};

template <>
struct OptionTable<DoneSoundChoice> {
  static constexpr std::string_view typeName = "DoneSoundChoice";
  static constexpr OptionRow<DoneSoundChoice> rows[] = {
      {DoneSoundChoice::woof, "woof", "Friendly Woof"},
      {DoneSoundChoice::bark, "bark", "Happy Puppy Bark"},
      {DoneSoundChoice::chime, "chime", "Bright Chime"},
      {DoneSoundChoice::bell, "bell", "Collar Bell"},
      {DoneSoundChoice::none, "none", "Silent"}};
};

template <>
struct OptionTable<CollarCharm> {
  static constexpr std::string_view typeName = "CollarCharm";
  static constexpr OptionRow<CollarCharm> rows[] = {{CollarCharm::tag, "tag", "Gold Tag"},
                                                    {CollarCharm::bone, "bone", "Mini Bone"},
                                                    {CollarCharm::heart, "heart", "Heart"},
                                                    {CollarCharm::star, "star", "Star"},
                                                    {CollarCharm::bell, "bell", "Collar Bell"}};
};

template <>
struct OptionTable<SnoutMaskStyle> {
  static constexpr std::string_view typeName = "SnoutMaskStyle";
  static constexpr OptionRow<SnoutMaskStyle> rows[] = {
      {SnoutMaskStyle::breedDefault, "breed_default", "Breed Default"},
      {SnoutMaskStyle::none, "none", "Solid Coat"},
      {SnoutMaskStyle::blaze, "blaze", "Snout Blaze"},
      {SnoutMaskStyle::tuxedo, "tuxedo", "Tuxedo Mask"},
      {SnoutMaskStyle::eyePatch, "eye_patch", "Pirate Eye Patch"}};
};

template <>
struct OptionTable<PawSocksStyle> {
  static constexpr std::string_view typeName = "PawSocksStyle";
  static constexpr OptionRow<PawSocksStyle> rows[] = {
      {PawSocksStyle::none, "none", "No Socks"},
      {PawSocksStyle::front, "front", "Front Paws"},
      {PawSocksStyle::allFour, "all_four", "All Four Paws"}};
};

template <typename Option>
constexpr const OptionRow<Option>& optionRow(Option value) {
  for (const auto& row : OptionTable<Option>::rows) {
    if (row.value == value) return row;
  }
  return OptionTable<Option>::rows[0];
}

template <typename Option>
requires requires { OptionTable<Option>::rows; }
constexpr std::string_view rawValue(Option value) { return optionRow(value).raw; }

template <typename Option>
constexpr std::string_view displayName(Option value) {
  return optionRow(value).displayName;
}

template <typename Option>
constexpr std::optional<Option> optionFromRaw(std::string_view raw) {
  for (const auto& row : OptionTable<Option>::rows) {
    if (row.raw == raw) return row.value;
  }
  return std::nullopt;
}

// The cases in declaration order.
template <typename Option>
constexpr std::span<const OptionRow<Option>> allCases() {
  return OptionTable<Option>::rows;
}

// The option's raw text as a JSON string; any other text fails with
// "Cannot initialize <Type> from invalid String value <text> for key "<path>"."
template <typename Option>
Result<Option> readOption(const Json& value, const std::string& path) {
  return json::caseReader(OptionTable<Option>::rows, OptionTable<Option>::typeName)(value, path);
}

}  // namespace tailwick
