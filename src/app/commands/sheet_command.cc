#include "sheet_command.h"

#include <functional>
#include <ostream>

#include "breed_source.h"
#include "option_parser.h"
#include "tailwick/render/contact_sheet.h"

namespace tailwick::app {
namespace {

constexpr std::int64_t kDefaultCell = 160;
constexpr std::int64_t kColumns = 8;
// A colour that stands out from every breed's coat, for the options that take an accent.
constexpr std::string_view kAccent = "#3A7BD5";

using PoseChange = std::function<void(PetPose&)>;
using CoatChange = std::function<void(CoatPatternConfig&)>;

SheetCell cell(std::string label, const BreedPreset& breed, const PoseChange& change = {}) {
  SheetCell entry{std::move(label), breed, {}, PetPose{}, std::nullopt};
  if (change) change(entry.pose);
  return entry;
}

SheetCell coatCell(std::string label, const BreedPreset& breed, const CoatChange& change) {
  return cell(std::move(label), breed, [&](PetPose& pose) {
    CoatPatternConfig coat;
    change(coat);
    pose.coatPattern = coat;
  });
}

BreedPreset withEars(BreedPreset breed, EarStyle style) {
  breed.earStyle = style;
  return breed;
}

BreedPreset withTail(BreedPreset breed, TailStyle style) {
  breed.tailStyle = style;
  return breed;
}

void asleep(PetPose& pose) {
  pose.state = PetState::sleep;
  pose.sleepCurl = 1;
  pose.expression = DogExpression::sleep;
  pose.tailAngle = 0.05;
}

// Typing on the keyboard, the left paw striking key 7 (the second key).
void typing(PetPose& pose) {
  pose.keyboardProgress = 1;
  pose.leftKeyStrike = 0.8;
  pose.activeKeyIndex = 7;
  pose.expression = DogExpression::alert;
}

std::vector<SheetSection> sheetSections(const std::vector<BreedPreset>& breeds,
                                        const BreedPreset& base) {
  std::vector<SheetSection> sections;
  const auto add = [&](std::string title) -> std::vector<SheetCell>& {
    sections.push_back({std::move(title), {}});
    return sections.back().cells;
  };

  std::vector<SheetCell>& idle = add("Breeds, idle");
  for (const BreedPreset& breed : breeds) idle.push_back(cell(breed.name, breed));

  std::vector<SheetCell>& faces = add("Expressions (" + base.name + ")");
  for (DogExpression expression : kAllDogExpressions) {
    faces.push_back(cell(std::string(rawValue(expression)), base, [&](PetPose& pose) {
      pose.expression = expression;
      if (expression == DogExpression::happy || expression == DogExpression::zoomies) {
        pose.tongueOut = 1;
      }
    }));
  }
  faces.push_back(cell("tongue 0.5", base, [](PetPose& pose) { pose.tongueOut = 0.5; }));

  std::vector<SheetCell>& eyes = add("Eyes and gaze");
  for (double openness : {0.15, 0.2, 0.4, 1.0}) {
    eyes.push_back(cell("open " + std::to_string(openness).substr(0, 4), base,
                        [=](PetPose& pose) { pose.eyeOpenness = openness; }));
  }
  eyes.push_back(cell("look left", base, [](PetPose& pose) { pose.pupilX = -1.5; }));
  eyes.push_back(cell("look right up", base, [](PetPose& pose) {
    pose.pupilX = 1.5;
    pose.pupilY = -1;
  }));
  for (const BreedPreset& breed : breeds) {
    if (breed.id != "husky") continue;
    eyes.push_back(cell("husky open 0.4", breed, [](PetPose& pose) { pose.eyeOpenness = 0.4; }));
    eyes.push_back(cell("husky look left", breed, [](PetPose& pose) { pose.pupilX = -1.5; }));
  }

  std::vector<SheetCell>& ears = add("Ear styles");
  for (EarStyle style : kAllEarStyles) {
    ears.push_back(cell(std::string(rawValue(style)), withEars(base, style)));
  }
  for (EarStyle style : kAllEarStyles) {
    ears.push_back(cell(std::string(rawValue(style)) + " lifted", withEars(base, style),
                        [](PetPose& pose) { pose.earLift = 1; }));
  }
  ears.push_back(cell("pointy flat", withEars(base, EarStyle::pointy),
                      [](PetPose& pose) { pose.earLift = -0.8; }));

  std::vector<SheetCell>& tails = add("Tail styles");
  for (TailStyle style : kAllTailStyles) {
    tails.push_back(cell(std::string(rawValue(style)), withTail(base, style)));
  }
  for (TailStyle style : kAllTailStyles) {
    tails.push_back(cell(std::string(rawValue(style)) + " wagged", withTail(base, style),
                         [](PetPose& pose) { pose.tailAngle = 0.42; }));
  }

  const std::string accent(kAccent);
  std::vector<SheetCell>& snouts = add("Snout masks");
  for (const OptionRow<SnoutMaskStyle>& row : allCases<SnoutMaskStyle>()) {
    const SnoutMaskStyle style = row.value;
    snouts.push_back(coatCell(std::string(row.raw), base,
                              [=](CoatPatternConfig& coat) { coat.snoutMask = style; }));
  }
  snouts.push_back(coatCell("eyePatch accent", base, [&](CoatPatternConfig& coat) {
    coat.snoutMask = SnoutMaskStyle::eyePatch;
    coat.customAccentHex = accent;
  }));

  std::vector<SheetCell>& body = add("Socks, spots, saddle, belly");
  body.push_back(coatCell("socks front", base,
                          [](CoatPatternConfig& coat) { coat.pawSocks = PawSocksStyle::front; }));
  body.push_back(coatCell("socks allFour", base,
                          [](CoatPatternConfig& coat) { coat.pawSocks = PawSocksStyle::allFour; }));
  body.push_back(coatCell("socks accent", base, [&](CoatPatternConfig& coat) {
    coat.pawSocks = PawSocksStyle::front;
    coat.customAccentHex = accent;
  }));
  for (double density : {0.0, 0.5, 1.0}) {
    body.push_back(coatCell("spots " + std::to_string(density).substr(0, 3), base,
                            [=](CoatPatternConfig& coat) { coat.spotDensity = density; }));
  }
  body.push_back(coatCell("spots 1 accent", base, [&](CoatPatternConfig& coat) {
    coat.spotDensity = 1;
    coat.customAccentHex = accent;
  }));
  body.push_back(coatCell("saddle", base, [](CoatPatternConfig& coat) { coat.backSaddle = true; }));
  body.push_back(coatCell("saddle accent", base, [&](CoatPatternConfig& coat) {
    coat.backSaddle = true;
    coat.customAccentHex = accent;
  }));
  body.push_back(
      coatCell("no belly patch", base, [](CoatPatternConfig& coat) { coat.bellyPatch = false; }));

  std::vector<SheetCell>& tips = add("Ear tips and eyebrow pips");
  for (EarStyle style : kAllEarStyles) {
    tips.push_back(coatCell("tips " + std::string(rawValue(style)), withEars(base, style),
                            [](CoatPatternConfig& coat) { coat.earTipsTint = true; }));
  }
  tips.push_back(coatCell("tips accent", base, [&](CoatPatternConfig& coat) {
    coat.earTipsTint = true;
    coat.customAccentHex = accent;
  }));
  tips.push_back(
      coatCell("pips on", base, [](CoatPatternConfig& coat) { coat.eyebrowPips = true; }));
  tips.push_back(
      coatCell("pips off", base, [](CoatPatternConfig& coat) { coat.eyebrowPips = false; }));
  for (const BreedPreset& breed : breeds) {
    if (breed.id == base.id) continue;
    tips.push_back(cell(breed.id + " no coat", breed));
    break;
  }

  std::vector<SheetCell>& sleeping = add("Sleeping");
  for (const BreedPreset& breed : breeds) sleeping.push_back(cell(breed.name, breed, asleep));
  sleeping.push_back(cell("asleep, left", base, [](PetPose& pose) {
    asleep(pose);
    pose.facingRight = false;
  }));

  std::vector<SheetCell>& poses = add("Poses");
  poses.push_back(cell("facing left", base, [](PetPose& pose) { pose.facingRight = false; }));
  poses.push_back(cell("dragged", base, [](PetPose& pose) {
    pose.dragBlend = 1;
    pose.dragSwing = 0.3;
    pose.expression = DogExpression::alert;
    pose.pawLeftLift = 0.5;
    pose.pawRightLift = -0.5;
  }));
  poses.push_back(cell("half dragged", base, [](PetPose& pose) { pose.dragBlend = 0.5; }));
  poses.push_back(cell("stretch bow", base, [](PetPose& pose) {
    pose.stretchBow = 1;
    pose.expression = DogExpression::happy;
    pose.pawLeftLift = 0.1;
    pose.pawRightLift = 0.1;
  }));
  poses.push_back(cell("paw up", base, [](PetPose& pose) {
    pose.pawLeftLift = 0.45;
    pose.expression = DogExpression::happy;
  }));
  poses.push_back(cell("typing paws", base, [](PetPose& pose) {
    pose.keyboardProgress = 1;
    pose.leftKeyStrike = 0.8;
    pose.expression = DogExpression::alert;
  }));
  poses.push_back(cell("squashed", base, [](PetPose& pose) {
    pose.squashY = 0.85;
    pose.squashX = 1 / 0.85;
  }));
  poses.push_back(cell("head tilt", base, [](PetPose& pose) {
    pose.headTilt = 0.16;
    pose.headOffsetY = -2.8;
  }));

  std::vector<SheetCell>& dressed = add("Accessories");
  for (const OptionRow<DogAccessory>& row : allCases<DogAccessory>()) {
    const DogAccessory accessory = row.value;
    dressed.push_back(
        cell(std::string(row.raw), base, [=](PetPose& pose) { pose.accessory = accessory; }));
  }
  dressed.push_back(cell("headphones, left", base, [](PetPose& pose) {
    pose.accessory = DogAccessory::headphones;
    pose.facingRight = false;
    pose.headTilt = 0.12;
  }));
  dressed.push_back(cell("crown, happy", base, [](PetPose& pose) {
    pose.accessory = DogAccessory::crown;
    pose.expression = DogExpression::happy;
    pose.tongueOut = 1;
  }));

  std::vector<SheetCell>& charms = add("Collar charms (swinging)");
  for (const OptionRow<CollarCharm>& row : allCases<CollarCharm>()) {
    const CollarCharm charm = row.value;
    charms.push_back(cell(std::string(row.raw), base, [=](PetPose& pose) {
      CoatPatternConfig coat;
      coat.collarCharm = charm;
      pose.coatPattern = coat;
      pose.headTilt = 0.25;
    }));
  }

  std::vector<SheetCell>& keyboards = add("Mini keyboard");
  for (const OptionRow<KeyboardTheme>& row : allCases<KeyboardTheme>()) {
    const KeyboardTheme theme = row.value;
    keyboards.push_back(cell(std::string(row.raw) + ", key 7", base, [=](PetPose& pose) {
      typing(pose);
      pose.keyboardTheme = theme;
    }));
  }
  keyboards.push_back(cell("sliding in 0.5", base, [](PetPose& pose) {
    typing(pose);
    pose.keyboardProgress = 0.5;
  }));
  keyboards.push_back(cell("both sparks", base, [](PetPose& pose) {
    typing(pose);
    pose.rightKeyStrike = 1;
    pose.leftKeyStrike = 1;
  }));
  keyboards.push_back(cell("no strike", base, [](PetPose& pose) {
    typing(pose);
    pose.leftKeyStrike = 0.05;
  }));
  keyboards.push_back(cell("typing, left", base, [](PetPose& pose) {
    typing(pose);
    pose.keyboardTheme = KeyboardTheme::dark;
    pose.facingRight = false;
  }));

  std::vector<SheetCell>& effects = add("Effects and click ring");
  for (DogFX fx : kAllDogFX) {
    if (fx == DogFX::none) continue;
    effects.push_back(cell(std::string(rawValue(fx)), base, [=](PetPose& pose) {
      pose.fx = fx;
      pose.fxPhase = 0.3;
    }));
  }
  effects.push_back(cell("click ring 1", base, [](PetPose& pose) { pose.clickPulse = 1; }));
  effects.push_back(cell("click ring 0.4", base, [](PetPose& pose) { pose.clickPulse = 0.4; }));
  effects.push_back(cell("hearts, left", base, [](PetPose& pose) {
    pose.fx = DogFX::hearts;
    pose.fxPhase = 0.3;
    pose.facingRight = false;
    pose.expression = DogExpression::happy;
  }));
  effects.push_back(cell("zzz asleep", base, [](PetPose& pose) {
    asleep(pose);
    pose.fx = DogFX::zzz;
    pose.fxPhase = 0.5;
  }));
  effects.push_back(cell("focus glasses asleep", base, [](PetPose& pose) {
    asleep(pose);
    pose.fx = DogFX::focusGlasses;
  }));
  effects.push_back(cell("focus glasses tilted", base, [](PetPose& pose) {
    pose.fx = DogFX::focusGlasses;
    pose.headTilt = 0.16;
    pose.headOffsetY = -2.8;
  }));

  std::vector<SheetCell>& cards = add("Pup card and sticker");
  SheetCell card = cell("card", base, [](PetPose& pose) {
    pose.expression = DogExpression::happy;
    pose.accessory = DogAccessory::bandana;
  });
  card.card = SheetCard{"Biscuit", 3, 5};
  cards.push_back(std::move(card));
  cards.push_back(cell("sticker", base, [](PetPose& pose) {
    pose.expression = DogExpression::happy;
    pose.accessory = DogAccessory::bandana;
  }));
  return sections;
}

}  // namespace

int runSheet(const Arguments& arguments, CommandStreams& streams) {
  OptionParser parser(arguments);
  const std::optional<std::string> out = parser.value("--out");
  const std::optional<std::string> specDir = parser.value("--spec-dir");
  const std::optional<std::string> cellText = parser.value("--cell");
  if (Status done = parser.finish(); !done.ok()) return fail(streams, done.description());
  if (!out) return fail(streams, "--out FILE is required");
  std::int64_t cellSize = kDefaultCell;
  if (cellText) {
    Result<std::int64_t> number = parseInteger(*cellText, "--cell");
    if (!number.ok()) return fail(streams, number.description());
    cellSize = *number;
  }

  Result<std::filesystem::path> directory = specDirectory(specDir);
  if (!directory.ok()) return fail(streams, directory.description());
  Result<std::vector<BreedPreset>> breeds = readBreeds(*directory);
  if (!breeds.ok()) return fail(streams, breeds.description());
  Result<BreedPreset> base = chooseBreed(*breeds, std::nullopt);
  if (!base.ok()) return fail(streams, base.description());

  Result<RGBAImage> sheet = renderContactSheet(sheetSections(*breeds, *base), cellSize, kColumns);
  if (!sheet.ok()) return fail(streams, sheet.description());
  return writePicture(*sheet, *out, streams);
}

}  // namespace tailwick::app
