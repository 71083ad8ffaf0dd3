#include "tailwick/profile/dog_profile.h"

#include "tailwick/json/record_reader.h"
#include "tailwick/pet/spec_loader.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick {
namespace {

using json::readBool;
using json::readDouble;
using json::readInteger;
using json::readString;

constexpr std::size_t kNameCharacterLimit = 20;
constexpr std::size_t kPinnedCharacterLimit = 48;
constexpr std::string_view kDefaultName = "Tailwick";

// Raises to `low`, then lowers to `high`; NaN ends at `low`.
double clamped(double value, double low, double high) {
  if (!(value >= low)) value = low;
  if (value > high) value = high;
  return value;
}

std::int64_t clamped(std::int64_t value, std::int64_t low, std::int64_t high) {
  return value < low ? low : value > high ? high : value;
}

std::int64_t atLeast(std::int64_t value, std::int64_t low) { return value < low ? low : value; }

// The colour fields and the palette letter each one overrides.
struct ColorOverride {
  std::string_view letter;
  std::string_view key;
  std::optional<std::string> DogProfile::*field;
};

constexpr ColorOverride kColorOverrides[] = {
    {"P", "primaryCoatHex", &DogProfile::primaryCoatHex},
    {"S", "secondaryCoatHex", &DogProfile::secondaryCoatHex},
    {"B", "bellyHex", &DogProfile::bellyHex},
    {"D", "darkCoatHex", &DogProfile::darkCoatHex},
    {"C", "collarHex", &DogProfile::collarHex},
    {"G", "goldTagHex", &DogProfile::goldTagHex},
};

// The display size for each scale from 2 to 6; smaller and larger scales take the ends.
constexpr std::int64_t kDisplayPoints[] = {88, 108, 128, 152, 176};

template <typename T>
void putOptional(Json& object, std::string_view key, const std::optional<T>& value) {
  if (value) object[std::string(key)] = *value;
}

}  // namespace

CoatPatternConfig CoatPatternConfig::normalized() const {
  CoatPatternConfig coat = *this;
  coat.spotDensity = clamped(spotDensity, 0.0, 1.0);
  return coat;
}

Result<CoatPatternConfig> readCoatPatternConfig(const Json& value, const std::string& path) {
  json::RecordReader record(value, path);
  const CoatPatternConfig defaults;
  CoatPatternConfig coat{
      .eyebrowPips = record.optional("eyebrowPips", readBool, defaults.eyebrowPips),
      .earTipsTint = record.optional("earTipsTint", readBool, defaults.earTipsTint),
      .snoutMask = record.optional("snoutMask", readOption<SnoutMaskStyle>, defaults.snoutMask),
      .bellyPatch = record.optional("bellyPatch", readBool, defaults.bellyPatch),
      .pawSocks = record.optional("pawSocks", readOption<PawSocksStyle>, defaults.pawSocks),
      .spotDensity = record.optional("spotDensity", readDouble, defaults.spotDensity),
      .backSaddle = record.optional("backSaddle", readBool, defaults.backSaddle),
      .collarCharm = record.optional("collarCharm", readOption<CollarCharm>, defaults.collarCharm),
      .customAccentHex = record.optional("customAccentHex", readString),
  };
  return record.finish(coat.normalized());
}

Json toJson(const CoatPatternConfig& coat) {
  Json object = {
      {"eyebrowPips", coat.eyebrowPips},       {"earTipsTint", coat.earTipsTint},
      {"snoutMask", rawValue(coat.snoutMask)}, {"bellyPatch", coat.bellyPatch},
      {"pawSocks", rawValue(coat.pawSocks)},   {"spotDensity", coat.spotDensity},
      {"backSaddle", coat.backSaddle},         {"collarCharm", rawValue(coat.collarCharm)},
  };
  putOptional(object, "customAccentHex", coat.customAccentHex);
  return object;
}

DogProfile DogProfile::normalized() const {
  DogProfile profile = *this;
  const std::string trimmedName = text::trimmed(name);
  profile.name = trimmedName.empty() ? std::string(kDefaultName)
                                     : text::firstCharacters(trimmedName, kNameCharacterLimit);
  if (pinnedMessage) {
    std::string pinned = text::clipped(*pinnedMessage, kPinnedCharacterLimit);
    profile.pinnedMessage =
        pinned.empty() ? std::nullopt : std::optional<std::string>(std::move(pinned));
  }
  if (coatPattern) profile.coatPattern = coatPattern->normalized();
  profile.scale = clamped(scale, 2, 6);
  profile.opacity = clamped(opacity, 0.4, 1.0);
  profile.zoomiesThresholdKPS = clamped(zoomiesThresholdKPS, 3.0, 9.0);
  profile.sleepAfterSeconds = atLeast(sleepAfterSeconds, 15);
  profile.soundVolume = clamped(soundVolume, 0.05, 1.0);
  profile.walkiesIntervalMinutes = atLeast(walkiesIntervalMinutes, 5);
  profile.stretchIntervalMinutes = atLeast(stretchIntervalMinutes, 5);
  profile.waterIntervalMinutes = atLeast(waterIntervalMinutes, 5);
  profile.focusMinutes = atLeast(focusMinutes, 1);
  profile.breakMinutes = atLeast(breakMinutes, 1);
  return profile;
}

