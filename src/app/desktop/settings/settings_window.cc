/*
 * Builds a window that edits one profile file and keeps the editor, the controls, the preview and
 * the file in step. A control's change goes through onEdit() to the editor; showProfile() then
 * writes the editor's state back to the controls built so far, and armSave() starts a one-shot
 * timer whose handler saves. Changes of the file arrive through a monitor and also end in
 * showProfile(). GTK callbacks hold a raw pointer to this object, so detach() has to run before it
 * goes, whichever of the window and the object is destroyed first.
 */
#include "settings_window.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "desktop/login_start.h"
#include "desktop/window_picture.h"

namespace tailwick::app {
namespace {

constexpr const char* kTitle = "Tailwick Settings";
// Spacing of the window, in pixels: its border, between rows and columns of a page, and between
// the preview and the pages.
constexpr int kBorder = 12;
constexpr int kRowGap = 8;
constexpr int kColumnGap = 18;
constexpr int kPreviewGap = 18;
constexpr int kDefaultWidth = 760;
constexpr int kDefaultHeight = 620;
// The breed thumbnails: rendered at the renderer's smallest size, shown at this side.
constexpr int kThumbnailRender = static_cast<int>(ChibiDogRenderer::kMinPixelSize);
constexpr int kThumbnailSide = 40;
// A response id of the banner's button.
constexpr int kStartFromDefaults = 1;

// The palette letter whose breed colour a colour field shows while it is left to the breed.
struct ColourLetter {
  std::string_view key;
  std::string_view letter;
};
constexpr ColourLetter kColourLetters[] = {
    {"primaryCoatHex", "P"},
    {"secondaryCoatHex", "S"},
    {"bellyHex", "B"},
    {"darkCoatHex", "D"},
    {"collarHex", "C"},
    {"goldTagHex", "G"},
    {"coatPattern.customAccentHex", "D"},
};
// Shown for a letter the breed's palette lacks.
constexpr ColorRGBA kNoBreedColour{128, 128, 128, 255};

// Sound fields with a "Play" button, and the cue it plays.
struct PlayableField {
  std::string_view key;
  SoundCue cue;
};
constexpr PlayableField kPlayable[] = {
    {"soundPack", SoundCue::happyArf},
    {"doneSound", SoundCue::agentDone},
};

// Renders the breed in a default pose and shrinks the picture through a second cairo surface.
// Gives null when either surface cannot be made.
GObjectPtr<GdkPixbuf> thumbnail(const ChibiDogRenderer& renderer, const BreedPreset& breed) {
  const RenderedDog dog = renderer.renderRGBA(breed, {}, PetPose{}, kThumbnailRender);
  CairoSurface picture = dogPicture(dog, kThumbnailRender);
  CairoSurface small(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kThumbnailSide, kThumbnailSide));
  if (!picture || cairo_surface_status(small.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    // The inner scope ends the drawing context before the surface is read into a pixbuf.
    CairoContext cr(cairo_create(small.get()));
    cairo_scale(cr.get(), static_cast<double>(kThumbnailSide) / kThumbnailRender,
                static_cast<double>(kThumbnailSide) / kThumbnailRender);
    cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
    cairo_paint(cr.get());
  }
  return GObjectPtr<GdkPixbuf>(
      gdk_pixbuf_get_from_surface(small.get(), 0, 0, kThumbnailSide, kThumbnailSide));
}

// What "Start at login" has the session start: this program, when it can tell where it is.
std::optional<std::filesystem::path> ownProgram() {
  Result<std::filesystem::path> self = thisExecutable();
  return self.ok() ? std::optional(std::move(*self)) : std::nullopt;
}

GtkWidget* pageGrid() {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), kRowGap);
  gtk_grid_set_column_spacing(GTK_GRID(grid), kColumnGap);
  gtk_container_set_border_width(GTK_CONTAINER(grid), kBorder);
  return grid;
}

}  // namespace

