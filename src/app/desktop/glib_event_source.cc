#include "glib_event_source.h"

#include <glib.h>

#include <algorithm>
#include <vector>

namespace tailwick::app {

// The GSource with its bookkeeping: the tags of the descriptors handed to GLib, and the manager's
// generation they were taken at.
struct GLibEventSource::Glue {
  GSource base;
  GLibEventSource* owner;
  std::vector<std::pair<int, gpointer>>* tags;
  std::uint64_t generation;
  bool synced;

  static Glue* of(GSource* source) { return reinterpret_cast<Glue*>(source); }

  void syncDescriptors() {
    const std::uint64_t now = owner->events_.generation();
    if (synced && now == generation) return;
    for (const auto& [fd, tag] : *tags) g_source_remove_unix_fd(&base, tag);
    tags->clear();
    for (const int fd : owner->events_.watchedDescriptors()) {
      const auto condition = static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR);
      tags->emplace_back(fd, g_source_add_unix_fd(&base, fd, condition));
    }
    generation = now;
    synced = true;
  }

  static gboolean prepare(GSource* source, gint* timeout) {
    Glue* glue = of(source);
    glue->syncDescriptors();
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(glue->owner->deadline_() - Clock::now());
    *timeout = static_cast<gint>(std::clamp<long long>(left.count(), 0, 60'000));
    return *timeout == 0;
  }

  static gboolean check(GSource* source) {
    Glue* glue = of(source);
    for (const auto& [fd, tag] : *glue->tags) {
      if (g_source_query_unix_fd(source, tag) != 0) return TRUE;
    }
    return Clock::now() >= glue->owner->deadline_();
  }

  static gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
    Glue* glue = of(source);
    std::vector<int> ready;
    for (const auto& [fd, tag] : *glue->tags) {
      if (g_source_query_unix_fd(source, tag) != 0) ready.push_back(fd);
    }
    GLibEventSource* owner = glue->owner;
    if (!ready.empty()) owner->events_.dispatch(ready);
    if (Clock::now() >= owner->deadline_()) owner->onDeadline_();
    return G_SOURCE_CONTINUE;
  }

  static void finalize(GSource* source) { delete of(source)->tags; }

  static GSourceFuncs functions;
};

GSourceFuncs GLibEventSource::Glue::functions = {prepare,  check,   dispatch,
                                                 finalize, nullptr, nullptr};

GLibEventSource::GLibEventSource(EventManager& events, Deadline deadline,
                                 std::function<void()> onDeadline)
    : events_(events), deadline_(std::move(deadline)), onDeadline_(std::move(onDeadline)) {
  source_ = g_source_new(&Glue::functions, sizeof(Glue));
  Glue* glue = Glue::of(source_);
  glue->owner = this;
  glue->tags = new std::vector<std::pair<int, gpointer>>();
  glue->generation = 0;
  glue->synced = false;
  g_source_set_name(source_, "tailwick runtime");
  g_source_attach(source_, nullptr);
}

GLibEventSource::~GLibEventSource() {
  g_source_destroy(source_);
  g_source_unref(source_);
}

}  // namespace tailwick::app
