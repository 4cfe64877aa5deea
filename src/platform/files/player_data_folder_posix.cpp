/*
 * Picks the player's folder on POSIX systems: PlayerDataFolder hands the XDG_DATA_HOME and HOME
 * values to XdgPlayerDataFolder and sets the problem text only when that gives none.
 */
#include "platform/files/player_data_folder_posix.h"

#include <cstdlib>
#include <filesystem>

#include "platform/files/player_data_folder.h"

namespace pimbley::platform {

namespace fs = std::filesystem;

std::optional<std::string> XdgPlayerDataFolder(const char* xdgDataHome, const char* home) {
    // An empty or relative XDG_DATA_HOME falls through to HOME, which must be absolute as well.
    if (xdgDataHome != nullptr && *xdgDataHome == '/')
        return (fs::path(xdgDataHome) / "pimbley").lexically_normal().string();
    if (home != nullptr && *home == '/')
        return (fs::path(home) / ".local" / "share" / "pimbley").lexically_normal().string();
    return std::nullopt;
}

std::optional<std::string> PlayerDataFolder(std::string& problem) {
    std::optional<std::string> folder =
        XdgPlayerDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) problem = "set HOME, or XDG_DATA_HOME to an absolute path";
    return folder;
}

}  // namespace pimbley::platform
