#include "tailwick/update/version_comparator.h"

#include <gtest/gtest.h>

namespace tailwick {
namespace {

TEST(VersionComparatorParse, ReadsTheLeadingNumberOfEachPiece) {
  const struct {
    const char* name;
    std::string version;
    std::vector<std::int64_t> numbers;
  } cases[] = {
      {"plain", "1.10.0", {1, 10, 0}},
      {"a capital V and spaces", "  V2.0.3\n", {2, 0, 3}},
      {"a pre-release tail", "2.0.3-beta.1", {2, 0, 3, 1}},
      {"empty pieces dropped", "1..2.", {1, 2}},
      {"a piece without digits", "1.rc1.2", {1, 0, 2}},
      {"a word", "beta", {0}},
      {"the empty text", "", {}},
      {"a lone v", "v", {}},
      {"only one v dropped", "vv1.2", {0, 2}},
      {"too large for 64 bits", "99999999999999999999.1", {0, 1}},
      {"the largest that fits", "9223372036854775807", {9223372036854775807}},
      {"digits of another script", "\u0661.2", {0, 2}},
      {"ASCII digits running into another script's", "1\u0663.4", {0, 4}},
      {"a fraction sign is a number too", "1\u00BD.3", {0, 3}},
      {"a digit with a combining mark", "1\u0301.5", {0, 5}},
      {"leading zeros", "01.002", {1, 2}},
      {"a sign is not a digit", "+1.-2", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VersionComparator::parse(c.version), c.numbers);
  }
}

TEST(VersionComparatorIsNewer, ComparesPositionByPositionWithMissingOnesAsZero) {
  const struct {
    const char* version;
    const char* other;
    bool newer;
  } cases[] = {
      {"v1.10.0", "1.9.9", true}, {"1.9.9", "v1.10.0", false},
      {"1.2", "1.2.0", false},    {"1.2.0", "1.2", false},
      {"1.2.1", "1.2", true},     {"1.2", "1.2.1", false},
      {"x", "", false},           {"", "x", false},
      {"0.0.1", "", true},        {"2.0.3-beta.1", "2.0.3", true},
      {"2", "10", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " than " + c.other);
    EXPECT_EQ(VersionComparator::isNewer(c.version, c.other), c.newer);
  }
}

}  // namespace
}  // namespace tailwick
