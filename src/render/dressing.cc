// Call sites for the dog's dressing and overlays: the collar and its charm, the body and head
// accessories, the mini keyboard and the effect overlays. They are called from the places where
// they belong in the drawing order and draw nothing yet; their drawing comes with the next set of
// renderer routines.
#include "dog_drawing.h"

namespace tailwick::render {

void drawCollar(Canvas&, const ResolvedPalette&, CollarCharm, double) {
  // Not drawn yet: the collar band and its swinging charm.
}

void drawBodyAccessory(Canvas&, DogAccessory, const ResolvedPalette&) {
  // Not drawn yet: the bowtie or bandana under the chin.
}

void drawMiniKeyboard(Canvas&, const ResolvedPalette&, const PetPose&) {
  // Not drawn yet: the keyboard under the paws while the user types.
}

void drawHeadAccessory(Canvas&, DogAccessory, const ResolvedPalette&) {
  // Not drawn yet: glasses, crown or headphones.
}

void drawEffects(Canvas&, const ResolvedPalette&, const PetPose&) {
  // Not drawn yet: the click ring and the pose's effect overlay.
}

}  // namespace tailwick::render
