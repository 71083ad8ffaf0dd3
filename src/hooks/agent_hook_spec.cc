#include "tailwick/hooks/agent_hook_spec.h"

#include <algorithm>

#include "tailwick/platform/paths.h"

namespace tailwick::hooks {

std::filesystem::path AgentHookSpec::url() const {
  return platform::homeDirectory() / relativePath;
}

std::span<const AgentHookSpec> AgentHookSpec::all() { return kAgentHookSpecs; }

const AgentHookSpec* AgentHookSpec::spec(AICodingTool tool) {
  for (const AgentHookSpec& candidate : kAgentHookSpecs) {
    if (candidate.tool == tool) return &candidate;
  }
  return nullptr;
}

bool AgentHookSpec::operator==(const AgentHookSpec& other) const {
  return tool == other.tool && relativePath == other.relativePath &&
         detectDirectory == other.detectDirectory && format == other.format &&
         std::ranges::equal(events, other.events);
}

}  // namespace tailwick::hooks
