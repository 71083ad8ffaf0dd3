/*
 * Checks how the spec folder is found and how its three documents are read and validated, using
 * small documents written to temporary folders. Search tests start from roots that match nothing
 * and set the ones they are about; load tests write a complete folder, spoil or omit one document,
 * and compare the exact error text. The last test passes no roots at all and so depends on the
 * process's real environment and folders, which is why it clears TAILWICK_SPEC_DIR before
 * searching.
 */
#include "tailwick/pet/spec_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_dir.h"

namespace tailwick {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The error cases below edit this text by searching for exact pieces of it, such as the quoted
// "radar". If a piece is reworded or respaced here, find() returns npos and replace() throws, so
// change both together. The empty palette of the second breed is accepted by the loader.
constexpr char kBreeds[] = R"({"version": 1, "breeds": [
  {"id": "shiba", "name": "Shiba", "tagline": "t", "earStyle": "pointy", "tailStyle": "curled",
   "pattern": "shiba_mask", "palette": {"P": "#E89242"}},
  {"id": "corgi", "name": "Corgi", "tagline": "t", "earStyle": "radar", "tailStyle": "bob",
   "pattern": "corgi_bib", "palette": {}}]})";

// Close to the least the loader accepts: idle is the only state and there is no sleep rate. The
// canvas size must stay the first "32" in the text, because the case for a huge canvas replaces
// the first match.
constexpr char kAnimations[] = R"({"version": 1, "canvasSize": 32,
  "fps": {"idle": 12, "active": 30, "drag": 60, "activeHoldSeconds": 1},
  "timers": {"blinkMinSeconds": 2, "blinkMaxSeconds": 5, "sleepAfterIdleSeconds": 90,
             "petGestureDurationSeconds": 1.5, "defaultPomodoroMinutes": 25,
             "defaultBreakMinutes": 5, "defaultWalkiesIntervalMinutes": 45},
  "typing": {"windowSeconds": 1.5, "zoomiesKeysPerSecond": 5.5, "zoomiesCooldownSeconds": 2},
  "physics": {"springStiffness": 170, "springDamping": 14, "maxSquash": 0.2, "maxTiltDegrees": 10},
  "eyeTracking": {"leftEyeSocket": [9, 10], "rightEyeSocket": [21, 10], "maxPixelOffset": 1},
  "states": {"idle": {"loop": true, "frames": [{"body": "b", "head": "h", "earPose": "up",
    "face": "normal", "tailVariant": "wag", "fx": "none", "headOffset": [], "durationMs": 100}]}}})";

// Empty sections load although the idle frame above names a body and a head. Loading does not
// match frames against sprites; spec_documents_test.cc does that for the shipped documents.
constexpr char kSprites[] = R"({"version": 1, "bodies": {}, "heads": {}, "ears": {}, "tails": {},
  "faces": {}, "fx": {}})";

// Writes a complete spec folder at `relative` below `root`.
fs::path writeSpecFolder(const TempDir& root, const fs::path& relative) {
  root.write(relative / "breeds.json", kBreeds);
  root.write(relative / "animations.json", kAnimations);
  root.write(relative / "sprites.json", kSprites);
  return root.path() / relative;
}

// Roots that find nothing unless a test points one of them somewhere.
SpecSearchRoots emptyRoots(const TempDir& root) {
  // The search climbs from these folders as well, and the parent of "nowhere" is the temporary
  // root itself. A test that expects nothing to be found must therefore not put shared/spec
  // directly below that root.
  SpecSearchRoots roots;
  roots.workingDirectory = root.path() / "nowhere";
  roots.sourceDirectory = root.path() / "nowhere";
  return roots;
}

