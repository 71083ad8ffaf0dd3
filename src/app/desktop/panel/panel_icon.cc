#include "panel_icon.h"

#include <cctype>
#include <cstdio>

#include "desktop/panel/face_icon.h"
#include "desktop/panel/panel_menu.h"
#include "desktop/panel/status_icon.h"
#include "settings/settings_preview.h"

namespace tailwick::app {
namespace {

// How often the icon looks at the pet: the label counts down in seconds.
constexpr auto kLookInterval = std::chrono::seconds(1);
// The installed application icon, shown when the face cannot be saved.
constexpr char kAppIconName[] = "tailwick";
constexpr char kBreakWord[] = "Break ";
constexpr char kNoBusReason[] = "no session bus";
// The digit that the label's guide puts in place of each of its digits: among the widest.
constexpr char kWidestDigit = '8';

}  // namespace

std::string panelLabel(const FocusSnapshot& focus) {
  switch (focus.phase) {
    case FocusPhase::idle:
      return "";
    case FocusPhase::focusing:
      return clockText(focus.remainingSeconds);
    case FocusPhase::onBreak:
      return kBreakWord + clockText(focus.remainingSeconds);
  }
  return "";
}

std::string panelLabelGuide(const std::string& label) {
  std::string guide = label;
  for (char& c : guide) {
    if (std::isdigit(static_cast<unsigned char>(c))) c = kWidestDigit;
  }
  return guide;
}

// Everything the icon holds while it is shown; the item goes first, then its menu and pictures.
struct PanelIcon::Shown {
  std::unique_ptr<FaceIconFolder> folder;  // nothing when it could not be made
  std::optional<FaceLook> look;
  StatusIcon::Picture picture{"", kAppIconName};
  std::string label;
  PanelMenu menu;
  std::optional<MenuInputs> inputs;
  bool menuMoves = false;  // something in the menu moves with the clock
  std::unique_ptr<StatusIcon> item;
};

PanelIcon::PanelIcon(PetRuntime& runtime, PetMenuModel& menu) : runtime_(runtime), menu_(menu) {
  follow();
}

PanelIcon::~PanelIcon() {
  presenceChanged_ = nullptr;
  shown_.reset();
}

void PanelIcon::afterFrame(Clock::time_point now) {
  if (nextLook_ && now < *nextLook_) return;
  nextLook_ = now + kLookInterval;
  follow();
}

void PanelIcon::follow() {
  if (!runtime_.profile().showMenuBarTimer) {
    shown_.reset();
    busMissing_ = false;
    setPresence({PanelIconPresence::State::off, ""});
    return;
  }
  if (busMissing_) {
    // Nothing can show the icon: the item, its pictures and its menu go, here rather than in the
    // item's own call that told of it.
    shown_.reset();
    return;
  }
  if (!shown_) {
    show();
    return;
  }
  refreshFace();
  refreshLabel();
  refreshMenu();
}

void PanelIcon::show() {
  shown_ = std::make_unique<Shown>();
  if (Result<std::unique_ptr<FaceIconFolder>> folder = FaceIconFolder::make(faceIconParent());
      folder.ok()) {
    shown_->folder = std::move(*folder);
  } else {
    std::fprintf(stderr, "tailwick-pet: the panel icon shows the application's icon: %s\n",
                 folder.description().c_str());
  }
  refreshFace();
  refreshLabel();
  refreshMenu();
  setPresence({PanelIconPresence::State::notShown, kNoPanelReason});
  shown_->item = std::make_unique<StatusIcon>(
      shown_->picture, shown_->menu.menu(),
      [this](StatusIcon::Reach reach, const std::string& problem) { onReach(reach, problem); });
  shown_->item->setLabel(shown_->label, panelLabelGuide(shown_->label));
}

void PanelIcon::onReach(StatusIcon::Reach reach, const std::string& problem) {
  switch (reach) {
    case StatusIcon::Reach::shown:
      setPresence({PanelIconPresence::State::shown, ""});
      break;
    case StatusIcon::Reach::noPanel:
      setPresence({PanelIconPresence::State::notShown, kNoPanelReason});
      break;
    case StatusIcon::Reach::noBus:
      busMissing_ = true;
      setPresence({PanelIconPresence::State::notShown,
                   problem.empty() ? kNoBusReason : kNoBusReason + (": " + problem)});
      break;
  }
}

void PanelIcon::refreshFace() {
  if (!shown_->folder) return;
  const BreedPreset& breed = runtime_.breed();
  const std::map<std::string, std::string>& overrides = runtime_.paletteOverrides();
  const PetPose pose = previewPose(runtime_.profile(), PreviewMood::idle);
  const std::optional<FaceLook>& look = shown_->look;
  if (look && look->breed == breed && look->paletteOverrides == overrides && look->pose == pose) {
    return;
  }
  shown_->look = FaceLook{breed, overrides, pose};
  Result<std::string> name = shown_->folder->save(faceIcon(*shown_->look, kFaceIconPixels));
  if (!name.ok()) {
    std::fprintf(stderr, "tailwick-pet: the panel icon keeps its picture: %s\n",
                 name.description().c_str());
    return;
  }
  shown_->picture = {shown_->folder->path().string(), *name};
  if (shown_->item) shown_->item->setPicture(shown_->picture);
}

void PanelIcon::refreshLabel() {
  std::string label = panelLabel(runtime_.focusSnapshot());
  if (label == shown_->label) return;
  shown_->label = std::move(label);
  if (shown_->item) shown_->item->setLabel(shown_->label, panelLabelGuide(shown_->label));
}

void PanelIcon::refreshMenu() {
  const NewToolScout* scout = runtime_.toolScout();
  MenuInputs inputs{runtime_.focusSnapshot(), runtime_.machine().nudgeShown(),
                    runtime_.agentSessions().size(), runtime_.dueReminderCount(),
                    scout ? scout->lastOffered() : std::vector<hooks::AICodingTool>{}};
  if (!shown_->menuMoves && shown_->inputs == inputs) return;
  // The focus entry counts down, each agent says for how long, a nudge may end by itself.
  shown_->menuMoves = inputs.focus.phase != FocusPhase::idle || inputs.nudge || inputs.agents > 0;
  shown_->inputs = inputs;
  shown_->menu.show(menu_.entries(PetMenuModel::ToolLook::last));
}

void PanelIcon::setPresence(PanelIconPresence presence) {
  if (presence == presence_) return;
  presence_ = std::move(presence);
  if (presenceChanged_) presenceChanged_(presence_);
}

}  // namespace tailwick::app
