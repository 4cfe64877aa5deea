#include <windows.h>

#include <string>
#include <vector>

#include "platform/files/wide_path_win32.h"
#include "platform/ui/font_lookup.h"

namespace pimbley::platform {

namespace {

// The package ships the font in fonts\ beside the executable, so the dialogs
// look the same on every machine.
constexpr const wchar_t* kRegularFace = L"LiberationSans-Regular.ttf";

std::wstring ExecutableFolderWide() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            std::wstring exe(buffer.data(), n);
            const std::size_t slash = exe.find_last_of(L"\\/");
            return slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string FindDialogFontFile() {
    const std::wstring folder = ExecutableFolderWide();
    if (folder.empty()) return {};
    const std::wstring file = folder + L"\\fonts\\" + kRegularFace;
    // SDL opens files by UTF-8 names.
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    return Utf8FromWide(file);
}

}  // namespace pimbley::platform
