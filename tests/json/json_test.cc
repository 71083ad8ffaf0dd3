#include "tailwick/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tailwick::json {
namespace {

TEST(JsonParse, IsStrict) {
  const char* rejected[] = {
      "{\"a\":1,}",         // trailing comma
      "{\"a\":1} // note",  // comment
      "/* c */ {}",         // comment
      "{\"a\":1} x",        // text after the value
      "",                   // nothing
      "{'a':1}",            // single quotes
      "{\"a\":NaN}",        // no such literal
  };
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    const Result<Json> parsed = parse(text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.description().find("[json.exception"), std::string::npos);
    EXPECT_NE(parsed.description().find("parse error"), std::string::npos);
  }
}

TEST(JsonParse, DescribesWhereItFailed) {
  const Result<Json> parsed = parse("{\"a\":}");
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.description().find("line 1, column 6"), std::string::npos)
      << parsed.description();
}

TEST(JsonParseObject, RefusesOtherTopLevels) {
  for (const char* text : {"[]", "3", "\"text\"", "null"}) {
    SCOPED_TRACE(text);
    const Result<Json> parsed = parseObject(text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.description(), "The given data was not a JSON object.");
  }
  EXPECT_TRUE(parseObject("{}").ok());
}

TEST(JsonAccessors, AnswerNothingForOtherTypes) {
  const Json object = Json::parse(R"({"s":"x","n":2.5,"i":-3,"o":{},"a":[],"z":null})");
  ASSERT_NE(stringMember(object, "s"), nullptr);
  EXPECT_EQ(*stringMember(object, "s"), "x");
  EXPECT_EQ(stringMember(object, "n"), nullptr);
  EXPECT_EQ(stringMember(object, "missing"), nullptr);
  EXPECT_EQ(numberMember(object, "n"), 2.5);
  EXPECT_EQ(numberMember(object, "i"), -3.0);
  EXPECT_EQ(numberMember(object, "s"), std::nullopt);
  EXPECT_NE(objectMember(object, "o"), nullptr);
  EXPECT_EQ(objectMember(object, "a"), nullptr);
  EXPECT_NE(arrayMember(object, "a"), nullptr);
  EXPECT_NE(member(object, "z"), nullptr);
  EXPECT_EQ(member(Json::array(), "s"), nullptr);
}

TEST(JsonFormatFile, SortsKeysIndentsAndEndsWithALineFeed) {
  const Json document = Json::parse(R"({"b":[1,{"y":true,"x":null}],"a":{},"c":[],"Z":"/path/é"})");
  EXPECT_EQ(*formatFile(document),
            "{\n"
            "  \"Z\" : \"/path/é\",\n"
            "  \"a\" : {},\n"
            "  \"b\" : [\n"
            "    1,\n"
            "    {\n"
            "      \"x\" : null,\n"
            "      \"y\" : true\n"
            "    }\n"
            "  ],\n"
            "  \"c\" : []\n"
            "}\n");
  EXPECT_EQ(*formatFile(Json::object()), "{}\n");
}

