// tailwick-pet trace, run in-process: golden traces of whole scenes compared byte for byte, and
// the handling of lines and options it cannot use. The traces are rewritten only on purpose, with
// tests/pet/fixtures/traces/regenerate.sh.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "commands/command.h"
#include "tailwick/json/json.h"

namespace tailwick::app {
namespace {

const std::string kFixtures = TAILWICK_PET_FIXTURES;
const std::string kSpecDir = kFixtures + "/spec";
// The seed regenerate.sh passes.
const std::string kTraceSeed = "1";

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

struct TraceRun {
  int status;
  std::string out;
  std::string err;
};

TraceRun runTrace(const std::string& input, Arguments arguments) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  CommandStreams streams{in, out, err};
  arguments.insert(arguments.begin(), "trace");
  const int status = dispatch(arguments, streams);
  return {status, out.str(), err.str()};
}

TraceRun runScene(const std::string& input, Arguments extra = {}) {
  Arguments arguments = {"--seed", kTraceSeed, "--spec-dir", kSpecDir};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return runTrace(input, arguments);
}

TEST(TraceCommand, GoldenScenesRepeatByteForByte) {
  for (const char* scene : {"typing_zoomies", "petting", "drag_and_drop", "agent_session",
                            "falling_asleep", "fetch_run"}) {
    SCOPED_TRACE(scene);
    const std::string base = kFixtures + "/traces/" + scene;
    const TraceRun run = runScene(readFile(base + ".jsonl"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, readFile(base + ".expected.jsonl"));
  }
}

TEST(TraceCommand, WithoutZoomiesFastTypingOnlyBounces) {
  const std::string input = readFile(kFixtures + "/traces/typing_zoomies.jsonl");
  const std::string zoomies = "\"currentState\":\"zoomies\"";
  const TraceRun withZoomies = runScene(input);
  const TraceRun without = runScene(input, {"--no-zoomies"});
  EXPECT_NE(withZoomies.out.find(zoomies), std::string::npos);
  EXPECT_EQ(without.out.find(zoomies), std::string::npos);
  EXPECT_NE(without.out.find("\"currentState\":\"typing_bounce\""), std::string::npos);
  EXPECT_EQ(without.status, 0);
}

TEST(TraceCommand, ReportsLinesItCannotRunAndGoesOn) {
  const std::string notJson = "{\"op\":\"tick\",\"dt\":NaN}";
  const std::string parseError = json::parseObject(notJson).description();
  const struct {
    std::string line;
    std::string error;
  } cases[] = {
      {notJson, parseError},
      {"[1,2]", "The given data was not a JSON object."},
      {R"({"dt":1})", R"(No value associated with key "op".)"},
      {R"({"op":"fly"})", "unknown op 'fly'"},
      {R"({"op":"tick"})", R"(No value associated with key "dt".)"},
      {R"({"op":"tick","dt":"fast"})",
       R"(Expected Double value for key "dt" but found a string instead.)"},
      {R"({"op":"tick","dt":0.1,"speed":2})", "unknown argument 'speed' for tick"},
      {R"({"op":"pose","value":true})", "unknown argument 'value' for pose"},
      {R"({"op":"setFocusActive","value":1})",
       R"(Expected Bool value for key "value" but found a number instead.)"},
      {R"({"op":"applyIPC","message":{"type":"agent_state"}})", "agent_state missing state"},
      {R"({"op":"applyIPC","message":"fetch"})", "The given data was not a JSON object."},
      {R"({"op":"applySettings","profile":{"accessory":"Crown"}})",
       R"(Cannot initialize DogAccessory from invalid String value Crown for key "accessory".)"},
  };
  std::string input = "{\"op\":\"pose\"}\n\n";
  std::string expectedErrors;
  std::size_t number = 3;
  for (const auto& c : cases) {
    input += c.line + "\n";
    expectedErrors += "trace: line " + std::to_string(number++) + ": " + c.error + "\n";
  }
  input += "{\"op\":\"tick\",\"dt\":0.5}\n";

  const TraceRun run = runScene(input);
  EXPECT_EQ(run.err, expectedErrors);
  EXPECT_EQ(run.status, 1);
  // The first and the last line still write their poses, and nothing in between ran.
  std::istringstream lines(run.out);
  std::string first;
  std::string last;
  std::string extra;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, last));
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_NE(first.find("\"time\":0,"), std::string::npos);
  EXPECT_NE(last.find("\"time\":0.5,"), std::string::npos);
  EXPECT_NE(last.find("\"currentState\":\"idle\""), std::string::npos);
}

TEST(TraceCommand, OptionsItCannotUseFailBeforeReading) {
  const struct {
    Arguments arguments;
    std::string error;
  } cases[] = {
      {{"--seed", "x", "--spec-dir", kSpecDir},
       "tailwick-pet: --seed must be a whole number: 'x'\n"},
      {{"--fast"}, "tailwick-pet: unknown option '--fast'\n"},
      {{"--spec-dir", kFixtures + "/missing"},
       "tailwick-pet: Cannot read " + kFixtures +
           "/missing/breeds.json: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const TraceRun run = runTrace("{\"op\":\"pose\"}\n", c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.error);
  }
}

TEST(TraceCommand, ShowsInTheUsageText) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CommandStreams streams{in, out, err};
  EXPECT_EQ(dispatch({"help"}, streams), 0);
  EXPECT_NE(out.str().find("  tailwick-pet trace [--seed N] [--spec-dir DIR] [--no-zoomies]\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tailwick::app
