/*
 * Finds the executable's folder on POSIX systems, first through Linux's /proc/self/exe link and
 * otherwise from argv0 made absolute and resolved. It also turns a folder into the absolute form,
 * with no trailing slash, that the program keeps.
 */
#include <filesystem>
#include <system_error>

#include "platform/files/executable_folder.h"

namespace pimbley::platform {

std::string ExecutableFolder(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Linux names the running image here, whatever the current folder or the
    // way the program was started.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        if (argv0 == nullptr || *argv0 == '\0') return {};
        exe = fs::absolute(fs::path(argv0), ec);
        if (ec) return {};
        fs::path canonical = fs::weakly_canonical(exe, ec);
        if (!ec) exe = canonical;
    }
    return exe.parent_path().string();
}

std::string ProgramFolderText(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path absolute = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    // If resolving fails, the folder is kept as given. The trailing-slash loop below stops at one
    // character, so "/" survives.
    if (ec) absolute = folder;
    std::string text = absolute.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace pimbley::platform
