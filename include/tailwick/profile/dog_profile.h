// The user's pet: name, breed and look, window and behaviour switches, sounds and wellness timers.
// A plain value with a tolerant JSON form: any key may be missing or null and then takes its
// default, so profiles written by older versions keep working; a value of the wrong JSON type or
// an unknown option text fails the whole decode (the caller keeps its previous profile).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/look/breed_preset.h"
#include "tailwick/platform/result.h"
#include "tailwick/profile/profile_options.h"

namespace tailwick {

struct LoadedSpecs;

// Coat markings, collar charm and accent colour. Decoding clamps spotDensity to 0...1.
struct CoatPatternConfig {
  bool eyebrowPips = true;
  bool earTipsTint = false;
  SnoutMaskStyle snoutMask = SnoutMaskStyle::breedDefault;
  bool bellyPatch = true;
  PawSocksStyle pawSocks = PawSocksStyle::none;
  double spotDensity = 0;
  bool backSaddle = false;
  CollarCharm collarCharm = CollarCharm::tag;
  std::optional<std::string> customAccentHex;  // hex colour text, not validated here

  // A copy with spotDensity clamped to 0...1 (NaN gives 0).
  CoatPatternConfig normalized() const;

  bool operator==(const CoatPatternConfig&) const = default;
};

Result<CoatPatternConfig> readCoatPatternConfig(const Json& value, const std::string& path);
Json toJson(const CoatPatternConfig& coat);

struct DogProfile {
  std::string name = "Tailwick";
  NameplateMode nameplateMode = NameplateMode::always;
  std::string breedID = "shiba";
  std::optional<EarStyle> earStyleOverride;
  std::optional<TailStyle> tailStyleOverride;
  std::optional<std::string> patternOverride;
  std::optional<CoatPatternConfig> coatPattern;
  DogAccessory accessory = DogAccessory::none;
  // Colour overrides as hex text, for palette letters P, S, B, D, C and G.
  std::optional<std::string> primaryCoatHex;
  std::optional<std::string> secondaryCoatHex;
  std::optional<std::string> bellyHex;
  std::optional<std::string> darkCoatHex;
  std::optional<std::string> collarHex;
  std::optional<std::string> goldTagHex;
  std::int64_t scale = 4;  // 2...6
  double opacity = 1.0;    // 0.4...1.0
  OverlayLevel overlayLevel = OverlayLevel::floating;
  bool showOnAllSpaces = true;
  bool clickThrough = false;
  bool snapToEdges = true;
  bool defaultFacingRight = true;
  bool showGroundShadow = true;
  bool showSpeechBubbles = true;
  std::optional<std::string> pinnedMessage;  // trimmed, at most 48 characters, never empty
  bool showOutsideRemindersButton = true;
  PeekMode peekMode = PeekMode::off;
  bool enableKeyboardReaction = true;
  bool showMiniKeyboard = true;
  KeyboardTheme keyboardTheme = KeyboardTheme::cream;
  bool enableZoomies = true;
  double zoomiesThresholdKPS = 5.5;  // 3...9
  bool enableEyeTracking = true;
  bool enableHeadTilt = true;
  bool enablePetting = true;
  bool enableScrollDig = true;
  bool enableSleep = true;
  std::int64_t sleepAfterSeconds = 90;  // at least 15
  bool enableSound = true;
  double soundVolume = 0.55;  // 0.05...1.0
  SoundPack soundPack = SoundPack::bark;
  bool playSoundOnAIDone = true;
  DoneSoundChoice doneSound = DoneSoundChoice::woof;
  bool enableWalkiesNudge = true;
  std::int64_t walkiesIntervalMinutes = 45;  // at least 5
  // Missing in a stored profile, these four take the walkies settings above.
  bool stretchReminderEnabled = true;
  std::int64_t stretchIntervalMinutes = 45;  // at least 5
  bool waterReminderEnabled = true;
  std::int64_t waterIntervalMinutes = 45;  // at least 5
  std::int64_t focusMinutes = 25;          // at least 1
  std::int64_t breakMinutes = 5;           // at least 1
  bool equipFocusGlasses = true;
  bool showMenuBarTimer = true;
  bool enableAutoDetectAI = true;
  bool launchAtLogin = false;
  std::optional<double> windowOriginX;  // last window position, not clamped
  std::optional<double> windowOriginY;

  // A copy with every range rule applied: the name trimmed (empty gives "Tailwick") and cut to 20
  // characters, the pinned message trimmed (empty gives none) and cut to 48, numbers clamped.
  // Decoding always applies it; a profile assembled field by field should be passed through it.
  DogProfile normalized() const;

  // Palette letter -> hex text for each colour override that is set.
  std::map<std::string, std::string> paletteOverrides() const;

  // A copy with breed, style overrides, coat pattern, accessory, colours, scale, facing and
  // keyboard theme back at their defaults; everything else (name, opacity, ...) kept.
  DogProfile resettingAppearance() const;

  // The breed to draw: the loaded preset for breedID (with the loader's fallback), its ear style,
  // tail style and pattern replaced by the overrides that are set.
  BreedPreset resolvedBreed(const LoadedSpecs& specs) const;

  // The on-screen size in points for a scale: 88, 108, 128, 152 or 176.
  static std::int64_t displaySize(std::int64_t scale);
  std::int64_t displayPoints() const { return displaySize(scale); }

  bool operator==(const DogProfile&) const = default;
};

// Never throws; fails only for a value of the wrong JSON type or an unknown option text.
Result<DogProfile> readDogProfile(const Json& value);
Result<DogProfile> decodeDogProfile(std::string_view bytes);
// One key per field; absent optionals are left out.
Json toJson(const DogProfile& profile);

}  // namespace tailwick