// The order matters: the thumbnails come first because page() hands pictures_ to the controls it
// makes, and the preview exists before its widget is packed. showProfile() runs last, when the
// banner, the first page's controls and the preview are all there to be filled.
SettingsWindow::SettingsWindow(GtkApplication* application, const LoadedSpecs& specs,
                               std::filesystem::path profilePath)
    : specs_(specs), editor_(std::move(profilePath), ownProgram()) {
  const ChibiDogRenderer renderer;
  for (const BreedPreset& breed : specs_.breeds) {
    // A failed thumbnail still takes its place in both lists, so index i stays breed i. pictures_
    // borrows from thumbnails_: when that vector grows, the handles move but the pixbufs do not,
    // so the borrowed pointers stay good.
    thumbnails_.push_back(thumbnail(renderer, breed));
    pictures_.push_back(thumbnails_.back().get());
  }
  preview_ = std::make_unique<PreviewArea>(specs_);

  window_ = gtk_application_window_new(application);
  gtk_window_set_title(GTK_WINDOW(window_), kTitle);
  gtk_window_set_icon_name(GTK_WINDOW(window_), "tailwick");
  gtk_window_set_default_size(GTK_WINDOW(window_), kDefaultWidth, kDefaultHeight);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  banner_ = gtk_info_bar_new();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(banner_), GTK_MESSAGE_WARNING);
  bannerText_ = gtk_label_new(nullptr);
  gtk_label_set_line_wrap(GTK_LABEL(bannerText_), TRUE);
  gtk_label_set_xalign(GTK_LABEL(bannerText_), 0);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(banner_))),
                    bannerText_);
  GtkWidget* start =
      gtk_info_bar_add_button(GTK_INFO_BAR(banner_), "Start _from defaults", kStartFromDefaults);
  g_signal_connect(start, "clicked", G_CALLBACK(onStartFromDefaults), this);
  gtk_box_pack_start(GTK_BOX(column), banner_, FALSE, FALSE, 0);

  GtkWidget* body = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kPreviewGap);
  gtk_container_set_border_width(GTK_CONTAINER(body), kBorder);
  gtk_box_pack_start(GTK_BOX(body), preview_->widget(), FALSE, FALSE, 0);
  GtkWidget* stack = stack_ = gtk_stack_new();
  GtkWidget* switcher = gtk_stack_switcher_new();
  gtk_stack_switcher_set_stack(GTK_STACK_SWITCHER(switcher), GTK_STACK(stack));
  // Each page gets an empty scrolled holder now, so the switcher can list all titles before the
  // pages' controls exist. Holder i belongs to kSettingsPages[i], which buildPage() and
  // onPageShown() rely on.
  for (std::size_t i = 0; i < std::size(kSettingsPages); ++i) {
    pageHolders_[i] = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(pageHolders_[i]), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    const std::string title(kSettingsPages[i].title);
    gtk_stack_add_titled(GTK_STACK(stack), pageHolders_[i], title.c_str(), title.c_str());
  }
  // The first page now, each other one when it is first shown: the window opens sooner.
  buildPage(0);
  // Connected after the first page is built: a later notification for that page finds pageBuilt_
  // set and does nothing.
  g_signal_connect(stack, "notify::visible-child", G_CALLBACK(onPageShown), this);
  GtkWidget* pages = gtk_box_new(GTK_ORIENTATION_VERTICAL, kRowGap);
  gtk_widget_set_halign(switcher, GTK_ALIGN_START);
  gtk_box_pack_start(GTK_BOX(pages), switcher, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(pages), stack, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(body), pages, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), body, TRUE, TRUE, 0);

  said_ = gtk_label_new(nullptr);
  gtk_label_set_xalign(GTK_LABEL(said_), 0);
  gtk_label_set_selectable(GTK_LABEL(said_), TRUE);
  gtk_widget_set_margin_start(said_, kBorder);
  gtk_widget_set_margin_bottom(said_, kBorder);
  gtk_box_pack_start(GTK_BOX(column), said_, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window_), column);

  GFile* file = g_file_new_for_path(editor_.path().c_str());
  // The monitor is null when the file cannot be watched; the window then works without noticing
  // changes made elsewhere.
  monitor_.reset(g_file_monitor_file(file, G_FILE_MONITOR_NONE, nullptr, nullptr));
  g_object_unref(file);
  if (monitor_) g_signal_connect(monitor_.get(), "changed", G_CALLBACK(onFileChanged), this);

  gtk_widget_show_all(window_);
  // Has to follow gtk_widget_show_all(), which makes the banner visible too; showProfile() hides
  // it again when the profile has no problem.
  showProfile();
  // The keyboard starts at the first field of the first page, the dog's name.
  controls_.front()->focus();
}