std::map<std::string, std::string> DogProfile::paletteOverrides() const {
  std::map<std::string, std::string> overrides;
  for (const ColorOverride& color : kColorOverrides) {
    if (const auto& hex = this->*color.field) overrides.emplace(color.letter, *hex);
  }
  return overrides;
}

DogProfile DogProfile::resettingAppearance() const {
  const DogProfile defaults;
  DogProfile profile = *this;
  profile.breedID = defaults.breedID;
  profile.earStyleOverride.reset();
  profile.tailStyleOverride.reset();
  profile.patternOverride.reset();
  profile.coatPattern.reset();
  profile.accessory = defaults.accessory;
  for (const ColorOverride& color : kColorOverrides) (profile.*color.field).reset();
  profile.scale = defaults.scale;
  profile.defaultFacingRight = defaults.defaultFacingRight;
  profile.keyboardTheme = defaults.keyboardTheme;
  return profile;
}

BreedPreset DogProfile::resolvedBreed(const LoadedSpecs& specs) const {
  BreedPreset breed = specs.breed(breedID);
  if (earStyleOverride) breed.earStyle = *earStyleOverride;
  if (tailStyleOverride) breed.tailStyle = *tailStyleOverride;
  if (patternOverride) breed.pattern = *patternOverride;
  return breed;
}

std::int64_t DogProfile::displaySize(std::int64_t scale) {
  return kDisplayPoints[clamped(scale, 2, 6) - 2];
}

Result<DogProfile> readDogProfile(const Json& value) {
  json::RecordReader record(value, "");
  const DogProfile defaults;
  DogProfile profile;
  const auto field = [&](std::string_view key, auto member, auto read) {
    profile.*member = record.optional(key, read, defaults.*member);
  };
  const auto optionalField = [&](std::string_view key, auto member, auto read) {
    profile.*member = record.optional(key, read);
  };

  field("name", &DogProfile::name, readString);
  field("nameplateMode", &DogProfile::nameplateMode, readOption<NameplateMode>);
  field("breedID", &DogProfile::breedID, readString);
  optionalField("earStyleOverride", &DogProfile::earStyleOverride, readEarStyle);
  optionalField("tailStyleOverride", &DogProfile::tailStyleOverride, readTailStyle);
  optionalField("patternOverride", &DogProfile::patternOverride, readString);
  optionalField("coatPattern", &DogProfile::coatPattern, readCoatPatternConfig);
  field("accessory", &DogProfile::accessory, readOption<DogAccessory>);
  for (const ColorOverride& color : kColorOverrides) {
    optionalField(color.key, color.field, readString);
  }
  field("scale", &DogProfile::scale, readInteger);
  field("opacity", &DogProfile::opacity, readDouble);
  field("overlayLevel", &DogProfile::overlayLevel, readOption<OverlayLevel>);
  field("showOnAllSpaces", &DogProfile::showOnAllSpaces, readBool);
  field("clickThrough", &DogProfile::clickThrough, readBool);
  field("snapToEdges", &DogProfile::snapToEdges, readBool);
  field("defaultFacingRight", &DogProfile::defaultFacingRight, readBool);
  field("showGroundShadow", &DogProfile::showGroundShadow, readBool);
  field("showSpeechBubbles", &DogProfile::showSpeechBubbles, readBool);
  optionalField("pinnedMessage", &DogProfile::pinnedMessage, readString);
  field("showOutsideRemindersButton", &DogProfile::showOutsideRemindersButton, readBool);
  field("peekMode", &DogProfile::peekMode, readOption<PeekMode>);
  field("enableKeyboardReaction", &DogProfile::enableKeyboardReaction, readBool);
  field("showMiniKeyboard", &DogProfile::showMiniKeyboard, readBool);
  field("keyboardTheme", &DogProfile::keyboardTheme, readOption<KeyboardTheme>);
  field("enableZoomies", &DogProfile::enableZoomies, readBool);
  field("zoomiesThresholdKPS", &DogProfile::zoomiesThresholdKPS, readDouble);
  field("enableEyeTracking", &DogProfile::enableEyeTracking, readBool);
  field("enableHeadTilt", &DogProfile::enableHeadTilt, readBool);
  field("enablePetting", &DogProfile::enablePetting, readBool);
  field("enableScrollDig", &DogProfile::enableScrollDig, readBool);
  field("enableSleep", &DogProfile::enableSleep, readBool);
  field("sleepAfterSeconds", &DogProfile::sleepAfterSeconds, readInteger);
  field("enableSound", &DogProfile::enableSound, readBool);
  field("soundVolume", &DogProfile::soundVolume, readDouble);
  field("soundPack", &DogProfile::soundPack, readOption<SoundPack>);
  field("playSoundOnAIDone", &DogProfile::playSoundOnAIDone, readBool);
  field("doneSound", &DogProfile::doneSound, readOption<DoneSoundChoice>);
  field("enableWalkiesNudge", &DogProfile::enableWalkiesNudge, readBool);
  field("walkiesIntervalMinutes", &DogProfile::walkiesIntervalMinutes, readInteger);
  // Profiles saved before the stretch and water reminders existed start them with the user's
  // walkies settings.
  profile.stretchReminderEnabled =
      record.optional("stretchReminderEnabled", readBool, profile.enableWalkiesNudge);
  profile.stretchIntervalMinutes =
      record.optional("stretchIntervalMinutes", readInteger, profile.walkiesIntervalMinutes);
  profile.waterReminderEnabled =
      record.optional("waterReminderEnabled", readBool, profile.enableWalkiesNudge);
  profile.waterIntervalMinutes =
      record.optional("waterIntervalMinutes", readInteger, profile.walkiesIntervalMinutes);
  field("focusMinutes", &DogProfile::focusMinutes, readInteger);
  field("breakMinutes", &DogProfile::breakMinutes, readInteger);
  field("equipFocusGlasses", &DogProfile::equipFocusGlasses, readBool);
  field("showMenuBarTimer", &DogProfile::showMenuBarTimer, readBool);
  field("enableAutoDetectAI", &DogProfile::enableAutoDetectAI, readBool);
  field("launchAtLogin", &DogProfile::launchAtLogin, readBool);
  optionalField("windowOriginX", &DogProfile::windowOriginX, readDouble);
  optionalField("windowOriginY", &DogProfile::windowOriginY, readDouble);

  if (!record.ok()) return record.finish(DogProfile{});
  return profile.normalized();
}