// Sets an environment variable for the length of a scope and then puts back the earlier state. A
// variable that was unset is removed again, not left with an empty value. The change is visible to
// the whole process while the object lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SpecLoader, ListsCandidatesInSearchOrder) {
  SpecSearchRoots roots;
  roots.environmentDirectory = "/env";
  roots.resourceDirectory = "/usr/share/tailwick";
  roots.workingDirectory = "/w/a";
  roots.executableDirectory = "/x";
  roots.sourceDirectory = "/s/r/c";
  const std::vector<fs::path> candidates = SpecLoader::candidateDirectories(roots);
  // The environment folder is taken as it stands and the resource folder gets "spec" added. Each
  // of the other three roots gives eight entries, itself and seven ancestors: indexes 2 to 9 for
  // the working folder, 10 to 17 for the executable and 18 to 25 for the source.
  ASSERT_EQ(candidates.size(), 2u + 3 * 8);
  EXPECT_EQ(candidates[0], "/env");
  EXPECT_EQ(candidates[1], "/usr/share/tailwick/spec");
  EXPECT_EQ(candidates[2], "/w/a/shared/spec");
  EXPECT_EQ(candidates[3], "/w/shared/spec");
  EXPECT_EQ(candidates[10], "/x/shared/spec");
  EXPECT_EQ(candidates[18], "/s/r/c/shared/spec");
  // Three steps up from /s/r/c is the file system root. Climbing further repeats that entry, so
  // short paths still give eight candidates.
  EXPECT_EQ(candidates[21], "/shared/spec");
}

TEST(SpecLoader, SkipsAnEnvironmentFolderWithoutBreeds) {
  TempDir root;
  const fs::path spec = writeSpecFolder(root, "repo/shared/spec");
  // This folder holds a document but no breeds.json, the file that marks a spec folder. The search
  // passes over it and climbs three levels from repo/a/b/c to repo.
  root.write("elsewhere/animations.json", kAnimations);
  SpecSearchRoots roots = emptyRoots(root);
  roots.environmentDirectory = root.path() / "elsewhere";
  roots.workingDirectory = root.path() / "repo/a/b/c";
  const Result<fs::path> located = SpecLoader::locateSpecDirectory(roots);
  ASSERT_TRUE(located.ok()) << located.description();
  EXPECT_EQ(*located, spec);
}

