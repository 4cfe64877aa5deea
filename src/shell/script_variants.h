#pragma once
// Difficulty-dependent illness scripts: before any script is read, the easier
// ("safemode") or the normal ("normalmode") variant of each is copied over the
// script file the content names.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/illness_script_names.h"

namespace pimbley {

// Copies one variant of each illness script into place. A missing variant is
// printed to stderr and the script in use is kept; the problems are returned so
// that start-up can write them to the event log once it exists.
std::vector<std::string> SelectIllnessScripts(bool easy);

}  // namespace pimbley
