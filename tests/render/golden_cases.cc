#include "golden_cases.h"

#include "render_fixtures.h"

namespace tailwick::testing {

std::vector<GoldenCase> goldenCases() {
  std::vector<GoldenCase> cases;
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
    pose.sleepCurl = 1;
    pose.expression = DogExpression::sleep;
    pose.tailAngle = 0.05;
    add("sleeping_spotted_floppy.png", testBreed("dalmatian", "spotted", EarStyle::floppy), pose);
  }
  {
    PetPose pose;
    pose.facingRight = false;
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
    coat.spotDensity = 0.5;
    coat.backSaddle = true;
    coat.bellyPatch = false;
    coat.customAccentHex = "#3A7BD5";
    pose.coatPattern = coat;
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
    pose.squashX = 1 / 0.9;
    add("stretch_bow_squashed.png", testBreed("golden", "plain", EarStyle::floppy), pose);
  }
  return cases;
}

}  // namespace tailwick::testing
