#pragma once
// The folder of the player's own files, which an installed game runs on (its
// settings, saved game and copy of the content): where each system keeps a
// user's application data.
#include <optional>
#include <string>

namespace pimbley::platform {

// The player's folder (Windows makes it when missing); none when the system gives none,
// with what the player could do about it in `problem`.
std::optional<std::string> PlayerDataFolder(std::string& problem);

}  // namespace pimbley::platform
