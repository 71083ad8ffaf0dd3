#include "cli_run.h"

#include "tailwick/text/unicode_text.h"

namespace tailwick::app {
namespace {

// What the finishing callback needs, owned by the read under way: it outlives the CLIRun when
// that goes first.
struct Reading {
  GObjectPtr<GCancellable> cancellable;
  CLIRun::Finished finished;
};

void onCommunicated(GObject* process, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reading> reading(static_cast<Reading*>(data));
  gchar* output = nullptr;
  GError* error = nullptr;
  const gboolean read =
      g_subprocess_communicate_utf8_finish(G_SUBPROCESS(process), result, &output, nullptr, &error);
  // Its owner is gone (a read that had just ended when it went is dropped too).
  const bool abandoned = g_cancellable_is_cancelled(reading->cancellable.get());
  CLIOutcome outcome;
  if (read) {
    outcome.succeeded = g_subprocess_get_successful(G_SUBPROCESS(process));
    outcome.said = text::trimmed(output ? output : "");
  } else {
    outcome.said = error->message;
  }
  g_free(output);
  if (error) g_error_free(error);
  if (!abandoned) reading->finished(outcome);
}

}  // namespace

Result<std::unique_ptr<CLIRun>> CLIRun::start(const std::filesystem::path& cli,
                                              const std::vector<std::string>& arguments,
                                              Finished finished) {
  std::vector<const char*> argv = {cli.c_str()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* process =
      g_subprocess_newv(argv.data(),
                        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                      G_SUBPROCESS_FLAGS_STDERR_MERGE),
                        &error);
  if (!process) {
    Error failed{error->message};
    g_error_free(error);
    return failed;
  }
  GObjectPtr<GCancellable> cancellable(g_cancellable_new());
  auto* reading =
      new Reading{GObjectPtr<GCancellable>(G_CANCELLABLE(g_object_ref(cancellable.get()))),
                  std::move(finished)};
  g_subprocess_communicate_utf8_async(process, nullptr, cancellable.get(), onCommunicated, reading);
  g_object_unref(process);  // the read keeps it until it is done
  return std::unique_ptr<CLIRun>(new CLIRun(std::move(cancellable)));
}

CLIRun::CLIRun(GObjectPtr<GCancellable> cancellable) : cancellable_(std::move(cancellable)) {}

CLIRun::~CLIRun() { g_cancellable_cancel(cancellable_.get()); }

}  // namespace tailwick::app
