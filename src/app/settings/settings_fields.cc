/*
 * Lists the settings the window offers and works out what its controls need: the choices of a
 * drop-down and the labels with their keyboard mnemonics. One constant table drives it, and a
 * row's choice source decides where its choices come from: the breeds passed in, an option type's
 * cases, or a short list kept here. Nothing is changed at run time, so the functions depend on
 * their arguments and the table alone.
 */
#include "settings_fields.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "tailwick/profile/profile_options.h"

namespace tailwick::app {
namespace {

using enum SettingsPage;
using enum ControlKind;
using S = ChoiceSource;

// The order here is the order settingsFields() hands out. Keys must be unique, since a lookup
// stops at the first match. A `choice` row needs a source, because S::none yields an empty list.
// Other code keeps pointers to these rows while edits wait, so the table has to stay in static
// storage.
constexpr SettingsField kFields[] = {
    // The dog: who it is, its shape, coat and colours.
    {"name", "Name", dog, text},
    {"breedID", "Breed", dog, choice, S::breeds},
    {"earStyleOverride", "Ears", dog, choice, S::earStyle},
    {"tailStyleOverride", "Tail", dog, choice, S::tailStyle},
    {"patternOverride", "Pattern", dog, choice, S::pattern},
    {"coatPattern.snoutMask", "Snout", dog, choice, S::snoutMask},
    {"coatPattern.pawSocks", "Socks", dog, choice, S::pawSocks},
    {"coatPattern.spotDensity", "Spots", dog, fraction, S::none, 0.05},
    {"coatPattern.eyebrowPips", "Eyebrow pips", dog, toggle},
    {"coatPattern.earTipsTint", "Tinted ear tips", dog, toggle},
    {"coatPattern.bellyPatch", "Belly patch", dog, toggle},
    {"coatPattern.backSaddle", "Back saddle", dog, toggle},
    {"accessory", "Accessory", dog, choice, S::accessory},
    {"coatPattern.collarCharm", "Collar charm", dog, choice, S::collarCharm},
    {"primaryCoatHex", "Coat", dog, colour},
    {"secondaryCoatHex", "Second coat", dog, colour},
    {"darkCoatHex", "Dark coat", dog, colour},
    {"bellyHex", "Belly", dog, colour},
    {"collarHex", "Collar", dog, colour},
    {"goldTagHex", "Tag and charms", dog, colour},
    {"coatPattern.customAccentHex", "Marking accent", dog, colour},
    // The window the dog lives in.
    {"scale", "Size", window, whole},
    {"opacity", "Opacity", window, fraction, S::none, 0.05},
    {"nameplateMode", "Name plate", window, choice, S::nameplateMode},
    {"pinnedMessage", "Pinned message", window, text},
    {"overlayLevel", "Overlay level", window, choice, S::overlayLevel},
    {"showOnAllSpaces", "On all workspaces", window, toggle},
    {"clickThrough", "Clicks pass through", window, toggle},
    {"snapToEdges", "Snap to edges", window, toggle},
    {"peekMode", "Peek", window, choice, S::peekMode},
    {"showGroundShadow", "Ground shadow", window, toggle},
    {"showSpeechBubbles", "Speech bubbles", window, toggle},
    {"defaultFacingRight", "Faces right", window, toggle},
    // What the dog does.
    {"enableKeyboardReaction", "Reacts to typing", behaviour, toggle},
    {"showMiniKeyboard", "Mini keyboard", behaviour, toggle},
    {"keyboardTheme", "Keyboard theme", behaviour, choice, S::keyboardTheme},
    {"enableZoomies", "Zoomies", behaviour, toggle},
    {"zoomiesThresholdKPS", "Zoomies from (keys a second)", behaviour, fraction, S::none, 0.5},
    {"enableEyeTracking", "Follows the pointer", behaviour, toggle},
    {"enableHeadTilt", "Head tilt", behaviour, toggle},
    {"enablePetting", "Petting", behaviour, toggle},
    {"enableScrollDig", "Digs on scroll", behaviour, toggle},
    {"enableSleep", "Sleeps when idle", behaviour, toggle},
    {"sleepAfterSeconds", "Sleeps after (seconds)", behaviour, whole, S::none, 15, 3600},
    // Sound.
    {"enableSound", "Sounds", sound, toggle},
    {"soundVolume", "Volume", sound, fraction, S::none, 0.05},
    {"soundPack", "Sound pack", sound, choice, S::soundPack},
    {"playSoundOnAIDone", "Sound when an agent is done", sound, toggle},
    {"doneSound", "Done sound", sound, choice, S::doneSound},
    // Reminders and the focus timer.
    {"enableWalkiesNudge", "Walkies", wellness, toggle},
    {"walkiesIntervalMinutes", "Walkies every (minutes)", wellness, whole, S::none, 5, 240},
    {"stretchReminderEnabled", "Stretch", wellness, toggle},
    {"stretchIntervalMinutes", "Stretch every (minutes)", wellness, whole, S::none, 5, 240},
    {"waterReminderEnabled", "Water", wellness, toggle},
    {"waterIntervalMinutes", "Water every (minutes)", wellness, whole, S::none, 5, 240},
    {"focusMinutes", "Focus (minutes)", wellness, whole, S::none, 1, 180},
    {"breakMinutes", "Break (minutes)", wellness, whole, S::none, 1, 60},
    {"equipFocusGlasses", "Glasses while focusing", wellness, toggle},
    {"showOutsideRemindersButton", "Reminders button", wellness, toggle},
    {"showMenuBarTimer", "Focus timer in the panel", wellness, toggle},
    // The AI tools.
    {"enableAutoDetectAI", "Notice new AI tools", agents, toggle},
    {"launchAtLogin", "Start at login", agents, toggle},
};

// A choice written out by hand, for fields whose values do not come from an option type: `value`
// goes into the choice's value, `label` is what the user reads. Both are views, so they must refer
// to text that lasts, as literals do.
struct Named {
  std::string_view value;
  std::string_view label;
};
constexpr Named kEarStyles[] = {{"pointy", "Pointy"}, {"radar", "Radar"}, {"floppy", "Floppy"}};
constexpr Named kTailStyles[] = {{"curled", "Curled"}, {"bob", "Bob"}, {"sweeping", "Sweeping"}};
// The coat patterns the renderer draws; any other name draws a plain muzzle.
constexpr Named kPatterns[] = {
    {coat::kShibaMask, "Shiba mask"}, {coat::kCorgiBib, "Corgi bib"},
    {coat::kHuskyMask, "Husky mask"}, {coat::kSpotted, "Spotted"},
    {coat::kTuxedo, "Tuxedo"},        {"plain", "Plain"},
};
constexpr std::string_view kBreedsOwn = "Breed's own";

// `Option` has to be named by the caller, as no argument reveals it. The list follows the order of
// allCases(), with the raw name as the value and the display name as the label.
template <typename Option>
void addOptions(std::vector<Choice>& list) {
  for (const OptionRow<Option>& row : allCases<Option>()) {
    list.push_back({std::string(row.raw), std::string(row.displayName)});
  }
}

// The entry for the breed's own look comes first, then the names in table order, so the three ear
// styles make a list of four.
void addNamed(std::vector<Choice>& list, std::span<const Named> names) {
  list.push_back({"", std::string(kBreedsOwn)});
  for (const Named& name : names)
    list.push_back({std::string(name.value), std::string(name.label)});
}

}  // namespace

// Puts an underscore before one letter of each label, no letter used twice. "Name", "Name plate",
// "Snout", "Socks" become "_Name", "Name _plate", "_Snout", "S_ocks": the second finds n taken and
// uses its next word, the last has no free word start and falls back to an inner letter. A label
// with no free letter stays unmarked, and the result keeps the order and number of the labels.
std::vector<std::string> withMnemonics(const std::vector<std::string_view>& labels) {
  std::string taken;
  std::vector<std::optional<std::size_t>> marks(labels.size());
  const auto take = [&](std::size_t which, bool wordStartsOnly) {
    const std::string_view label = labels[which];
    // The loop stops once the label has its mark, which also makes the second pass skip labels
    // served by the first.
    for (std::size_t i = 0; i < label.size() && !marks[which]; ++i) {
      // The character functions are undefined for negative values, which a plain char can hold for
      // bytes outside ASCII.
      const auto c = static_cast<unsigned char>(label[i]);
      const bool wordStart = i == 0 || label[i - 1] == ' ';
      // Compared in lower case, so that "S" and "s" count as the same key; the label keeps its own
      // case.
      const char letter = static_cast<char>(std::tolower(c));
      if (!std::isalpha(c) || (wordStartsOnly && !wordStart) ||
          taken.find(letter) != std::string::npos) {
        continue;
      }
      taken += letter;
      marks[which] = i;
    }
  };
  // Word starts are handed out to every label before any inner letter. With "Snout", "Socks",
  // "Opacity", a single pass would let "Socks" take the o; with two, "Opacity" gets it and "Socks"
  // becomes "So_cks".
  for (std::size_t i = 0; i < labels.size(); ++i) take(i, true);
  for (std::size_t i = 0; i < labels.size(); ++i) take(i, false);
  std::vector<std::string> marked;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string_view label = labels[i];
    marked.push_back(marks[i] ? std::string(label.substr(0, *marks[i])) + "_" +
                                    std::string(label.substr(*marks[i]))
                              : std::string(label));
  }
  return marked;
}

