/*
 * Checks what the desktop panel shows for a pet: the focus timer's text, the menu and its updates,
 * the face picture, and the folder the pictures are saved in. The menu tests build entry lists by
 * hand or with petMenuEntries and compare two of them with menuChange, which answers either with
 * new labels by position or with a call to rebuild. The face tests draw every breed from the
 * repository's specs through everyLook and read single pixels with alphaAt. The folder test runs a
 * FaceIconFolder through its whole life, from creation to the clean-up when it is destroyed.
 */
#include "desktop/panel/panel_icon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "desktop/panel/face_icon.h"
#include "desktop/panel/panel_menu.h"
#include "settings/settings_preview.h"
#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;

// The label is empty while idle, even with 1500 seconds set, so the phase decides before the time
// does. Hours appear only when needed: 3723 is 3600 + 2 * 60 + 3 and reads 1:02:03, while 5 reads
// 0:05 with the seconds padded to two digits.
TEST(PanelLabel, TellsTheFocusTimersTimeLeft) {
  const struct {
    FocusPhase phase;
    std::int64_t remaining;
    const char* label;
    const char* guide;
  } cases[] = {
      {FocusPhase::idle, 0, "", ""},
      {FocusPhase::idle, 1500, "", ""},
      {FocusPhase::focusing, 1499, "24:59", "88:88"},
      {FocusPhase::focusing, 5, "0:05", "8:88"},
      {FocusPhase::focusing, 3723, "1:02:03", "8:88:88"},
      {FocusPhase::onBreak, 299, "Break 4:59", "Break 8:88"},
      {FocusPhase::onBreak, 0, "Break 0:00", "Break 8:88"},
  };
  for (const auto& c : cases) {
    FocusSnapshot focus{c.phase};
    focus.remainingSeconds = c.remaining;
    SCOPED_TRACE(c.label);
    EXPECT_EQ(panelLabel(focus), c.label);
    // The guide is made from the finished label, not from the snapshot: each digit turns into an 8
    // and the rest stays, so "Break 4:59" gives "Break 8:88". It changes only when the label's
    // shape does, not with each second.
    EXPECT_EQ(panelLabelGuide(panelLabel(focus)), c.guide);
  }
}

MenuEntry item(std::string label) { return {std::move(label), nullptr, {}}; }
MenuEntry heading(std::string label) { return {std::move(label), nullptr, {}, true}; }
MenuEntry parent(std::string label, std::vector<MenuEntry> submenu) {
  return {std::move(label), nullptr, std::move(submenu)};
}
// An entry with nothing set, above all no label, stands for a separator.
const MenuEntry kSeparator{};

TEST(PanelMenu, RelabelsInPlaceWhatHasTheSameStructure) {
  const std::vector<MenuEntry> shown = {
      item("Pet"),
      kSeparator,
      heading("Agents"),
      parent("Due: Stand up", {item("Mark done"), item("Snooze 10 minutes")}),
      parent("Due: Drink", {item("Mark done"), item("Snooze 10 minutes")}),
      item("Quit")};
  // A default MenuChange means no rebuild and no new labels, so equal menus cost nothing.
  EXPECT_EQ(menuChange(shown, shown), MenuChange{}) << "nothing to do";

  std::vector<MenuEntry> relabelled = shown;
  relabelled[0].label = "Stroke";
  relabelled[2].label = "Agents at work";
  // Items are counted depth first: the second reminder is the sixth item, its snooze the eighth.
  relabelled[4].label = "Due: Stretch";
  // Positions start at 0 and separators count too: Pet 0, separator 1, Agents 2, Due: Stand up 3
  // with its entries at 4 and 5, Due: Drink 6 with its entries at 7 and 8. Hence this label is
  // expected under 8 and the one above under 6.
  relabelled[4].submenu[1].label = "Snooze 5 minutes";
  EXPECT_EQ(
      menuChange(shown, relabelled),
      (MenuChange{
          false,
          {{0, "Stroke"}, {2, "Agents at work"}, {6, "Due: Stretch"}, {8, "Snooze 5 minutes"}}}));
}

