// What the settings window shows: every profile field a user edits, on its page, under its
// label, with the kind of control that edits it. The table is the window's single source: pages
// are laid out from it in its order, and the editor reads and writes profile values through it.
//
// Fields of the coat pattern are named "coatPattern.<field>", as `tailwick-pet profile set` takes
// them. The window position (windowOriginX, windowOriginY) is not shown: the pet keeps where the
// dog was left on its own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tailwick/look/breed_preset.h"

namespace tailwick::app {

enum class SettingsPage { dog, window, behaviour, sound, wellness, agents };

struct SettingsPageRow {
  SettingsPage page;
  std::string_view title;
};
inline constexpr SettingsPageRow kSettingsPages[] = {
    {SettingsPage::dog, "Dog"},
    {SettingsPage::window, "Window"},
    {SettingsPage::behaviour, "Behaviour"},
    {SettingsPage::sound, "Sound"},
    {SettingsPage::wellness, "Wellness"},
    {SettingsPage::agents, "Agents"},
};

enum class ControlKind {
  text,      // a line of text; empty makes an optional field absent
  toggle,    // on or off
  choice,    // one of choicesFor(); "" is the breed's own for an optional field
  whole,     // a whole number within controlRange()
  fraction,  // a number within controlRange(), in steps of the field's step
  colour,    // hex colour text; "" is the breed's colour (or no accent)
};

// Where a choice field's list comes from.
enum class ChoiceSource {
  none,
  breeds,  // the breeds document, by name
  nameplateMode,
  accessory,
  overlayLevel,
  peekMode,
  keyboardTheme,
  soundPack,
  doneSound,
  collarCharm,
  snoutMask,
  pawSocks,
  earStyle,   // with "Breed's own" first
  tailStyle,  // with "Breed's own" first
  pattern,    // with "Breed's own" first
};

struct SettingsField {
  std::string_view key;
  std::string_view label;
  SettingsPage page;
  ControlKind kind;
  ChoiceSource choices = ChoiceSource::none;
  // For whole and fraction fields: the step of the control, and the control's upper end for a
  // field the profile only gives a minimum (0: the profile's own maximum).
  double step = 1;
  double controlMaximum = 0;
};

// Every field, page by page, in the order the pages show them.
std::span<const SettingsField> settingsFields();
// The field with `key`, or nullptr.
const SettingsField* findSettingsField(std::string_view key);

struct Choice {
  std::string value;  // the raw text stored; "" for the breed's own
  std::string label;
};
// The entries of a choice field's list, in order. `breeds` feeds the breed list; `current` (the
// profile's present value) is added at the end as itself when the list lacks it, so a value set
// elsewhere is shown and kept rather than lost.
std::vector<Choice> choicesFor(const SettingsField& field, std::span<const BreedPreset> breeds,
                               std::string_view current);

// A page's labels with an underscore before a letter no other label of the page has, so Alt and
// that letter reaches the field from the keyboard: the first letter of a word where one is free
// (in the page's order), else any free letter; a label left without one stays as it is.
std::vector<std::string> withMnemonics(const std::vector<std::string_view>& labels);

}  // namespace tailwick::app