// detach() disconnects "destroy" first, so destroying the window here does not call onDestroy() on
// a half-destroyed object. If the user has closed the window already, window_ is null and there is
// nothing left to destroy.
SettingsWindow::~SettingsWindow() {
  detach();
  if (window_) gtk_widget_destroy(std::exchange(window_, nullptr));
}

// Runs twice when the user closes the window and this object is destroyed later. The second pass
// must not touch widgets that are gone, so stack_ is cleared here, window_ is cleared by
// onDestroy(), and the timer's id is zeroed once removed.
void SettingsWindow::detach() {
  if (saveTimer_) g_source_remove(saveTimer_);
  saveTimer_ = 0;
  if (monitor_) g_signal_handlers_disconnect_by_data(monitor_.get(), this);
  if (stack_) g_signal_handlers_disconnect_by_data(stack_, this);
  if (window_) g_signal_handlers_disconnect_by_data(window_, this);
  stack_ = nullptr;
  [[maybe_unused]] const Status saved = editor_.saveNow();
}

void SettingsWindow::buildPage(std::size_t index) {
  if (pageBuilt_[index]) return;
  pageBuilt_[index] = true;
  gtk_container_add(GTK_CONTAINER(pageHolders_[index]), page(kSettingsPages[index].page));
  // GTK 3 widgets start hidden, and the show_all of the constructor does not cover a page added
  // after it.
  gtk_widget_show_all(pageHolders_[index]);
}

// Builds the page whose holder became visible, if that has not happened yet. New controls hold no
// values, so showProfile() has to fill them; a page shown again needs neither step.
void SettingsWindow::onPageShown(GObject* stack, GParamSpec*, gpointer data) {
  auto* self = static_cast<SettingsWindow*>(data);
  GtkWidget* shown = gtk_stack_get_visible_child(GTK_STACK(stack));
  for (std::size_t i = 0; i < self->pageHolders_.size(); ++i) {
    if (self->pageHolders_[i] != shown || self->pageBuilt_[i]) continue;
    self->buildPage(i);
    self->showProfile();
  }
}

