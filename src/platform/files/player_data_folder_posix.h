#pragma once
// The XDG base-directory rule behind PlayerDataFolder on POSIX systems.
#include <optional>
#include <string>

namespace pimbley::platform {

// "$XDG_DATA_HOME/pimbley" when XDG_DATA_HOME is an absolute path (a relative
// one is ignored, as the base-directory rules say), else
// "$HOME/.local/share/pimbley"; none when neither is usable. The arguments
// are the variables' values (null when unset).
std::optional<std::string> XdgPlayerDataFolder(const char* xdgDataHome, const char* home);

}  // namespace pimbley::platform
