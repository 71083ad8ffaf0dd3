/*
 * Runs the settings window as a GtkApplication, and can also start this program's settings mode as
 * a separate process. The application's "activate" signal leads to onActivate(), which creates the
 * window the first time and after that only presents it. The state it works on is a local of
 * runSettingsApp(), valid because g_application_run() blocks until the application ends.
 */
#include "settings_app.h"

#include <memory>

#include "desktop/desktop_host.h"
#include "desktop/settings/settings_window.h"

namespace tailwick::app {
namespace {

struct SettingsApp {
  const LoadedSpecs& specs;
  std::filesystem::path profilePath;
  std::unique_ptr<SettingsWindow> window;
};

void onActivate(GtkApplication* application, gpointer data) {
  auto* app = static_cast<SettingsApp*>(data);
  if (!app->window) {
    // Closing the window ends the application.
    app->window = std::make_unique<SettingsWindow>(application, app->specs, app->profilePath);
  }
  app->window->present();
}

constexpr const char* kSelfLink = "/proc/self/exe";

}  // namespace

Status startSettingsProcess() {
  gchar* self = g_file_read_link(kSelfLink, nullptr);
  if (!self) return Error{"Cannot open the settings: this program's path is not known"};
  gchar* argv[] = {self, const_cast<gchar*>("settings"), nullptr};
  GError* error = nullptr;
  const gboolean started =
      g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
  g_free(self);
  if (started) return success();
  // A false return from g_spawn_async() comes with `error` set, so its message can be read here;
  // the caller owns the error and frees it.
  Error failed{std::string("Cannot open the settings: ") + error->message};
  g_error_free(error);
  return failed;
}

Status runSettingsApp(const LoadedSpecs& specs, const std::filesystem::path& profilePath) {
  if (Status opened = openDesktop(); !opened.ok()) return opened;
  SettingsApp app{specs, profilePath, nullptr};
  GObjectPtr<GtkApplication> application(
      gtk_application_new(kSettingsApplicationID, G_APPLICATION_DEFAULT_FLAGS));
  g_signal_connect(application.get(), "activate", G_CALLBACK(onActivate), &app);
  g_application_run(G_APPLICATION(application.get()), 0, nullptr);
  // Locals are destroyed in reverse order, which would release `application` before `app`.
  // Resetting here takes the window down while its application still exists.
  app.window.reset();
  return success();
}

}  // namespace tailwick::app
