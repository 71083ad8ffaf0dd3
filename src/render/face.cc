// The dog's face: cheeks, eyes and brows by expression, then muzzle, nose, tongue and mouth.
#include <algorithm>
#include <cmath>

#include "dog_drawing.h"

namespace tailwick::render {
namespace {

constexpr Point kLeftEye{50.5, 51.5};
constexpr Point kRightEye{77.5, 51.5};

// An eye: closed below this openness; open, an ellipse a little wider for wide-eyed expressions.
namespace eye {
constexpr double kClosedBelow = 0.16;
constexpr double kClosedHalfWidth = 4;
constexpr double kClosedLift = 1;  // the arc's ends sit this far below the centre
constexpr double kClosedSag = 5;   // and its control this far
constexpr double kClosedWidth = 2.4;
constexpr double kHalfWidth = 4.1;
constexpr double kHalfHeight = 4.8;
constexpr double kWideHalfWidth = 4.5;
constexpr double kWideHalfHeight = 5.2;

// The husky's pale iris and its pupil follow the gaze; both are clipped to the eye.
constexpr double kIrisAbove = 0.45;
constexpr double kIrisAlpha = 0.72;
constexpr double kIrisHalfWidth = 0.7;
constexpr double kIrisDrop = 0.05;
constexpr double kIrisGaze = 0.4;
constexpr double kPupilHalfWidth = 0.48;
constexpr double kPupilRise = 0.42;
constexpr double kPupilSize = 0.96;
constexpr double kPupilGaze = 0.45;

// Two glints, a big one up left and a small one down right, shifted a little by the gaze.
constexpr double kGlintAbove = 0.35;
constexpr PlatformColor kGlintColor{1, 1, 1, 0.96};
struct Glint {
  double x, y;  // offset from the centre; y is scaled by the openness
  double size;  // diameter; its height is scaled by the openness
  double gazeX, gazeY;
};
constexpr Glint kGlints[] = {{-2.3, -2.6, 2.8, 0.55, 0.45}, {0.8, 0.9, 1.3, 0.44, 0.36}};
}  // namespace eye

// Pink cheeks on happy, excited and sleeping faces.
constexpr Rect kCheeks[] = {{40.5, 56.5, 8.5, 5}, {79, 56.5, 8.5, 5}};
constexpr double kCheekAlpha = 0.45;

// Sad eyes stay open a fixed amount under slanted brows.
namespace sad {
constexpr double kOpenness = 0.78;
constexpr Point kBrows[2][2] = {{{45, 44}, {54, 42}}, {{83, 44}, {74, 42}}};
constexpr double kBrowWidth = 2.2;
}  // namespace sad

// Arcs of closed eyes: sleeping arcs sag, happy arcs bow upward. Each {start, control, end}.
constexpr double kEyeArcWidth = 2.4;
constexpr Point kSleepingArcs[2][3] = {{{46.5, 52.5}, {50.5, 56.5}, {54.5, 52.5}},
                                       {{73.5, 52.5}, {77.5, 56.5}, {81.5, 52.5}}};
constexpr Point kHappyArcs[2][3] = {{{46.5, 50.5}, {50.5, 46.5}, {54.5, 50.5}},
                                    {{73.5, 50.5}, {77.5, 46.5}, {81.5, 50.5}}};

constexpr Rect kMuzzle{54, 55.5, 20, 13};
constexpr double kMuzzleAlpha = 0.85;

// The nose: a rounded triangle pointing down, with a small shine.
namespace nose {
constexpr Point kStart{60.5, 57.5};
constexpr Step kOutline[] = {
    quadStep({67.5, 57.5}, {64, 56.5}),
    quadStep({64, 61.5}, {67.5, 60.8}),
    quadStep({60.5, 57.5}, {60.5, 60.8}),
};
constexpr Rect kShine{61.8, 57.6, 2, 1.2};
constexpr PlatformColor kShineColor{1, 1, 1, 0.75};
}  // namespace nose

// The tongue hangs below the mouth, wobbling with time; a groove runs down its middle.
namespace tongue {
constexpr double kMinOut = 0.06;
constexpr double kLength = 6.5;
constexpr double kWobble = 0.7;
constexpr double kWobbleRate = 14;
constexpr double kLeft = 61.2;
constexpr double kTop = 63.2;
constexpr double kWidth = 5.6;
constexpr double kMinHeight = 2.2;
constexpr double kCornerRadius = 2.8;
constexpr double kOutlineWidth = 1.8;
constexpr Point kGrooveTop{64, 64.2};
constexpr double kGrooveLength = 0.6;  // of the tongue's length, from its top
constexpr double kMinGroove = 2;
constexpr double kGrooveAlpha = 0.45;
constexpr double kGrooveWidth = 1.1;
}  // namespace tongue

// Mouths, each {start, control, end} quadratics; the dog mouth has a short philtrum line first.
namespace mouth {
constexpr double kWidth = 2.1;
constexpr Point kFrown[3] = {{60, 65.5}, {64, 62.5}, {68, 65.5}};
constexpr Point kSmallSmile[3] = {{61, 64}, {64, 65.8}, {67, 64}};
constexpr Point kPhiltrum[2] = {{64, 61.5}, {64, 63.4}};
constexpr Point kDogStart{59.2, 63.6};
constexpr Step kDogMouth[] = {quadStep({64, 63.4}, {61.6, 66.2}),
                              quadStep({68.8, 63.6}, {66.4, 66.2})};
}  // namespace mouth

bool isWideEyed(DogExpression expression) {
  return expression == DogExpression::zoomies || expression == DogExpression::alert;
}

bool hasCheeks(DogExpression expression) {
  return expression == DogExpression::happy || expression == DogExpression::zoomies ||
         expression == DogExpression::sleep;
}

Path arcs(const Point (&pairs)[2][3]) {
  Path path;
  for (const auto& arc : pairs) path.moveTo(arc[0]).quadTo(arc[2], arc[1]);
  return path;
}

Path arc(const Point (&points)[3]) { return Path().moveTo(points[0]).quadTo(points[2], points[1]); }

void drawTongue(Canvas& canvas, const ResolvedPalette& palette, const PetPose& pose) {
  const double length = tongue::kLength * pose.tongueOut;
  const double wobble = tongue::kWobble * std::sin(tongue::kWobbleRate * pose.time);
  const Path shape = Path::roundedRect(
      {tongue::kLeft, tongue::kTop, tongue::kWidth, std::max(length + wobble, tongue::kMinHeight)},
      tongue::kCornerRadius);
  canvas.fill(shape, palette.tongue);
  canvas.stroke(shape, palette.outline, tongue::kOutlineWidth);
  const double grooveEnd =
      tongue::kTop + std::max(tongue::kGrooveLength * length, tongue::kMinGroove);
  canvas.stroke(Path::segment(tongue::kGrooveTop, {tongue::kGrooveTop.x, grooveEnd}),
                withAlpha(palette.outline, tongue::kGrooveAlpha), tongue::kGrooveWidth);
}

}  // namespace

bool showsTongue(const PetPose& pose) { return pose.tongueOut > tongue::kMinOut; }

void drawEye(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
             const PetPose& pose, Point centre, double openness) {
  const double cx = centre.x;
  const double cy = centre.y;
  if (openness < eye::kClosedBelow) {
    canvas.stroke(Path()
                      .moveTo({cx - eye::kClosedHalfWidth, cy + eye::kClosedLift})
                      .quadTo({cx + eye::kClosedHalfWidth, cy + eye::kClosedLift},
                              {cx, cy + eye::kClosedSag}),
                  palette.outline, eye::kClosedWidth);
    return;
  }
  const bool wide = isWideEyed(pose.expression);
  const double l = wide ? eye::kWideHalfWidth : eye::kHalfWidth;
  const double h = (wide ? eye::kWideHalfHeight : eye::kHalfHeight) * openness;
  const Path ball = Path::ellipse({cx - l, cy - h, 2 * l, 2 * h});
  canvas.fill(ball, palette.eyes);

  const double px = pose.pupilX;
  const double py = pose.pupilY;
  if (breed.id == "husky" && openness > eye::kIrisAbove) {
    SavedState clipped(canvas);
    canvas.clip(ball);
    canvas.fill(Path::ellipse({cx - eye::kIrisHalfWidth * l + eye::kIrisGaze * px,
                               cy + eye::kIrisDrop * h + eye::kIrisGaze * py,
                               2 * eye::kIrisHalfWidth * l, h}),
                withAlpha(palette.highlight, eye::kIrisAlpha));
    canvas.fill(Path::ellipse({cx - eye::kPupilHalfWidth * l + eye::kPupilGaze * px,
                               cy - eye::kPupilRise * h + eye::kPupilGaze * py, eye::kPupilSize * l,
                               eye::kPupilSize * h}),
                palette.eyes);
  }

  if (openness > eye::kGlintAbove) {
    for (const eye::Glint& glint : eye::kGlints) {
      canvas.fill(Path::ellipse({cx + glint.x + glint.gazeX * px,
                                 cy + glint.y * openness + glint.gazeY * py, glint.size,
                                 glint.size * openness}),
                  eye::kGlintColor);
    }
  }
}

void drawFace(Canvas& canvas, const BreedPreset& breed, const ResolvedPalette& palette,
              const PetPose& pose) {
  const DogExpression expression = pose.expression;
  if (hasCheeks(expression)) {
    for (const Rect& cheek : kCheeks) {
      canvas.fill(Path::ellipse(cheek), withAlpha(palette.tongue, kCheekAlpha));
    }
  }

  switch (expression) {
    case DogExpression::sad: {
      drawEye(canvas, breed, palette, pose, kLeftEye, sad::kOpenness);
      drawEye(canvas, breed, palette, pose, kRightEye, sad::kOpenness);
      Path brows;
      for (const auto& brow : sad::kBrows) brows.addSegment(brow[0], brow[1]);
      canvas.stroke(brows, palette.outline, sad::kBrowWidth);
      break;
    }
    case DogExpression::sleep:
      canvas.stroke(arcs(kSleepingArcs), palette.outline, kEyeArcWidth);
      break;
    case DogExpression::happy:
      canvas.stroke(arcs(kHappyArcs), palette.outline, kEyeArcWidth);
      break;
    case DogExpression::normal:
    case DogExpression::zoomies:
    case DogExpression::alert:
    case DogExpression::thinking:
      drawEye(canvas, breed, palette, pose, kLeftEye, pose.eyeOpenness);
      drawEye(canvas, breed, palette, pose, kRightEye, pose.eyeOpenness);
      break;
  }

  canvas.fill(Path::ellipse(kMuzzle), withAlpha(palette.belly, kMuzzleAlpha));
  canvas.fill(Path::outline(nose::kStart, nose::kOutline), palette.eyes);
  canvas.fill(Path::ellipse(nose::kShine), nose::kShineColor);

  if (showsTongue(pose)) drawTongue(canvas, palette, pose);

  Path mouthPath;
  if (expression == DogExpression::sad) {
    mouthPath = arc(mouth::kFrown);
  } else if (expression == DogExpression::sleep) {
    mouthPath = arc(mouth::kSmallSmile);
  } else {
    mouthPath.addSegment(mouth::kPhiltrum[0], mouth::kPhiltrum[1])
        .addOutline(mouth::kDogStart, mouth::kDogMouth, false);
  }
  canvas.stroke(mouthPath, palette.outline, mouth::kWidth);
}

}  // namespace tailwick::render