// The start folder counts in addition to its ancestors. From repo/1/2/3/4/5/6/7 the seventh step
// up is repo, which matches; one level deeper the seventh step ends at repo/1 and the search
// fails. These nested folders are never created, so climbing works on the path alone.
TEST(SpecLoader, LooksSevenAncestorsUp) {
  TempDir root;
  const fs::path spec = writeSpecFolder(root, "repo/shared/spec");
  const struct {
    const char* workingDirectory;
    bool found;
  } cases[] = {
      {"repo", true},
      {"repo/a/b/c", true},
      {"repo/1/2/3/4/5/6/7", true},
      {"repo/1/2/3/4/5/6/7/8", false},
      {"repo/1/2/3/4/5/6/7/8/9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.workingDirectory);
    SpecSearchRoots roots = emptyRoots(root);
    roots.workingDirectory = root.path() / c.workingDirectory;
    const Result<fs::path> located = SpecLoader::locateSpecDirectory(roots);
    if (c.found) {
      ASSERT_TRUE(located.ok()) << located.description();
      EXPECT_EQ(*located, spec);
    } else {
      ASSERT_FALSE(located.ok());
      EXPECT_EQ(located.description(), "Could not locate Tailwick shared/spec directory.");
    }
  }
}

// Both folders are complete, so only the order of the roots decides which one is returned.
TEST(SpecLoader, TakesTheInstalledResourcesBeforeTheWorkingDirectory) {
  TempDir root;
  writeSpecFolder(root, "work/shared/spec");
  const fs::path installed = writeSpecFolder(root, "prefix/share/tailwick/spec");
  SpecSearchRoots roots = emptyRoots(root);
  roots.resourceDirectory = root.path() / "prefix/share/tailwick";
  roots.workingDirectory = root.path() / "work";
  const Result<fs::path> located = SpecLoader::locateSpecDirectory(roots);
  ASSERT_TRUE(located.ok());
  EXPECT_EQ(*located, installed);
}

TEST(SpecLoader, LoadsAFolder) {
  TempDir root;
  const Result<LoadedSpecs> specs = SpecLoader::load(writeSpecFolder(root, "spec"));
  ASSERT_TRUE(specs.ok()) << specs.description();
  ASSERT_EQ(specs->breeds.size(), 2u);
  EXPECT_EQ(specs->breeds[1].id, "corgi");
  EXPECT_EQ(specs->animations.canvasSize, 32);
}

// The variable names a complete folder while the one passed in does not exist. Any fallback to the
// environment would make the load succeed, so the failure shows that none takes place. The message
// names breeds.json because it is read first.
TEST(SpecLoader, AnExplicitFolderNeverConsultsTheEnvironment) {
  TempDir root;
  const ScopedEnvironment environment("TAILWICK_SPEC_DIR", writeSpecFolder(root, "good").string());
  const Result<LoadedSpecs> specs = SpecLoader::load(root.path() / "empty");
  ASSERT_FALSE(specs.ok());
  EXPECT_EQ(specs.description(), "Cannot read " + (root.path() / "empty/breeds.json").string() +
                                     ": No such file or directory");
}

// Locating and loading ask for different things. A folder with breeds.json is chosen even when
// another document is absent, and the gap is reported only when load() reaches that document.
TEST(SpecLoader, FailsWithTheFirstDocumentThatCannotBeRead) {
  TempDir root;
  root.write("spec/breeds.json", kBreeds);
  root.write("spec/animations.json", kAnimations);
  SpecSearchRoots roots = emptyRoots(root);
  // Here the working folder is the temporary root itself, so the files written next make its own
  // shared/spec the first match.
  roots.workingDirectory = root.path();
  const Result<fs::path> located = SpecLoader::locateSpecDirectory(roots);
  ASSERT_FALSE(located.ok());  // "spec" is not "shared/spec"

  root.write("shared/spec/breeds.json", kBreeds);
  root.write("shared/spec/animations.json", kAnimations);
  const Result<fs::path> chosen = SpecLoader::locateSpecDirectory(roots);
  ASSERT_TRUE(chosen.ok());
  const Result<LoadedSpecs> specs = SpecLoader::load(*chosen);
  ASSERT_FALSE(specs.ok());
  EXPECT_EQ(specs.description(),
            "Cannot read " + (*chosen / "sprites.json").string() + ": No such file or directory");
}

// Each case spoils one document and leaves the other two intact, so the message can only come from
// that change. Messages start with the file name, and key paths count from 0: "radar" belongs to
// the second breed and is reported as breeds[1].
TEST(SpecLoader, NamesTheDocumentAndTheProblem) {
  const struct {
    const char* name;
    const char* document;
    // A plain function pointer is enough because the lambdas capture nothing. The numbers passed
    // to replace() are the lengths of the text removed. The search for idle includes the following
    // "loop" key, since "idle" appears earlier as a frame rate.
    std::string (*mutate)(std::string);
    const char* description;
  } cases[] = {
      {"not JSON", "breeds.json", [](std::string) { return std::string("{"); },
       "breeds.json: parse error at line 1, column 2: syntax error while parsing object key - "
       "unexpected end of input; expected string literal"},
      {"unknown ear style", "breeds.json",
       [](std::string s) { return s.replace(s.find("\"radar\""), 7, "\"Radar\""); },
       "breeds.json: Cannot initialize EarStyle from invalid String value Radar for key "
       "\"breeds[1].earStyle\"."},
      {"no breeds", "breeds.json",
       [](std::string) { return std::string(R"({"version": 1, "breeds": []})"); },
       "breeds.json: the breed list is empty"},
      {"missing drag", "animations.json",
       [](std::string s) { return s.replace(s.find("\"drag\": 60, "), 12, ""); },
       "animations.json: No value associated with key \"fps.drag\"."},
      {"no idle", "animations.json",
       [](std::string s) { return s.replace(s.find("\"idle\": {\"loop\""), 6, "\"nap\""); },
       "animations.json: no \"idle\" animation in states"},
      {"no frames", "animations.json",
       [](std::string s) {
         // The empty sleep animation is put in front of idle, which stays in place, so the
         // complaint is about missing frames and not about a missing idle state.
         return s.replace(s.find("\"states\": {"), 11,
                          "\"states\": {\"sleep\": {\"loop\": true, "
                          "\"frames\": []}, ");
       },
       "animations.json: the \"sleep\" animation has no frames"},
      {"blink range upside down", "animations.json",
       [](std::string s) {
         // 7.5 is a valid number of seconds by itself; it is wrong only against the maximum of 5.
         return s.replace(s.find("\"blinkMinSeconds\": 2"), 20, "\"blinkMinSeconds\": 7.5");
       },
       "animations.json: blinkMinSeconds (7.5) is greater than blinkMaxSeconds (5)"},
      {"huge canvas", "animations.json",
       [](std::string s) { return s.replace(s.find("32"), 2, "100000"); },
       "animations.json: canvasSize 100000 is outside 1 to 512"},
      {"sprite row not text", "sprites.json",
       [](std::string s) { return s.replace(s.find("\"fx\": {}"), 8, "\"fx\": {\"z\": [1]}"); },
       "sprites.json: Expected String value for key \"fx.z[0]\" but found a number instead."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const fs::path folder = writeSpecFolder(root, "spec");
    const std::string name = c.document;
    // The name was copied into a std::string above so that these comparisons look at the text;
    // with two character pointers they would compare addresses.
    const std::string original = name == "breeds.json"       ? kBreeds
                                 : name == "animations.json" ? kAnimations
                                                             : kSprites;
    // Replaces the good copy that writeSpecFolder has just written.
    root.write(fs::path("spec") / name, c.mutate(original));
    const Result<LoadedSpecs> specs = SpecLoader::load(folder);
    ASSERT_FALSE(specs.ok());
    EXPECT_EQ(specs.description(), c.description);
  }
}

// Ids are compared with case, so "Corgi" does not match "corgi". An id without a match gives the
// first breed instead of an error, so callers get a usable preset.
TEST(LoadedSpecs, ChoosesABreedByExactId) {
  TempDir root;
  const Result<LoadedSpecs> specs = SpecLoader::load(writeSpecFolder(root, "spec"));
  ASSERT_TRUE(specs.ok());
  EXPECT_EQ(specs->breed("corgi").id, "corgi");
  EXPECT_EQ(specs->breed("Corgi").id, "shiba");
  EXPECT_EQ(specs->breed("").id, "shiba");

  // Without breeds there is no first entry to fall back on. The look-up then gives a preset with
  // no palette, and resolving it yields no colours instead of failing.
  const LoadedSpecs empty;
  const BreedPreset plain = empty.breed("corgi");
  EXPECT_TRUE(plain.palette.empty());
  EXPECT_TRUE(plain.resolvedPalette().empty());
}

}  // namespace
}  // namespace tailwick

namespace tailwick {
namespace {

// Tests run inside the build folder; without the variable the search ends at the repository's
// own documents, found from the loader's source folder.
TEST(SpecLoader, FindsTheRepositoryDocumentsFromTheBuildFolder) {
  ::unsetenv("TAILWICK_SPEC_DIR");
  const Result<fs::path> located = SpecLoader::locateSpecDirectory();
  ASSERT_TRUE(located.ok()) << located.description();
  // Compares the folders themselves, not the spelling of their paths, since the search may reach
  // the same folder by another route than the configured path.
  EXPECT_TRUE(fs::equivalent(*located, TAILWICK_REPOSITORY_SPEC_DIR)) << located->string();
  // Without an argument load() runs the search itself, so this covers locating and reading
  // together.
  const Result<LoadedSpecs> specs = SpecLoader::load();
  ASSERT_TRUE(specs.ok()) << specs.description();
  EXPECT_EQ(specs->breed("shiba").id, "shiba");
}

}  // namespace
}  // namespace tailwick