// Other programs' files are edited in the order-keeping form and written back in their order;
// the same text read as the system's own value still comes out sorted.
TEST(JsonInOrder, KeepsTheMembersOrderAtEveryLevelWhereTheSortedFormSortsThem) {
  const std::string_view text =
      R"({"b":[1.50,{"y":true,"x":null}],"a":{"d":10,"c":-2},"Z":"/path/é\t"})";
  const Result<OrderedJson> ordered = parseInOrder(text);
  ASSERT_TRUE(ordered.ok()) << ordered.description();
  EXPECT_EQ(*formatFile(*ordered),
            "{\n"
            "  \"b\" : [\n"
            "    1.5,\n"
            "    {\n"
            "      \"y\" : true,\n"
            "      \"x\" : null\n"
            "    }\n"
            "  ],\n"
            "  \"a\" : {\n"
            "    \"d\" : 10,\n"
            "    \"c\" : -2\n"
            "  },\n"
            "  \"Z\" : \"/path/é\\t\"\n"
            "}\n");
  EXPECT_EQ(*formatFile(*parse(text)),
            "{\n"
            "  \"Z\" : \"/path/é\\t\",\n"
            "  \"a\" : {\n"
            "    \"c\" : -2,\n"
            "    \"d\" : 10\n"
            "  },\n"
            "  \"b\" : [\n"
            "    1.5,\n"
            "    {\n"
            "      \"x\" : null,\n"
            "      \"y\" : true\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST(JsonInOrder, ParsesAsStrictlyAndKeepsTheFirstPlaceOfARepeatedKey) {
  EXPECT_FALSE(parseInOrder("{\"a\":1,}").ok());
  EXPECT_EQ(parseInOrder("{\"a\":} ").description().find("[json.exception"), std::string::npos);
  const Result<OrderedJson> repeated = parseInOrder(R"({"b":1,"a":2,"b":3})");
  ASSERT_TRUE(repeated.ok());
  EXPECT_EQ(*formatCompact(Json(*repeated)), R"({"a":2,"b":3})");
  EXPECT_EQ(*formatFile(*repeated), "{\n  \"b\" : 3,\n  \"a\" : 2\n}\n");
}

TEST(JsonInOrder, AccessorsPointIntoTheValueItself) {
  const OrderedJson object = *parseInOrder(R"({"s":"x","o":{},"a":[],"z":null})");
  EXPECT_EQ(member(object, "z"), &object["z"]);
  EXPECT_EQ(objectMember(object, "o"), &object["o"]);
  EXPECT_EQ(arrayMember(object, "a"), &object["a"]);
  ASSERT_NE(stringMember(object, "s"), nullptr);
  EXPECT_EQ(stringMember(object, "s"), object["s"].get_ptr<const std::string*>());
  EXPECT_EQ(stringMember(object, "o"), nullptr);
  EXPECT_EQ(objectMember(object, "a"), nullptr);
  EXPECT_EQ(member(object, "missing"), nullptr);
}

TEST(JsonFormat, KeepsNumberKinds) {
  const struct {
    Json value;
    const char* expected;
  } cases[] = {
      {Json(6.0), "6"},
      {Json(6), "6"},
      {Json(-0.5), "-0.5"},
      {Json(0.1), "0.1"},
      {Json(1e21), "1e+21"},
      {Json(180.25), "180.25"},
      {Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(*formatCompact(c.value), c.expected);
  }
}

TEST(JsonFormat, EscapesOnlyWhatJsonNeeds) {
  const Json text = "quote\" back\\ slash/ tab\t nl\n cr\r bell\x07 del\x7F é \U0001F436";
  EXPECT_EQ(*formatCompact(text),
            "\"quote\\\" back\\\\ slash/ tab\\t nl\\n cr\\r bell\\u0007 del\x7F é \U0001F436\"");
}

TEST(JsonFormat, RefusesValuesWithoutAJsonSpelling) {
  for (const double number :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(formatCompact(Json{{"ttl", number}}).ok());
    EXPECT_FALSE(formatFile(Json::array({number})).ok());
  }
  EXPECT_FALSE(formatCompact(Json("bad \xFF byte")).ok());
  EXPECT_FALSE(formatFile(Json{{"key \xC3", 1}}).ok());
}

TEST(JsonFormatCompact, HasNoWhiteSpaceAndReadsBack) {
  const Json document = Json::parse(R"({"type":"agent_state","nested":{"list":[1,2.5,"x"]}})");
  const std::string compact = *formatCompact(document);
  EXPECT_EQ(compact, R"({"nested":{"list":[1,2.5,"x"]},"type":"agent_state"})");
  EXPECT_EQ(*parse(compact), document);
}

}  // namespace
}  // namespace tailwick::json