TEST(PanelMenu, RebuildsWhatHasAnotherStructure) {
  const std::vector<MenuEntry> shown = {
      item("Pet"), kSeparator, heading("Agents"),
      parent("Due: Stand up", {item("Mark done"), item("Snooze 10 minutes")}), item("Quit")};
  // Works on a copy, so each case differs from the shown menu by exactly one change and the cases
  // cannot affect each other.
  const auto changed = [&](auto change) {
    std::vector<MenuEntry> entries = shown;
    change(entries);
    return entries;
  };
  const struct {
    const char* name;
    std::vector<MenuEntry> wanted;
  } cases[] = {
      {"an entry more", changed([](auto& e) { e.push_back(item("Hook status")); })},
      {"an entry less", changed([](auto& e) { e.pop_back(); })},
      {"nothing at all", {}},
      {"a separator for an item", changed([](auto& e) { e[0] = kSeparator; })},
      {"an item for a separator", changed([](auto& e) { e[1] = item("Fetch"); })},
      {"an item for a heading", changed([](auto& e) { e[2] = item("Agents"); })},
      {"a heading for an item", changed([](auto& e) { e[4] = heading("Quit"); })},
      {"an item for a submenu", changed([](auto& e) { e[3] = item("Due: Stand up"); })},
      {"a submenu's entry more", changed([](auto& e) { e[3].submenu.push_back(item("Delete")); })},
      {"a submenu's separator", changed([](auto& e) { e[3].submenu[0] = kSeparator; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A rebuild comes with an empty list of labels, as the new entries bring their own.
    EXPECT_EQ(menuChange(shown, c.wanted), (MenuChange{true, {}}));
  }
  EXPECT_EQ(menuChange({}, shown), (MenuChange{true, {}})) << "the first entries";
}

TEST(PanelMenu, TheDogsMenuChangesInPlaceAsTheFocusTimerCountsDown) {
  const PetMenuActions actions;
  FocusSnapshot focus{FocusPhase::focusing};
  focus.remainingSeconds = 1500;
  const auto entries = [&](const FocusSnapshot& snapshot, std::optional<Nudge> nudge) {
    return petMenuEntries(snapshot, {}, nudge, {}, {}, {}, actions);
  };
  const std::vector<MenuEntry> idle = entries({}, std::nullopt);
  // Starting the timer keeps the structure: the focus entry is the fifth, after Pet, Fetch,
  // Stretch break and Water, so position 4 alone gets a new label. 1500 seconds are 25:00.
  EXPECT_EQ(menuChange(idle, entries(focus, std::nullopt)),
            (MenuChange{false, {{4, "Stop focus (25:00 left)"}}}));
  FocusSnapshot later = focus;
  later.remainingSeconds = 1499;
  EXPECT_EQ(menuChange(entries(focus, std::nullopt), entries(later, std::nullopt)),
            (MenuChange{false, {{4, "Stop focus (24:59 left)"}}}));
  // A nudge puts its acknowledgement and a separator at the top.
  EXPECT_EQ(menuChange(idle, entries({}, Nudge::stretch)), (MenuChange{true, {}}));
}

// Every breed, facing either way, as the profile dresses it.
std::vector<FaceLook> everyLook() {
  Result<LoadedSpecs> specs = SpecLoader::load(TAILWICK_REPOSITORY_SPEC_DIR);
  // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function. On
  // failure the list comes back empty, so callers must check it before they index it.
  EXPECT_TRUE(specs.ok()) << specs.description();
  std::vector<FaceLook> looks;
  if (!specs.ok()) return looks;
  for (const BreedPreset& breed : specs->breeds) {
    for (const bool facingRight : {true, false}) {
      DogProfile profile;
      profile.breedID = breed.id;
      profile.defaultFacingRight = facingRight;
      // The accessory goes with the direction, so both are covered without drawing every
      // combination.
      profile.accessory = facingRight ? DogAccessory::headphones : DogAccessory::crown;
      const PreviewLook look = previewLook(profile, *specs);
      looks.push_back({look.breed, look.paletteOverrides, previewPose(profile, PreviewMood::idle)});
    }
  }
  return looks;
}

// Rows follow each other without padding, four bytes a pixel with alpha last. In a picture 64
// wide, (32, 32) is byte (32 * 64 + 32) * 4 + 3 = 8323. The position is not checked, so it must
// lie within the picture.
std::uint8_t alphaAt(const RGBAImage& image, std::int64_t x, std::int64_t y) {
  return image.bytes[static_cast<std::size_t>((y * image.width + x) * 4 + 3)];
}

TEST(FaceIcon, IsTheHeadInASquareWithClearCorners) {
  constexpr std::int64_t kCorner = 4;
  const std::vector<FaceLook> looks = everyLook();
  // Two directions for each of seven breeds. The count also stops the test when no specs were
  // loaded; the loop below would otherwise pass without drawing anything. A new breed needs a new
  // number here.
  ASSERT_EQ(looks.size(), 14u);
  for (const FaceLook& look : looks) {
    SCOPED_TRACE(look.breed.id + (look.pose.facingRight ? " facing right" : " facing left"));
    const RGBAImage face = faceIcon(look, kFaceIconPixels);
    // Must hold before alphaAt indexes the bytes below.
    ASSERT_TRUE(face.wellFormed());
    EXPECT_EQ(face.width, 64);
    EXPECT_EQ(face.height, 64);
    EXPECT_EQ(face.alpha, AlphaMode::premultiplied);
    // Counts wholly opaque pixels; each comparison adds 0 or 1. The bound further down is 1638 in
    // whole numbers, so at least 1639 of the 4096 pixels must be opaque.
    std::int64_t opaque = 0;
    for (std::int64_t y = 0; y < face.height; ++y) {
      for (std::int64_t x = 0; x < face.width; ++x) opaque += alphaAt(face, x, y) == 255;
    }
    // The head fills the square: more than two fifths of it is wholly opaque, and its middle is.
    EXPECT_GT(opaque, 64 * 64 * 2 / 5);
    EXPECT_EQ(alphaAt(face, 32, 32), 255);
    // The top left pixels of four squares of 4 by 4, one in each corner; 64 - 4 = 60, so the far
    // ones cover 60 to 63.
    for (const auto& [cornerX, cornerY] : {std::pair<std::int64_t, std::int64_t>{0, 0},
                                           {64 - kCorner, 0},
                                           {0, 64 - kCorner},
                                           {64 - kCorner, 64 - kCorner}}) {
      for (std::int64_t y = cornerY; y < cornerY + kCorner; ++y) {
        for (std::int64_t x = cornerX; x < cornerX + kCorner; ++x) {
          EXPECT_EQ(alphaAt(face, x, y), 0) << "at " << x << "," << y;
        }
      }
    }
  }
}

TEST(FaceIcon, FollowsTheCoatAndTakesAnySide) {
  const std::vector<FaceLook> looks = everyLook();
  ASSERT_FALSE(looks.empty());
  FaceLook black = looks[0];
  black.paletteOverrides["P"] = "#000000";
  EXPECT_NE(faceIcon(black, kFaceIconPixels), faceIcon(looks[0], kFaceIconPixels));

  // The side asked for is kept within 1 to 1024: 0 and -5 give a single pixel, 5000 gives 1024,
  // and what lies between is taken as it is.
  const struct {
    std::int64_t asked, side;
  } sides[] = {{22, 22}, {16, 16}, {128, 128}, {0, 1}, {-5, 1}, {5000, 1024}};
  for (const auto& c : sides) {
    SCOPED_TRACE(c.asked);
    const RGBAImage face = faceIcon(looks[0], c.asked);
    EXPECT_EQ(face.width, c.side);
    EXPECT_EQ(face.height, c.side);
    EXPECT_TRUE(face.wellFormed());
  }
  // Drawn small, the face is the same picture as drawn large, only coarser: the middle is
  // opaque and the corner clear.
  const RGBAImage small = faceIcon(looks[0], 22);
  EXPECT_EQ(alphaAt(small, 11, 11), 255);
  EXPECT_EQ(alphaAt(small, 0, 0), 0);
}

TEST(FaceIconFolder, SavesEachPictureUnderANewNameInAFolderOfItsOwn) {
  testing::TempDir root;
  const fs::path parent = root.path() / "runtime" / "tailwick";
  // Declared outside the block, so that the path is still known once the folder's owner is gone.
  fs::path folder;
  {
    // The test has not created runtime/tailwick itself; make has to create the parents as well.
    Result<std::unique_ptr<FaceIconFolder>> made = FaceIconFolder::make(parent);
    ASSERT_TRUE(made.ok()) << made.description();
    FaceIconFolder& pictures = **made;
    folder = pictures.path();
    EXPECT_EQ(folder.parent_path(), parent);
    EXPECT_TRUE(folder.filename().string().starts_with("panel-")) << folder;
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: all for the owner, none for
    // group or others.
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "readable by others";

    const RGBAImage face = faceIcon(everyLook().at(0), kFaceIconPixels);
    Result<std::string> first = pictures.save(face);
    ASSERT_TRUE(first.ok()) << first.description();
    // The name comes back without the .png that the file on disk carries, and numbering starts at
    // 1.
    EXPECT_EQ(*first, "tailwick-face-1");
    Result<RGBAImage> read = readPNG(folder / "tailwick-face-1.png");
    ASSERT_TRUE(read.ok()) << read.description();
    EXPECT_EQ(read->width, 64);
    EXPECT_EQ(read->height, 64);

    // The very same picture gets a new name all the same, and saving it removes the file before,
    // so the folder holds just the latest one.
    Result<std::string> second = pictures.save(face);
    ASSERT_TRUE(second.ok()) << second.description();
    EXPECT_EQ(*second, "tailwick-face-2");
    EXPECT_FALSE(fs::exists(folder / "tailwick-face-1.png")) << "the picture before stays";
    EXPECT_TRUE(fs::exists(folder / "tailwick-face-2.png"));

    // A second pet's folder is another.
    Result<std::unique_ptr<FaceIconFolder>> other = FaceIconFolder::make(parent);
    ASSERT_TRUE(other.ok()) << other.description();
    EXPECT_NE((*other)->path(), folder);
  }
  // Both owners were destroyed at the end of the block. Each took its own folder along with the
  // picture in it, but the shared parent stays.
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::is_empty(parent));

  // A parent that cannot be a folder.
  const fs::path file = root.write("taken", "not a folder");
  // The parent's parent is a plain file, so creating the folder fails. The error names the path
  // that was asked for and ends with the system's own text.
  Result<std::unique_ptr<FaceIconFolder>> refused = FaceIconFolder::make(file / "tailwick");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.description(),
            "Cannot create the folder " + (file / "tailwick").string() + ": Not a directory");
}

}  // namespace
}  // namespace tailwick::app
