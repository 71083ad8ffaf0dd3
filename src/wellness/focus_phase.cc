#include "tailwick/text/raw_values.h"
#include "tailwick/wellness/focus_snapshot.h"

namespace tailwick {
namespace {

struct FocusPhaseRow {
  FocusPhase value;
  std::string_view raw;
};

constexpr FocusPhaseRow kFocusPhaseRows[] = {
    {FocusPhase::idle, "idle"},
    {FocusPhase::focusing, "focusing"},
    {FocusPhase::onBreak, "onBreak"},
};

}  // namespace

std::string_view rawValue(FocusPhase phase) { return rowFor(kFocusPhaseRows, phase).raw; }

std::optional<FocusPhase> focusPhaseFromRaw(std::string_view raw) {
  return caseFromRaw(kFocusPhaseRows, raw);
}

}  // namespace tailwick
