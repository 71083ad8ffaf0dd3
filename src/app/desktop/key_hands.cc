#include "key_hands.h"

#include <array>
#include <charconv>
#include <utility>

namespace tailwick::app {
namespace {

// Keys named by what they are rather than by row and column.
constexpr std::pair<std::string_view, Hand> kNamedKeys[] = {
    {"ESC", Hand::left},   {"TLDE", Hand::left},  {"TAB", Hand::left},   {"CAPS", Hand::left},
    {"LFSH", Hand::left},  {"LSGT", Hand::left},  {"LCTL", Hand::left},  {"LWIN", Hand::left},
    {"LALT", Hand::left},  {"BKSP", Hand::right}, {"BKSL", Hand::right}, {"RTRN", Hand::right},
    {"RTSH", Hand::right}, {"RCTL", Hand::right}, {"RWIN", Hand::right}, {"RALT", Hand::right},
    {"COMP", Hand::right}, {"MENU", Hand::right}, {"INS", Hand::right},  {"DELE", Hand::right},
    {"HOME", Hand::right}, {"END", Hand::right},  {"PGUP", Hand::right}, {"PGDN", Hand::right},
    {"UP", Hand::right},   {"DOWN", Hand::right}, {"LEFT", Hand::right}, {"RGHT", Hand::right},
    {"PRSC", Hand::right}, {"SCLK", Hand::right}, {"PAUS", Hand::right}, {"NMLK", Hand::right},
};

// The four rows of the main block ("AE" numbers, "AD" top letters, "AC" home row, "AB" bottom
// row) and the function keys: the first this many keys of each are the left hand's.
constexpr int kLeftKeysPerRow = 5;
constexpr int kLeftFunctionKeys = 6;

std::optional<int> numberAfter(std::string_view name, std::size_t prefixLength) {
  const std::string_view digits = name.substr(prefixLength);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  return value;
}

// The evdev key codes of a standard keyboard (Linux input-event codes), each with its XKB name.
constexpr std::pair<int, std::string_view> kEvdevNames[] = {
    {1, "ESC"},    {2, "AE01"},   {3, "AE02"},   {4, "AE03"},   {5, "AE04"},   {6, "AE05"},
    {7, "AE06"},   {8, "AE07"},   {9, "AE08"},   {10, "AE09"},  {11, "AE10"},  {12, "AE11"},
    {13, "AE12"},  {14, "BKSP"},  {15, "TAB"},   {16, "AD01"},  {17, "AD02"},  {18, "AD03"},
    {19, "AD04"},  {20, "AD05"},  {21, "AD06"},  {22, "AD07"},  {23, "AD08"},  {24, "AD09"},
    {25, "AD10"},  {26, "AD11"},  {27, "AD12"},  {28, "RTRN"},  {29, "LCTL"},  {30, "AC01"},
    {31, "AC02"},  {32, "AC03"},  {33, "AC04"},  {34, "AC05"},  {35, "AC06"},  {36, "AC07"},
    {37, "AC08"},  {38, "AC09"},  {39, "AC10"},  {40, "AC11"},  {41, "TLDE"},  {42, "LFSH"},
    {43, "BKSL"},  {44, "AB01"},  {45, "AB02"},  {46, "AB03"},  {47, "AB04"},  {48, "AB05"},
    {49, "AB06"},  {50, "AB07"},  {51, "AB08"},  {52, "AB09"},  {53, "AB10"},  {54, "RTSH"},
    {55, "KPMU"},  {56, "LALT"},  {57, "SPCE"},  {58, "CAPS"},  {59, "FK01"},  {60, "FK02"},
    {61, "FK03"},  {62, "FK04"},  {63, "FK05"},  {64, "FK06"},  {65, "FK07"},  {66, "FK08"},
    {67, "FK09"},  {68, "FK10"},  {69, "NMLK"},  {70, "SCLK"},  {71, "KP7"},   {72, "KP8"},
    {73, "KP9"},   {74, "KPSU"},  {75, "KP4"},   {76, "KP5"},   {77, "KP6"},   {78, "KPAD"},
    {79, "KP1"},   {80, "KP2"},   {81, "KP3"},   {82, "KP0"},   {83, "KPDL"},  {86, "LSGT"},
    {87, "FK11"},  {88, "FK12"},  {96, "KPEN"},  {97, "RCTL"},  {98, "KPDV"},  {99, "PRSC"},
    {100, "RALT"}, {102, "HOME"}, {103, "UP"},   {104, "PGUP"}, {105, "LEFT"}, {106, "RGHT"},
    {107, "END"},  {108, "DOWN"}, {109, "PGDN"}, {110, "INS"},  {111, "DELE"}, {119, "PAUS"},
    {125, "LWIN"}, {126, "RWIN"}, {127, "COMP"},
};
constexpr int kEvdevOffset = 8;

}  // namespace

std::optional<Hand> handOfKeyName(std::string_view name) {
  for (const auto& [key, hand] : kNamedKeys) {
    if (key == name) return hand;
  }
  if (name.size() == 4 && name[0] == 'A' &&
      (name[1] == 'E' || name[1] == 'D' || name[1] == 'C' || name[1] == 'B')) {
    const std::optional<int> column = numberAfter(name, 2);
    if (!column || *column < 1) return std::nullopt;
    return *column <= kLeftKeysPerRow ? Hand::left : Hand::right;
  }
  if (name.starts_with("FK")) {
    const std::optional<int> number = numberAfter(name, 2);
    if (!number || *number < 1) return std::nullopt;
    return *number <= kLeftFunctionKeys ? Hand::left : Hand::right;
  }
  // The keypad sits to the right of the main block.
  if (name.starts_with("KP")) return Hand::right;
  return std::nullopt;
}

std::string_view evdevKeyName(int keycode) {
  for (const auto& [code, name] : kEvdevNames) {
    if (code + kEvdevOffset == keycode) return name;
  }
  return {};
}

}  // namespace tailwick::app
