#include "tailwick/json/record_reader.h"

#include <gtest/gtest.h>

namespace tailwick::json {
namespace {

struct Sample {
  double weight = 0;
  std::int64_t count = 0;
  std::optional<std::string> label;
};

Result<Sample> readSample(const Json& value, const std::string& path) {
  RecordReader record(value, path);
  Sample sample{
      .weight = record.required("weight", readDouble),
      .count = record.required("count", readInteger),
      .label = record.optional("label", readString),
  };
  return record.finish(sample);
}

TEST(RecordReader, NamesTheKeyPathOfTheFirstFailure) {
  const struct {
    const char* document;
    const char* description;
  } cases[] = {
      {R"({"count":1})", "No value associated with key \"outer.weight\"."},
      {R"({"weight":null,"count":1})",
       "Expected Double value for key \"outer.weight\" but found null instead."},
      {R"({"weight":"2","count":1})",
       "Expected Double value for key \"outer.weight\" but found a string instead."},
      {R"({"weight":2,"count":1.5})",
       "Parsed JSON number <1.5> for key \"outer.count\" does not fit in Int."},
      {R"({"weight":2,"count":9223372036854775808})",
       "Parsed JSON number <9223372036854775808> for key \"outer.count\" does not fit in Int."},
      {R"({"weight":2,"count":1,"label":7})",
       "Expected String value for key \"outer.label\" but found a number instead."},
      // The first violation wins, in the order the record reads its fields.
      {R"({"label":7})", "No value associated with key \"outer.weight\"."},
      {R"([1])", "Expected Dictionary value for key \"outer\" but found an array instead."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const Result<Sample> read = readSample(Json::parse(c.document), "outer");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.description(), c.description);
  }
}

TEST(RecordReader, ReadsIntegersThatAreExactAndOptionalsThatAreNull) {
  const Result<Sample> read =
      readSample(Json::parse(R"({"weight":2,"count":120.0,"label":null,"extra":[]})"), "");
  ASSERT_TRUE(read.ok()) << read.description();
  EXPECT_EQ(read->weight, 2.0);
  EXPECT_EQ(read->count, 120);
  EXPECT_EQ(read->label, std::nullopt);
}

TEST(RecordReader, NamesArrayElementsAndMapMembers) {
  const auto readSamples = [](const Json& value, const std::string& path) {
    return readMap(value, path, [](const Json& list, const std::string& at) {
      return readArray(list, at, readSample);
    });
  };
  const auto read =
      readSamples(Json::parse(R"({"a":[{"weight":1,"count":1},{"weight":1}]})"), "states");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.description(), "No value associated with key \"states.a[1].count\".");
}

}  // namespace
}  // namespace tailwick::json
