/*
 * Builds the inputs for picture comparisons: a list of cases that pair a PNG name with a breed and
 * a pose, and one separate case for a card with text on it. The list is built afresh on each call
 * through one local helper, and its order is the order of the calls. Poses are built in their own
 * blocks from a default pose, so nothing set for one case carries over to the next. Changing a
 * value here changes what is drawn, and the picture of that name no longer matches.
 */
#include "golden_cases.h"

#include "render_fixtures.h"

namespace tailwick::testing {

std::vector<GoldenCase> goldenCases() {
  std::vector<GoldenCase> cases;
  // Takes its arguments by value and moves them into the list, so a caller's named pose is copied
  // first. Leaving the pose out gives the default one. The file names are all different; a repeat
  // would tie two cases to one picture.
  const auto add = [&](std::string file, BreedPreset breed, PetPose pose = {}) {
    cases.push_back({std::move(file), std::move(breed), std::move(pose)});
  };

  add("shiba_mask_pointy_curled.png",
      testBreed("shiba", "shiba_mask", EarStyle::pointy, TailStyle::curled));
  add("corgi_bib_radar_bob.png", testBreed("corgi", "corgi_bib", EarStyle::radar, TailStyle::bob));
  {
    PetPose pose;
    pose.pupilX = -1.2;
    pose.pupilY = 0.6;
    add("husky_mask_pointy_sweeping.png",
        testBreed("husky", "husky_mask", EarStyle::pointy, TailStyle::sweeping), pose);
  }
  add("spotted_floppy_sweeping.png",
      testBreed("dalmatian", "spotted", EarStyle::floppy, TailStyle::sweeping));
  {
    PetPose pose;
    pose.expression = DogExpression::sad;
    // No tail style is passed, so the tail is the default of testBreed, and changing that default
    // changes this picture.
    add("tuxedo_floppy_curled.png", testBreed("collie", "tuxedo", EarStyle::floppy), pose);
  }
  {
    PetPose pose;
    pose.expression = DogExpression::happy;
    pose.tongueOut = 1;
    pose.pawLeftLift = 0.45;
    pose.headTilt = 0.12;
    add("plain_radar_bob_happy.png",
        testBreed("frenchie", "plain", EarStyle::radar, TailStyle::bob), pose);
  }
  {
    PetPose pose;
    pose.state = PetState::sleep;
    // Above 0.55 the dog is drawn curled up instead of standing, so 1 is well inside that layout.
    pose.sleepCurl = 1;
    pose.expression = DogExpression::sleep;
    pose.tailAngle = 0.05;
    add("sleeping_spotted_floppy.png", testBreed("dalmatian", "spotted", EarStyle::floppy), pose);
  }
  {
    PetPose pose;
    pose.facingRight = false;
    // The tail, head and pupils are all off centre, so a part that failed to flip with the dog
    // would show.
    pose.tailAngle = 0.3;
    pose.headTilt = -0.1;
    pose.expression = DogExpression::alert;
    pose.pupilX = 1;
    add("mirrored_shiba.png", testBreed("shiba", "shiba_mask"), pose);
  }
  {
    // Every coat option at once, with an accent colour.
    PetPose pose;
    CoatPatternConfig coat;
    coat.snoutMask = SnoutMaskStyle::eyePatch;
    coat.earTipsTint = true;
    coat.pawSocks = PawSocksStyle::allFour;
    // Half density gives three of the six body spots and two of the four head spots.
    coat.spotDensity = 0.5;
    coat.backSaddle = true;
    coat.bellyPatch = false;
    coat.customAccentHex = "#3A7BD5";
    pose.coatPattern = coat;
    // Hind paws show only while dragged; without this, socks on all four would look like socks on
    // the front.
    pose.dragBlend = 0.6;
    pose.dragSwing = 0.25;
    add("coat_options_dragged.png", testBreed("mutt", "plain", EarStyle::pointy), pose);
  }
  {
    PetPose pose;
    pose.stretchBow = 1;
    pose.expression = DogExpression::zoomies;
    pose.tongueOut = 0.55;
    pose.time = 0.3;
    pose.squashY = 0.9;
    // The reciprocal of the vertical squash, about 1.11, so the dog widens as it flattens and its
    // area stays the same.
    pose.squashX = 1 / 0.9;
    add("stretch_bow_squashed.png", testBreed("golden", "plain", EarStyle::floppy), pose);
  }
  {
    // Body and head accessories with a charm, the click ring and hearts.
    PetPose pose;
    pose.accessory = DogAccessory::bowtie;
    CoatPatternConfig coat;
    coat.collarCharm = CollarCharm::bone;
    pose.coatPattern = coat;
    pose.clickPulse = 0.6;
    pose.fx = DogFX::hearts;
    pose.fxPhase = 0.4;
    add("bowtie_bone_hearts_click.png", testBreed("shiba", "shiba_mask"), pose);
  }
  {
    PetPose pose;
    pose.accessory = DogAccessory::headphones;
    pose.facingRight = false;
    pose.headTilt = 0.15;
    // Overlays keep their side when the dog turns, so the question mark is not mirrored with the
    // head.
    pose.fx = DogFX::question;
    pose.fxPhase = 0.7;
    pose.expression = DogExpression::thinking;
    add("headphones_question_mirrored.png", testBreed("corgi", "corgi_bib", EarStyle::radar), pose);
  }
  {
    // Typing on the dark keyboard: key 7 struck by the right paw, both paws sparking.
    PetPose pose;
    pose.keyboardProgress = 1;
    pose.keyboardTheme = KeyboardTheme::dark;
    // Above 0.25, where a paw does not spark yet.
    pose.leftKeyStrike = 0.4;
    pose.rightKeyStrike = 0.9;
    // Wraps round the six top-row keys: 7 presses index 1, the second key.
    pose.activeKeyIndex = 7;
    pose.accessory = DogAccessory::glasses;
    pose.expression = DogExpression::alert;
    add("keyboard_dark_key7_glasses.png", testBreed("husky", "husky_mask"), pose);
  }
  {
    PetPose pose;
    // Halfway in, the keyboard sits 6 units low at half alpha, yet the paws already type, as they
    // do above 0.25.
    pose.keyboardProgress = 0.5;
    pose.keyboardTheme = KeyboardTheme::mint;
    pose.accessory = DogAccessory::crown;
    pose.fx = DogFX::sparkles;
    pose.fxPhase = 0.2;
    CoatPatternConfig coat;
    coat.collarCharm = CollarCharm::star;
    pose.coatPattern = coat;
    add("keyboard_mint_sliding_crown.png", testBreed("golden", "plain", EarStyle::floppy), pose);
  }
  {
    PetPose pose;
    pose.state = PetState::sleep;
    pose.sleepCurl = 1;
    pose.expression = DogExpression::sleep;
    // Needs the accessory left unset, since worn glasses suppress this effect. The glasses stay at
    // the standing head's place though the dog is curled up.
    pose.fx = DogFX::focusGlasses;
    add("sleeping_focus_glasses.png", testBreed("dalmatian", "spotted", EarStyle::floppy), pose);
  }
  {
    PetPose pose;
    pose.accessory = DogAccessory::bandana;
    CoatPatternConfig coat;
    coat.collarCharm = CollarCharm::heart;
    pose.coatPattern = coat;
    pose.fx = DogFX::tennisBall;
    pose.fxPhase = 0.1;
    pose.tailAngle = 0.4;
    add("bandana_heart_tennis_ball.png", testBreed("collie", "tuxedo", EarStyle::floppy), pose);
  }
  {
    PetPose pose;
    CoatPatternConfig coat;
    coat.collarCharm = CollarCharm::bell;
    pose.coatPattern = coat;
    pose.fx = DogFX::zoomies;
    pose.fxPhase = 0.3;
    pose.expression = DogExpression::zoomies;
    add("bell_zoomies.png", testBreed("frenchie", "plain", EarStyle::radar, TailStyle::bob), pose);
  }
  {
    PetPose pose;
    pose.fx = DogFX::waterBowl;
    add("water_bowl.png", testBreed("shiba", "shiba_mask"), pose);
  }
  {
    PetPose pose;
    pose.fx = DogFX::dirt;
    pose.fxPhase = 0.15;
    add("dirt.png", testBreed("corgi", "corgi_bib", EarStyle::radar, TailStyle::bob), pose);
  }
  return cases;
}

// The values are matched by position, so their order must follow the fields of CardGolden. The
// bands at the end are pixel rows from top to bottom that do not overlap: the title's, 50 to 74,
// is 24 high. They hold for the 640 height only, so moving a line of text or resizing the card
// means measuring them again.
CardGolden cardGolden() {
  PetPose pose;
  pose.expression = DogExpression::happy;
  pose.tongueOut = 1;
  pose.accessory = DogAccessory::bandana;
  // Title, name, breed and stats lines of a 512 x 640 card, with room for ascenders and
  // descenders.
  return {"pup_card.png",
          testBreed("shiba", "shiba_mask"),
          pose,
          "Biscuit",
          3,
          5,
          512,
          640,
          {{50, 74}, {486, 524}, {530, 552}, {574, 596}}};
}

}  // namespace tailwick::testing
