/*
 * Checks whole-file reading, atomic replacing, deleting and folder creation against a real
 * temporary folder, so links, permission bits and error texts come from the operating system. The
 * tests build a small tree with TempDir, call one function, then look at both its result and what
 * is left on disk. Listing the folder through entries() is how a leftover temporary file shows up.
 * Cases that depend on the process-wide umask fix it first with UmaskScope.
 */
#include "tailwick/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "support/temp_dir.h"

namespace tailwick::platform {
namespace {

using tailwick::testing::readFile;
using tailwick::testing::TempDir;

// Follows links, so for a link it gives the bits of the file at its end. The mask drops the file
// type and keeps setuid, setgid and sticky along with rwx; if stat fails, the zeroed struct yields
// 0.
mode_t permissionBits(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Everything in `folder`, so a test sees a temporary file that was left behind.
std::vector<std::string> entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order, so sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Sets the umask for one test and puts the old one back.
class UmaskScope {
 public:
  // umask() returns the old mask as it sets the new one, and the destructor needs that value. The
  // mask belongs to the whole process, so other threads feel it too while the scope lives.
  explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
  ~UmaskScope() { ::umask(previous_); }

 private:
  mode_t previous_;
};

TEST(ReadWholeFile, GivesTheBytesOrNothingWhenNoFileIsThere) {
  TempDir dir;
  // The length must be given: a string built from the bare literal would stop at the NUL after 8
  // bytes. The 13 bytes are 7 of JSON, a newline, the NUL and 4 of tail.
  const auto file = dir.write("settings.json", std::string("{\"a\":1}\n\0tail", 13));
  std::filesystem::create_symlink(dir.path() / "missing.json", dir.path() / "dangling.json");
  dir.write("plain", "x");

  const struct {
    const char* name;
    std::filesystem::path path;
    // nullopt stands for a missing file, which is a successful read with no value rather than an
    // error.
    std::optional<std::string> contents;
  } cases[] = {
      {"a file, every byte", file, std::string("{\"a\":1}\n\0tail", 13)},
      {"no entry", dir.path() / "absent.json", std::nullopt},
      {"a link that points nowhere", dir.path() / "dangling.json", std::nullopt},
      {"a parent that is a file", dir.path() / "plain" / "x.json", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::optional<std::string>> read = readWholeFile(c.path);
    ASSERT_TRUE(read.ok()) << read.description();
    EXPECT_EQ(*read, c.contents);
  }
}

// Two paths no file can be read from or written to: "folder.json" is a folder, and the links
// "a" and "b" point at each other.
void makeFolderAndLinkLoop(const TempDir& dir) {
  std::filesystem::create_directories(dir.path() / "folder.json");
  std::filesystem::create_symlink(dir.path() / "b", dir.path() / "a");
  std::filesystem::create_symlink(dir.path() / "a", dir.path() / "b");
}

TEST(ReadWholeFile, FailsForAFolderAndALinkLoop) {
  TempDir dir;
  makeFolderAndLinkLoop(dir);

  const struct {
    const char* name;
    std::filesystem::path path;
    std::string description;
  } cases[] = {
      {"folder", dir.path() / "folder.json",
       "Cannot read " + (dir.path() / "folder.json").string() + ": Is a directory"},
      {"loop", dir.path() / "a",
       "Cannot read " + (dir.path() / "a").string() + ": Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::optional<std::string>> read = readWholeFile(c.path);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.description(), c.description);
  }
}

TEST(ReplaceFileAtomically, CreatesANewFileWithTheUsualBits) {
  // With this mask a file asked for as 0666 comes out as 0666 & ~022 = 0644, whatever umask the
  // tests were started under.
  UmaskScope mask(022);
  TempDir dir;
  const auto path = dir.path() / "hooks.json";
  ASSERT_TRUE(replaceFileAtomically(path, "{}\n").ok());
  EXPECT_EQ(readFile(path), "{}\n");
  EXPECT_EQ(permissionBits(path), 0644u);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"hooks.json"});
}

TEST(ReplaceFileAtomically, KeepsThePermissionBitsOfTheFileItReplaces) {
  UmaskScope mask(022);
  // 0664 is the telling case: passed through the umask again it would shrink to 0644. chmod()
  // ignores the umask, so the starting bits are exact.
  for (const mode_t bits : {0600u, 0640u, 0664u, 0755u}) {
    SCOPED_TRACE(bits);
    TempDir dir;
    const auto path = dir.write("settings.json", "old");
    ASSERT_EQ(::chmod(path.c_str(), bits), 0);
    ASSERT_TRUE(replaceFileAtomically(path, "new").ok());
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(permissionBits(path), bits);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"settings.json"});
  }
}

TEST(ReplaceFileAtomically, ReplacesTheFileALinkPointsToAndKeepsTheLink) {
  TempDir dir;
  const auto dotfile = dir.write("dotfiles/claude/settings.json", "old");
  ASSERT_EQ(::chmod(dotfile.c_str(), 0600), 0);
  std::filesystem::create_directories(dir.path() / "home/.claude");
  // A relative link into the repository, then a link to that link.
  const auto link = dir.path() / "home/.claude/settings.json";
  std::filesystem::create_symlink("../../dotfiles/claude/settings.json", link);
  const auto second = dir.path() / "home/settings-link.json";
  std::filesystem::create_symlink(link, second);

  // Each pass writes different text, so the second cannot succeed on what the first left in the
  // dotfile.
  for (const auto& [path, contents] : {std::pair{link, "first"}, std::pair{second, "second"}}) {
    SCOPED_TRACE(path.string());
    ASSERT_TRUE(replaceFileAtomically(path, contents).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(second));
    EXPECT_EQ(readFile(dotfile), contents);
    EXPECT_EQ(permissionBits(dotfile), 0600u);
  }
  EXPECT_EQ(entries(dir.path() / "dotfiles/claude"), std::vector<std::string>{"settings.json"});
}

TEST(ReplaceFileAtomically, CreatesTheFileADanglingLinkNames) {
  TempDir dir;
  // The folder has to be there: a missing file at the end of a link is created, but a missing
  // folder is an error in the next test.
  std::filesystem::create_directories(dir.path() / "repo");
  const auto link = dir.path() / "hooks.json";
  std::filesystem::create_symlink("repo/hooks.json", link);
  ASSERT_TRUE(replaceFileAtomically(link, "{}\n").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(dir.path() / "repo/hooks.json"), "{}\n");
}

TEST(ReplaceFileAtomically, FailsWithoutTouchingAnythingOrLeavingTemporaryFiles) {
  TempDir dir;
  makeFolderAndLinkLoop(dir);
  const struct {
    const char* name;
    std::filesystem::path path;
    std::string description;
  } cases[] = {
      {"missing folder", dir.path() / "absent/settings.json",
       "Cannot write " + (dir.path() / "absent/settings.json").string() +
           ": No such file or directory"},
      {"a folder in the way", dir.path() / "folder.json",
       "Cannot write " + (dir.path() / "folder.json").string() + ": Is a directory"},
      {"link loop", dir.path() / "a",
       "Cannot follow the link " + (dir.path() / "a").string() +
           ": Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Status written = replaceFileAtomically(c.path, "new");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.description(), c.description);
  }
  // The list also shows that the missing folder was not created and that both links survived.
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a", "b", "folder.json"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "folder.json"));
}

TEST(RemoveFile, DeletesALinkButNotTheFileItPointsTo) {
  TempDir dir;
  const auto target = dir.write("repo/tailwick.json", "x");
  const auto link = dir.path() / "tailwick.json";
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(removeFile(link).ok());
  // symlink_status() looks at the link itself; plain exists() on the path would follow it to the
  // target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  EXPECT_EQ(readFile(target), "x");

  // Unlike reading, removing something absent is reported as a failure.
  const Status again = removeFile(link);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.description(), "Cannot delete " + link.string() + ": No such file or directory");
}

TEST(CreateDirectories, MakesEveryMissingFolderAndFailsWhenAFileIsInTheWay) {
  TempDir dir;
  ASSERT_TRUE(createDirectories(dir.path() / "a/b/c").ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a/b/c"));
  // Folders that already exist count as success, so the call can be repeated.
  EXPECT_TRUE(createDirectories(dir.path() / "a/b/c").ok());

  dir.write("file", "x");
  const Status blocked = createDirectories(dir.path() / "file/sub");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.description(),
            "Cannot create the folder " + (dir.path() / "file/sub").string() + ": Not a directory");
}

}  // namespace
}  // namespace tailwick::platform
