#pragma once
// Where an installed game runs. The installed content tree (<prefix>/share/
// pimbley) is read only and shared by every user, but the game writes into its
// program folder: settings files, the saved game, the help flags, the crash
// marker, the event log and the illness-script variants copied over their base
// files in Info. So an installed game runs on a program folder of the player's
// own (platform/files/player_data_folder.h says where), whose content folders
// (every folder of the installed tree: Info, and InfoEasy for the easy puzzles)
// are copies of the installed ones. The copy is made at the first start and
// made again whenever the installed content's version changes; the player's
// files beside the content folders are never touched by it.
#include <functional>
#include <optional>
#include <string>

namespace pimbley {

// The file in an installed content tree that names its version (one line).
inline constexpr const char* kContentVersionFile = "content-version.txt";
// The file in the player's folder that names the version its Info was copied from.
inline constexpr const char* kStagedVersionFile = "staged-content-version.txt";

// The installed content tree for a program in `executableFolder`
// (<prefix>/bin): <prefix>/share/pimbley when it holds Info/screens.txt.
std::optional<std::string> InstalledContentFolder(const std::string& executableFolder);

// The version of an installed content tree: the first line of its
// content-version.txt, or, when that is missing, a fingerprint of the names,
// sizes and modification times of the files of its content folders (so a hand-made tree still
// restages when it changes).
std::string InstalledContentVersion(const std::string& installedFolder);

struct StageResult {
    bool ok = false;
    bool copied = false;  // Info was (re)copied on this start
    std::string error;    // what went wrong, for the player
};

// Makes `playerFolder` a program folder for the content in `installedFolder`:
// creates it when missing and, unless its staged version already equals the
// installed one, replaces each of its content folders with a fresh copy of the
// installed one. Each new copy is built beside the old one and swapped in, so
// an interrupted start leaves whole folders (old or new) and restages next
// time. Nothing outside the content folders is written except the
// staged-version file.
StageResult StagePlayerFolder(const std::string& installedFolder, const std::string& playerFolder);

struct DefaultFolder {
    std::string folder;  // the program folder to run on; empty on error
    std::string error;
};

// The program folder when --program-folder is not given, for a program in
// `executableFolder`: that folder itself when it holds a content tree (a build
// tree or a folder made by hand, as before); else, for an installed program,
// the player's folder staged from the installed content; else the program's
// folder (whose missing content is reported as usual).
// Asked only for an installed program: the system's folder for the player's
// files, or none with what the player could do about it (as
// platform::PlayerDataFolder).
using PlayerFolderLookup = std::function<std::optional<std::string>(std::string& problem)>;
DefaultFolder ChooseDefaultProgramFolder(const std::string& executableFolder,
                                         const PlayerFolderLookup& playerFolder);

}  // namespace pimbley
