#include <SDL.h>
#include <windows.h>

#include <string>

#include "platform/files/player_data_folder.h"
#include "platform/files/wide_path_win32.h"

namespace pimbley::platform {

std::optional<std::string> PlayerDataFolder(std::string& problem) {
    // %APPDATA%\Pimbley\, made by SDL when missing; SDL answers in UTF-8.
    char* pref = SDL_GetPrefPath("", "Pimbley");
    if (pref == nullptr) {
        problem = "Windows names no application data folder (APPDATA)";
        return std::nullopt;
    }
    const std::string utf8 = pref;
    SDL_free(pref);
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    while (!wide.empty() && wide.back() == L'\\') wide.pop_back();
    std::string folder;
    // The program's paths are Windows-1252; a user name outside that code
    // page is reached through the folder's short (8.3) name.
    if (!NarrowPath(wide, folder)) {
        std::wstring shortName(wide.size() + 1, L'\0');
        const DWORD s =
            GetShortPathNameW(wide.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
        if (s == 0 || s >= shortName.size() ||
            !NarrowPath(std::wstring_view(shortName.data(), s), folder)) {
            problem = "the application data folder's name cannot be written in Windows-1252";
            return std::nullopt;
        }
    }
    return folder;
}

}  // namespace pimbley::platform