Result<DogProfile> decodeDogProfile(std::string_view bytes) {
  Result<Json> document = json::parseObject(bytes);
  if (!document.ok()) return document.error();
  return readDogProfile(*document);
}

Json toJson(const DogProfile& p) {
  Json object = {
      {"name", p.name},
      {"nameplateMode", rawValue(p.nameplateMode)},
      {"breedID", p.breedID},
      {"accessory", rawValue(p.accessory)},
      {"scale", p.scale},
      {"opacity", p.opacity},
      {"overlayLevel", rawValue(p.overlayLevel)},
      {"showOnAllSpaces", p.showOnAllSpaces},
      {"clickThrough", p.clickThrough},
      {"snapToEdges", p.snapToEdges},
      {"defaultFacingRight", p.defaultFacingRight},
      {"showGroundShadow", p.showGroundShadow},
      {"showSpeechBubbles", p.showSpeechBubbles},
      {"showOutsideRemindersButton", p.showOutsideRemindersButton},
      {"peekMode", rawValue(p.peekMode)},
      {"enableKeyboardReaction", p.enableKeyboardReaction},
      {"showMiniKeyboard", p.showMiniKeyboard},
      {"keyboardTheme", rawValue(p.keyboardTheme)},
      {"enableZoomies", p.enableZoomies},
      {"zoomiesThresholdKPS", p.zoomiesThresholdKPS},
      {"enableEyeTracking", p.enableEyeTracking},
      {"enableHeadTilt", p.enableHeadTilt},
      {"enablePetting", p.enablePetting},
      {"enableScrollDig", p.enableScrollDig},
      {"enableSleep", p.enableSleep},
      {"sleepAfterSeconds", p.sleepAfterSeconds},
      {"enableSound", p.enableSound},
      {"soundVolume", p.soundVolume},
      {"soundPack", rawValue(p.soundPack)},
      {"playSoundOnAIDone", p.playSoundOnAIDone},
      {"doneSound", rawValue(p.doneSound)},
      {"enableWalkiesNudge", p.enableWalkiesNudge},
      {"walkiesIntervalMinutes", p.walkiesIntervalMinutes},
      {"stretchReminderEnabled", p.stretchReminderEnabled},
      {"stretchIntervalMinutes", p.stretchIntervalMinutes},
      {"waterReminderEnabled", p.waterReminderEnabled},
      {"waterIntervalMinutes", p.waterIntervalMinutes},
      {"focusMinutes", p.focusMinutes},
      {"breakMinutes", p.breakMinutes},
      {"equipFocusGlasses", p.equipFocusGlasses},
      {"showMenuBarTimer", p.showMenuBarTimer},
      {"enableAutoDetectAI", p.enableAutoDetectAI},
      {"launchAtLogin", p.launchAtLogin},
  };
  if (p.earStyleOverride) object["earStyleOverride"] = rawValue(*p.earStyleOverride);
  if (p.tailStyleOverride) object["tailStyleOverride"] = rawValue(*p.tailStyleOverride);
  putOptional(object, "patternOverride", p.patternOverride);
  if (p.coatPattern) object["coatPattern"] = toJson(*p.coatPattern);
  for (const ColorOverride& color : kColorOverrides) putOptional(object, color.key, p.*color.field);
  putOptional(object, "pinnedMessage", p.pinnedMessage);
  putOptional(object, "windowOriginX", p.windowOriginX);
  putOptional(object, "windowOriginY", p.windowOriginY);
  return object;
}

}  // namespace tailwick
