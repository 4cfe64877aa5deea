#include "app/player_folder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace pimbley {

namespace {

namespace fs = std::filesystem;

constexpr const char* kInfo = "Info";
// Endings of the names used while a new content folder is swapped in; a
// start interrupted between the steps leaves them behind, and the next start
// removes them.
constexpr const char* kStagingEnding = ".staging";
constexpr const char* kOldEnding = ".old";

bool HoldsContent(const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(folder / kInfo / "screens.txt", ec);
}

// The first line of a small text file, without its line end; empty when missing.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;  // FNV-1a
    }
}

std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// The content folders of an installed tree: every folder in it. The game
// reads Info, and InfoEasy for the easy puzzle boards; whatever else a
// release puts beside them is content too. Sorted, so that staging and the
// version fingerprint do not depend on the order of the directory listing.
std::vector<std::string> ContentFolders(const fs::path& installed) {
    std::vector<std::string> folders;
    std::error_code ec;
    for (auto it = fs::directory_iterator(installed, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code entryEc;
        if (it->is_directory(entryEc)) folders.push_back(it->path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Replaces a small file by writing a temporary beside it and renaming it over.
bool WriteReplacing(const fs::path& file, const std::string& text) {
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

// The installed files may be read only; the copy must not be, since the game
// copies script variants over its base files.
void MakeOwnerWritable(const fs::path& folder, std::error_code& ec) {
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec) return;
    }
}

std::string Describe(const std::string& what, const fs::path& path, const std::error_code& ec) {
    return what + " '" + path.string() + "': " + ec.message();
}

}  // namespace

std::optional<std::string> InstalledContentFolder(const std::string& executableFolder) {
    if (executableFolder.empty()) return std::nullopt;
    const fs::path installed = fs::path(executableFolder).parent_path() / "share" / "pimbley";
    if (!HoldsContent(installed)) return std::nullopt;
    return installed.lexically_normal().string();
}

std::string InstalledContentVersion(const std::string& installedFolder) {
    const fs::path root(installedFolder);
    std::string declared = FirstLine(root / kContentVersionFile);
    if (!declared.empty()) return declared;

    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& folder : ContentFolders(root)) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            const auto size = it->file_size(fileEc);
            const auto time = it->last_write_time(fileEc).time_since_epoch().count();
            entries.emplace_back(it->path().lexically_relative(root).generic_string(),
                                 std::to_string(size) + ":" + std::to_string(time));
        }
    }
    std::sort(entries.begin(), entries.end());
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const auto& [name, stamp] : entries) {
        Mix(hash, name);
        Mix(hash, std::string_view("\0", 1));
        Mix(hash, stamp);
        Mix(hash, "\n");
    }
    return "files-" + Hex(hash);
}

StageResult StagePlayerFolder(const std::string& installedFolder, const std::string& playerFolder) {
    StageResult result;
    const fs::path installed(installedFolder);
    const fs::path player(playerFolder);
    std::error_code ec;
    fs::create_directories(player, ec);
    if (ec) {
        result.error = Describe("cannot create the player's folder", player, ec);
        return result;
    }

    const std::string version = InstalledContentVersion(installedFolder);
    if (FirstLine(player / kStagedVersionFile) == version && HoldsContent(player)) {
        result.ok = true;
        return result;
    }

    // Each content folder is copied whole beside its old copy, then swapped
    // in. The version is recorded only after the last one, so a start
    // interrupted anywhere restages them all the next time.
    for (const std::string& folder : ContentFolders(installed)) {
        const fs::path staging = player / (folder + kStagingEnding);
        const fs::path old = player / (folder + kOldEnding);
        fs::remove_all(staging, ec);
        fs::remove_all(old, ec);
        ec.clear();
        fs::copy(installed / folder, staging, fs::copy_options::recursive, ec);
        if (!ec) MakeOwnerWritable(staging, ec);
        if (ec) {
            result.error = Describe("cannot copy the game's content into", staging, ec);
            fs::remove_all(staging, ec);
            return result;
        }
        if (fs::exists(player / folder, ec)) fs::rename(player / folder, old, ec);
        if (!ec) fs::rename(staging, player / folder, ec);
        if (ec) {
            result.error = Describe("cannot replace the game's content in", player, ec);
            return result;
        }
        fs::remove_all(old, ec);
    }
    if (!WriteReplacing(player / kStagedVersionFile, version + "\n")) {
        result.error = "cannot write '" + (player / kStagedVersionFile).string() + "'";
        return result;
    }
    result.ok = true;
    result.copied = true;
    return result;
}

DefaultFolder ChooseDefaultProgramFolder(const std::string& executableFolder,
                                         const PlayerFolderLookup& playerFolder) {
    DefaultFolder chosen;
    const std::optional<std::string> installed = InstalledContentFolder(executableFolder);
    if (HoldsContent(executableFolder) || !installed) {
        chosen.folder = executableFolder;
        return chosen;
    }
    std::string noPlayerFolder;
    const std::optional<std::string> player = playerFolder(noPlayerFolder);
    if (!player) {
        chosen.error = "there is no folder for the player's files (" + noPlayerFolder + ")";
        return chosen;
    }
    const StageResult staged = StagePlayerFolder(*installed, *player);
    if (!staged.ok) {
        chosen.error = staged.error;
        return chosen;
    }
    chosen.folder = *player;
    return chosen;
}

}  // namespace pimbley