// Works in two passes, because withMnemonics() gets all labels of the page at once: the first pass
// makes the controls and gathers the labels, the second lays out the rows. Controls of every page
// built share controls_, in the order of building.
GtkWidget* SettingsWindow::page(SettingsPage page) {
  GtkWidget* grid = pageGrid();
  const auto edited = [this](const SettingsField& field, const ControlValue& value) {
    onEdit(field, value);
  };
  std::vector<FieldControl*> onPage;
  std::vector<std::string_view> labels;
  for (const SettingsField& field : settingsFields()) {
    if (field.page != page) continue;
    controls_.push_back(std::make_unique<FieldControl>(field, specs_.breeds, pictures_, edited));
    // The raw pointer outlasts later growth of controls_, since the vector moves the unique_ptrs
    // and not the controls themselves.
    onPage.push_back(controls_.back().get());
    labels.push_back(field.label);
  }
  const std::vector<std::string> marked = withMnemonics(labels);
  int row = 0;
  for (FieldControl* control : onPage) {
    const SettingsField& field = control->field();
    for (const PlayableField& playable : kPlayable) {
      if (playable.key != field.key) continue;
      GtkWidget* play = gtk_button_new_with_label("Play");
      // The click handler is a plain function pointer and can capture nothing, so the cue travels
      // on the button as an integer packed in a pointer.
      g_object_set_data(G_OBJECT(play), "cue", GINT_TO_POINTER(static_cast<int>(playable.cue)));
      g_signal_connect(play, "clicked", G_CALLBACK(+[](GtkButton* button, gpointer self) {
                         auto* window = static_cast<SettingsWindow*>(self);
                         const auto cue = static_cast<SoundCue>(
                             GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "cue")));
                         // Plays with the editor's current profile, so a sound just chosen is
                         // heard before it is saved.
                         if (auto failed = window->sounds_.play(cue, window->editor_.profile())) {
                           window->say(*failed);
                         }
                       }),
                       this);
      gtk_box_pack_start(GTK_BOX(control->widget()), play, FALSE, FALSE, 0);
    }
    // `row` is both the grid row and the index into `marked`, so the fields must fill the grid
    // from row 0 without gaps. Rows without a field, such as the ones below, can only come after
    // this loop.
    addRow(grid, row, marked[static_cast<std::size_t>(row)], control->widget(), control->input());
    ++row;
  }
  if (page == SettingsPage::dog) {
    GtkWidget* reset = gtk_button_new_with_label("Reset appearance");
    gtk_widget_set_halign(reset, GTK_ALIGN_START);
    g_signal_connect(reset, "clicked", G_CALLBACK(onResetAppearance), this);
    gtk_grid_attach(GTK_GRID(grid), reset, 1, row++, 1, 1);
  }
  if (page == SettingsPage::agents) {
    agents_ = std::make_unique<AgentsTable>();
    gtk_grid_attach(GTK_GRID(grid), agents_->widget(), 0, row++, 2, 1);
  }
  return grid;
}

void SettingsWindow::addRow(GtkWidget* grid, int row, const std::string& label, GtkWidget* control,
                            GtkWidget* target) {
  GtkWidget* name = gtk_label_new_with_mnemonic(label.c_str());
  gtk_label_set_xalign(GTK_LABEL(name), 1);
  gtk_label_set_mnemonic_widget(GTK_LABEL(name), target);
  gtk_grid_attach(GTK_GRID(grid), name, 0, row, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), control, 1, row, 1, 1);
}

// The one place where the editor's state reaches the widgets. It covers the controls of the pages
// built so far, which is why a page built later calls it again.
void SettingsWindow::showProfile() {
  const DogProfile& profile = editor_.profile();
  const CharacterPalette breedColours = previewLook(profile, specs_).breed.resolvedPalette();
  for (const std::unique_ptr<FieldControl>& control : controls_) {
    // A field missing from kColourLetters, or a letter missing from the palette, keeps this grey.
    // For example "bellyHex" looks up "B" and takes the breed's colour when the palette has it.
    ColorRGBA breedColour = kNoBreedColour;
    for (const ColourLetter& colour : kColourLetters) {
      if (colour.key != control->field().key) continue;
      if (const auto found = breedColours.find(colour.letter); found != breedColours.end()) {
        breedColour = found->second;
      }
    }
    control->show(profile, breedColour);
    // While the profile file does not read, no field can be edited, leaving the banner's button as
    // the way on.
    control->setSensitive(!editor_.problem());
  }
  preview_->show(profile);
  if (editor_.problem()) {
    const std::string& problem = *editor_.problem();
    // A full stop is added only where the problem lacks one: "bad value" becomes "bad value.
    // Nothing is saved", and "bad value." is left as it is.
    const std::string text = "The profile file does not read: " + problem +
                             (problem.ends_with('.') ? "" : ".") +
                             " Nothing is saved until you start from the defaults; the file is "
                             "moved aside first, not overwritten.";
    gtk_label_set_text(GTK_LABEL(bannerText_), text.c_str());
    gtk_widget_show_all(banner_);
  } else {
    gtk_widget_hide(banner_);
  }
}

