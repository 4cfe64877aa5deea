#pragma once
// The patients' progress rule: "default" moves on to "better1", "betterN" to
// "betterN+1", any other state stays. Shared by the object and the content
// checker so that the two cannot read a progress state differently.
#include <optional>
#include <string>

namespace pimbley {

// The state after `state`; nullopt when `state` holds "better" without a
// whole number after it (or with the largest one), which stays as it is.
std::optional<std::string> NextProgressState(const std::string& state);

}  // namespace pimbley