std::span<const SettingsField> settingsFields() { return kFields; }

// Matches the whole key exactly, including a prefix such as "coatPattern.". The pointer leads into
// the table and stays valid for the program's life; an unknown key gives null, which callers have
// to expect.
const SettingsField* findSettingsField(std::string_view key) {
  const auto found = std::find_if(std::begin(kFields), std::end(kFields),
                                  [&](const SettingsField& field) { return field.key == key; });
  return found == std::end(kFields) ? nullptr : found;
}

std::vector<Choice> choicesFor(const SettingsField& field, std::span<const BreedPreset> breeds,
                               std::string_view current) {
  std::vector<Choice> list;
  switch (field.choices) {
    case S::none:
      // Returns at once rather than breaking, so that the step after the switch does not add
      // `current` to a field without choices.
      return list;
    case S::breeds:
      for (const BreedPreset& breed : breeds) list.push_back({breed.id, breed.name});
      break;
    case S::nameplateMode:
      addOptions<NameplateMode>(list);
      break;
    case S::accessory:
      addOptions<DogAccessory>(list);
      break;
    case S::overlayLevel:
      addOptions<OverlayLevel>(list);
      break;
    case S::peekMode:
      addOptions<PeekMode>(list);
      break;
    case S::keyboardTheme:
      addOptions<KeyboardTheme>(list);
      break;
    case S::soundPack:
      addOptions<SoundPack>(list);
      break;
    case S::doneSound:
      addOptions<DoneSoundChoice>(list);
      break;
    case S::collarCharm:
      addOptions<CollarCharm>(list);
      break;
    case S::snoutMask:
      addOptions<SnoutMaskStyle>(list);
      break;
    case S::pawSocks:
      addOptions<PawSocksStyle>(list);
      break;
    case S::earStyle:
      addNamed(list, kEarStyles);
      break;
    case S::tailStyle:
      addNamed(list, kTailStyles);
      break;
    case S::pattern:
      addNamed(list, kPatterns);
      break;
  }
  // A stored value that no entry offers is added at the end with itself as its label, so the
  // control can show what the profile holds. Ears set to "button" give five entries: the breed's
  // own, the three styles, and "button". This also covers a breed missing from `breeds`.
  if (std::none_of(list.begin(), list.end(),
                   [&](const Choice& entry) { return entry.value == current; })) {
    list.push_back({std::string(current), std::string(current)});
  }
  return list;
}

}  // namespace tailwick::app
