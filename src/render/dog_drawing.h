// The vector dog's drawing routines, shared by the renderer and the pup card. All of them draw
// on the 128 x 128 logical canvas (origin top-left, y downward) through the canvas's current
// transform, and leave the canvas's state as they found it.
#pragma once

#include <cstdint>
#include <optional>

#include "canvas.h"
#include "path.h"
#include "tailwick/look/breed_preset.h"
#include "tailwick/look/palette.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/profile/dog_profile.h"

namespace tailwick::render {

// The whole dog of one pose: mirrored and squashed, standing or curled up, then the effect
// overlays, which are neither mirrored nor squashed.
void drawDogLayers(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                   const PetPose& pose);

void drawStandingPose(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                      const PetPose& pose);
void drawSleepingPose(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                      const PetPose& pose);

// Ears and head in the order the ear style needs (floppy ears hang over the head, upright ears
// stand behind it), in the head group's frame.
void drawEarsAndHead(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
                     const std::optional<CoatPatternConfig>& coat, double earLift);

// The round head with its muzzle markings, eyebrow pips, spots and shine.
void drawHead(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
              const std::optional<CoatPatternConfig>& coat);
// Both ears of `style`, turned by `lift`, the left ear first.
void drawEars(Canvas& canvas, EarStyle style, const ResolvedPalette& palette,
              const std::optional<CoatPatternConfig>& coat, double lift);

// Whether the face of `pose` shows the tongue, the one part that wobbles with the pose's clock.
bool showsTongue(const PetPose& pose);

// Cheeks, eyes, brows, muzzle, nose, tongue and mouth for the pose's expression.
void drawFace(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
              const PetPose& pose);
// One eye centred at `centre`: a closed arc below openness 0.16, else an open eye.
void drawEye(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
             const PetPose& pose, Point centre, double openness);

// The collar band and its charm, turned by `swing` (radians) about the band's middle.
void drawCollar(Canvas& canvas, const ResolvedPalette& palette, CollarCharm charm, double swing);
// The bowtie or bandana under the chin; nothing for the other accessories.
void drawBodyAccessory(Canvas& canvas, DogAccessory accessory, const ResolvedPalette& palette);
// The keyboard under the paws, slid in and faded by the pose's keyboard progress.
void drawMiniKeyboard(Canvas& canvas, const ResolvedPalette& palette, const PetPose& pose);
// The top-row key (0 ... 5) that a strike on `activeKeyIndex` presses; nothing for a strike of
// 0.1 or less or a negative index.
std::optional<int> pressedTopRowKey(std::int64_t activeKeyIndex, double strike);
// Glasses, crown or headphones over the face; nothing for the other accessories.
void drawHeadAccessory(Canvas& canvas, DogAccessory accessory, const ResolvedPalette& palette);
// The round glasses of the head layer, in the head group's frame.
void drawGlasses(Canvas& canvas, const ResolvedPalette& palette);
// The click ring and the pose's effect overlay, on the unmirrored canvas.
void drawEffects(Canvas& canvas, const ResolvedPalette& palette, const PetPose& pose);

// Shared shapes.
Path pawShape();
// A paw in the current frame: filled, cuffed when it wears a sock, outlined, with toe lines.
void drawPaw(Canvas& canvas, const ResolvedPalette& palette,
             const std::optional<PlatformColor>& sock);
Path sparkleStar(double radius);
Path heartShape(double halfWidth);

// `color` with its alpha replaced by `alpha` (not multiplied).
inline PlatformColor withAlpha(PlatformColor color, double alpha) {
  color.alpha = alpha;
  return color;
}

// A count of markings for a density: round(scale * density), halves away from zero, limited to
// 1 ... limit. Safe for any density.
int markingCount(double density, int scale);

}  // namespace tailwick::render
