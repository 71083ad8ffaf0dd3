#include "desktop/key_hands.h"

#include <gtest/gtest.h>

#include <string>

namespace tailwick::app {
namespace {

struct NameCase {
  std::string name;
  std::optional<Hand> hand;
};

TEST(KeyHands, SplitsTheKeyboardDownTheMiddle) {
  const NameCase cases[] = {
      {"AE01", Hand::left},  {"AE05", Hand::left},  {"AE06", Hand::right}, {"AE12", Hand::right},
      {"AD01", Hand::left},  {"AD05", Hand::left},  {"AD06", Hand::right}, {"AC01", Hand::left},
      {"AC05", Hand::left},  {"AC06", Hand::right}, {"AC11", Hand::right}, {"AB05", Hand::left},
      {"AB06", Hand::right}, {"TLDE", Hand::left},  {"TAB", Hand::left},   {"LFSH", Hand::left},
      {"LSGT", Hand::left},  {"LCTL", Hand::left},  {"RTSH", Hand::right}, {"BKSP", Hand::right},
      {"RTRN", Hand::right}, {"FK06", Hand::left},  {"FK07", Hand::right}, {"KP5", Hand::right},
      {"KPEN", Hand::right}, {"UP", Hand::right},
  };
  for (const NameCase& c : cases) EXPECT_EQ(handOfKeyName(c.name), c.hand) << c.name;
}

TEST(KeyHands, NoSideForTheSpaceBarAndForNamesOfNoPlace) {
  for (const char* name : {"SPCE", "", "AC00", "AX01", "ACx1", "AC1", "AC01 ", "FK", "I120"}) {
    EXPECT_EQ(handOfKeyName(name), std::nullopt) << name;
  }
}

TEST(KeyHands, EvdevCodesNameTheirPlace) {
  EXPECT_EQ(evdevKeyName(9), "ESC");
  EXPECT_EQ(evdevKeyName(38), "AC01");  // the A key
  EXPECT_EQ(evdevKeyName(65), "SPCE");
  EXPECT_EQ(evdevKeyName(8), "");
  EXPECT_EQ(evdevKeyName(300), "");
  EXPECT_EQ(evdevKeyName(-1), "");
  // The letters of each half of a QWERTY keyboard, by their evdev codes (Linux code + 8).
  for (int code : {24, 25, 26, 27, 28, 38, 39, 40, 41, 42, 52, 53, 54, 55, 56}) {
    EXPECT_EQ(handOfKeyName(evdevKeyName(code)), Hand::left) << code;
  }
  for (int code : {29, 30, 31, 32, 33, 43, 44, 45, 46, 57, 58}) {
    EXPECT_EQ(handOfKeyName(evdevKeyName(code)), Hand::right) << code;
  }
}

}  // namespace
}  // namespace tailwick::app
