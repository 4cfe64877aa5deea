/*
 * Finds the executable's folder on Windows from the module's own path and turns folder names into
 * absolute ones. Wide paths are narrowed to the program's narrow text, and argv0 is the fallback
 * when the system gives no usable name.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "platform/files/executable_folder.h"
#include "platform/files/wide_path_win32.h"

namespace pimbley::platform {

std::string ExecutableFolder(const char* argv0) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) break;
        if (n < buffer.size()) {
            std::wstring exe(buffer.data(), n);
            const std::size_t slash = exe.find_last_of(L"\\/");
            if (slash == std::wstring::npos) break;
            std::wstring folder = exe.substr(0, slash);
            std::string text;
            // The program's paths are Windows-1252; a folder named outside
            // that code page is reached through its short (8.3) name.
            if (!NarrowPath(folder, text)) {
                std::vector<wchar_t> shortName(folder.size() + 1);
                const DWORD s = GetShortPathNameW(folder.c_str(), shortName.data(),
                                                  static_cast<DWORD>(shortName.size()));
                // A short name that fails, does not fit, or still cannot be narrowed sends the
                // search on to argv0.
                if (s == 0 || s >= shortName.size() ||
                    !NarrowPath(std::wstring_view(shortName.data(), s), text))
                    break;
            }
            return text;
        }
        // A result equal to the buffer size means the name was cut off, so the buffer doubles and
        // the call repeats.
        buffer.resize(buffer.size() * 2);
    }
    // Fallback: argv0 made absolute, minus its last component.
    if (argv0 == nullptr || *argv0 == '\0') return {};
    const std::string path = ProgramFolderText(argv0);
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ProgramFolderText(const std::string& folder) {
    const std::wstring wide = WidePath(folder);
    std::wstring full(MAX_PATH, L'\0');
    // When the buffer is too small, the call returns the size it needs, terminator included, and
    // the second call fills a buffer of that size.
    DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n + 1);
        n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    // The text starts as the folder as given, and that is what remains when GetFullPathNameW gives
    // no full path.
    std::string text = folder;
    if (n > 0 && n < full.size()) NarrowPath(std::wstring_view(full.data(), n), text);
    // A drive's root keeps its separator ("C:\").
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return text;
}

}  // namespace pimbley::platform