void SettingsWindow::say(const std::string& text) {
  gtk_label_set_text(GTK_LABEL(said_), text.c_str());
}

// A refused edit is explained at the foot of the window and arms no save; an accepted one clears
// the earlier message. showProfile() runs either way, so after a refusal the control again shows
// what the editor holds.
void SettingsWindow::onEdit(const SettingsField& field, const ControlValue& value) {
  if (Status edited = editor_.edit(field, value, Clock::now()); !edited.ok()) {
    say(edited.description());
  } else {
    say("");
    armSave();
  }
  showProfile();
}

// Replaces any waiting timer with one for the editor's current due time, so there is at most one.
// With nothing due it only cancels, which lets callers use it without knowing whether anything
// changed.
void SettingsWindow::armSave() {
  if (saveTimer_) g_source_remove(saveTimer_);
  saveTimer_ = 0;
  const std::optional<Clock::time_point> due = editor_.saveDueAt();
  if (!due) return;
  // Rounded up so the timer does not fire before the save is due: 299.4 ms left becomes 300, where
  // 299 would be too early. A due time already past counts as zero, since a negative wait would
  // turn into a huge unsigned one.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
      std::max(Clock::duration::zero(), *due - Clock::now()));
  saveTimer_ = g_timeout_add(static_cast<guint>(wait.count()), onSaveDue, this);
}

gboolean SettingsWindow::onSaveDue(gpointer data) {
  auto* self = static_cast<SettingsWindow*>(data);
  // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten first; otherwise armSave()
  // or detach() would try to remove a source that no longer exists.
  self->saveTimer_ = 0;
  if (Status saved = self->editor_.saveIfDue(Clock::now()); !saved.ok()) {
    self->say("Not saved: " + saved.description());
    self->showProfile();
  }
  return G_SOURCE_REMOVE;
}

// The kind of event is ignored: each one, including those caused by this window's own saves, asks
// the editor to reload. The controls are refreshed only when reload() returns true.
void SettingsWindow::onFileChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent,
                                   gpointer data) {
  auto* self = static_cast<SettingsWindow*>(data);
  if (self->editor_.reload()) self->showProfile();
}

// There are three outcomes: a failure is described, a path says where the old file now is, and an
// empty optional means there is no such path to report. The controls are refreshed in each case,
// which also hides the banner once the problem is gone.
void SettingsWindow::onStartFromDefaults(GtkButton*, gpointer data) {
  auto* self = static_cast<SettingsWindow*>(data);
  Result<std::optional<std::filesystem::path>> moved = self->editor_.startFromDefaults();
  if (!moved.ok()) {
    self->say(moved.description());
  } else if (*moved) {
    self->say("The unreadable profile is kept as " + (*moved)->string());
  }
  self->showProfile();
  self->armSave();
}

void SettingsWindow::onResetAppearance(GtkButton*, gpointer data) {
  auto* self = static_cast<SettingsWindow*>(data);
  if (Status reset = self->editor_.resetAppearance(Clock::now()); !reset.ok()) {
    self->say(reset.description());
  }
  self->showProfile();
  // Reached after a failure too; armSave() goes by the editor's due time and not by the result
  // above.
  self->armSave();
}

void SettingsWindow::onDestroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<SettingsWindow*>(data);
  // GTK is already destroying the window, so the pointer is dropped before detach(). From then on
  // present() does nothing and the destructor does not destroy the window a second time.
  self->window_ = nullptr;
  self->detach();
}

}  // namespace tailwick::app
