#include "status_icon.h"

#include <libayatana-appindicator/app-indicator.h>

#include <memory>

namespace tailwick::app {
namespace {

// The item's id: panels may remember where the user put it by this.
constexpr char kIndicatorID[] = "tailwick";
constexpr char kTitle[] = "Tailwick";
constexpr char kCategory[] = "ApplicationStatus";

// The library's indicator without its fallback to a tray icon, which would show neither the
// label nor tell whether anything took it.
GType panelOnlyIndicatorType() {
  static const GType type = g_type_register_static_simple(
      APP_INDICATOR_TYPE, "TailwickPanelIndicator", sizeof(AppIndicatorClass),
      [](gpointer type, gpointer) {
        auto* indicator = static_cast<AppIndicatorClass*>(type);
        indicator->fallback = nullptr;
        indicator->unfallback = nullptr;
      },
      sizeof(AppIndicator), nullptr, GTypeFlags{});
  return type;
}

}  // namespace

// Outlives the icon when the icon goes before the bus answers.
struct StatusIcon::BusWait {
  StatusIcon* icon;
};

StatusIcon::StatusIcon(Picture picture, GtkMenu* menu, ReachListener reachChanged)
    : picture_(std::move(picture)),
      menu_(GTK_MENU(g_object_ref(menu))),
      reachChanged_(std::move(reachChanged)),
      busWait_(new BusWait{this}) {
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, onBus, busWait_);
}

StatusIcon::~StatusIcon() {
  if (busWait_) busWait_->icon = nullptr;
  if (indicator_) {
    // The library says it is disconnected as it goes; nobody is told any more.
    g_signal_handlers_disconnect_by_data(indicator_.get(), this);
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_PASSIVE);
  }
}

void StatusIcon::onBus(GObject*, GAsyncResult* result, gpointer wait) {
  const std::unique_ptr<BusWait> owned(static_cast<BusWait*>(wait));
  GError* error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, &error));
  StatusIcon* icon = owned->icon;
  if (!icon) {
    g_clear_error(&error);
    return;
  }
  icon->busWait_ = nullptr;
  if (!bus) {
    const std::string problem = error ? error->message : "";
    g_clear_error(&error);
    icon->tell(Reach::noBus, problem);
    return;
  }
  // The pet goes on without its panel icon when the bus goes, rather than ending with it.
  g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
  icon->bus_ = std::move(bus);
  icon->makeIndicator();
}

void StatusIcon::makeIndicator() {
  // The library reaches the session bus again, and is handed the connection made here.
  indicator_.reset(APP_INDICATOR(g_object_new(
      panelOnlyIndicatorType(), "id", kIndicatorID, "category", kCategory, "icon-theme-path",
      picture_.folder.empty() ? nullptr : picture_.folder.c_str(), nullptr)));
  AppIndicator* indicator = indicator_.get();
  app_indicator_set_icon_full(indicator, picture_.name.c_str(), kTitle);
  app_indicator_set_title(indicator, kTitle);
  app_indicator_set_label(indicator, label_.c_str(), guide_.c_str());
  g_signal_connect(indicator, APP_INDICATOR_SIGNAL_CONNECTION_CHANGED,
                   G_CALLBACK(onConnectionChanged), this);
  app_indicator_set_menu(indicator, menu_.get());
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
}

void StatusIcon::onConnectionChanged(AppIndicator*, gboolean connected, gpointer self) {
  static_cast<StatusIcon*>(self)->tell(connected ? Reach::shown : Reach::noPanel, "");
}

void StatusIcon::tell(Reach reach, const std::string& problem) {
  if (reach == reach_ && reach != Reach::noBus) return;
  reach_ = reach;
  if (reachChanged_) reachChanged_(reach, problem);
}

void StatusIcon::setPicture(const Picture& picture) {
  if (picture == picture_) return;
  const bool newFolder = picture.folder != picture_.folder;
  picture_ = picture;
  if (!indicator_) return;
  if (newFolder) app_indicator_set_icon_theme_path(indicator_.get(), picture_.folder.c_str());
  app_indicator_set_icon_full(indicator_.get(), picture_.name.c_str(), kTitle);
}

void StatusIcon::setLabel(const std::string& label, const std::string& guide) {
  if (label == label_ && guide == guide_) return;
  label_ = label;
  guide_ = guide;
  if (indicator_) app_indicator_set_label(indicator_.get(), label_.c_str(), guide_.c_str());
}

}  // namespace tailwick::app
