#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "base/text_compare.h"
#include "platform/files/native_file_system.h"
#include "platform/files/wide_path_win32.h"

namespace pimbley::platform {
namespace fs = std::filesystem;

// Windows' file systems already match names ignoring case, so reads and
// writes go to them as the path is written (in UTF-16): no listings are read
// or cached here. Resolve asks for the names as they are on disk, so that one
// file has one spelling as on other systems (caches key on it, and a
// replacement keeps the old file's name).

namespace {

// Whether Windows can hold a file at this path: no component is a device
// name (CON, NUL, COM1, ... also with an extension), holds a character
// Windows forbids, or ends in a dot or a blank (Windows would drop those and
// reach another file). Such a path names no file, whatever the disk holds.
bool WindowsCanHold(std::string_view path) {
    static constexpr const char* kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",
                                               "COM3", "COM4", "COM5", "COM6", "COM7",   "COM8",
                                               "COM9", "LPT1", "LPT2", "LPT3", "LPT4",   "LPT5",
                                               "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};
    std::size_t start = 0;
    // A drive ("C:") or the "\\?\" and "\\server\share" forms lead the path.
    if (path.size() >= 2 && path[1] == ':') start = 2;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == "." || component == "..") continue;
        for (const char c : component) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' ||
                c == '*')
                return false;
        }
        if (component.back() == '.' || component.back() == ' ') return false;
        std::string stem(component.substr(0, component.find('.')));
        while (!stem.empty() && stem.back() == ' ') stem.pop_back();
        for (const char* device : kDevices) {
            if (EqualsIgnoreCase(stem, device)) return false;
        }
    }
    return true;
}

// Writes all of `bytes` to fd. `limit` stops the write early (the failure
// hook); the result is false then.
bool WriteFully(int fd, std::string_view bytes, std::optional<std::size_t> limit) {
    std::size_t toWrite = bytes.size();
    bool cutShort = false;
    if (limit && *limit < toWrite) {
        toWrite = *limit;
        cutShort = true;
    }
    std::size_t done = 0;
    while (done < toWrite) {
        const std::size_t chunk = std::min<std::size_t>(toWrite - done, 1u << 30);
        const int n = ::_write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return !cutShort;
}

bool ReadFd(int fd, std::string& out) {
    char chunk[65536];
    for (;;) {
        const int n = ::_read(fd, chunk, sizeof chunk);
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

bool IsRegularFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether the file at `file` holds exactly `bytes`.
bool HoldsExactly(const std::wstring& file, std::string_view bytes) {
    const int fd = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return false;
    std::string held;
    const bool ok = ReadFd(fd, held);
    ::_close(fd);
    return ok && held == bytes;
}

}  // namespace

NativeFileSystem::NativeFileSystem() = default;
NativeFileSystem::~NativeFileSystem() = default;

const NativeFileSystem::DirListing* NativeFileSystem::Listing(const fs::path&, bool) {
    return nullptr;
}

void NativeFileSystem::Forget(const fs::path&) {}

void NativeFileSystem::InvalidateCache() {
    listings_.clear();
}

fs::path NativeFileSystem::ResolveOnce(std::string_view path, bool, bool& fullyMatched) {
    const fs::path written(WidePath(path));
    fullyMatched = false;
    // A path that names no file, or one led by "\\" (a share or a device
    // namespace, whose leading parts are no folders), stays as written.
    if (!WindowsCanHold(path) || written.root_name().native().size() > 2) return written;
    fs::path result = written.root_path();
    bool matching = true;
    for (const fs::path& part : written.relative_path()) {
        if (part.empty()) continue;  // a trailing separator
        if (matching && part != L"." && part != L"..") {
            WIN32_FIND_DATAW found;
            const HANDLE search = FindFirstFileExW((result / part).c_str(), FindExInfoBasic, &found,
                                                   FindExSearchNameMatch, nullptr, 0);
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
                result /= found.cFileName;
                continue;
            }
            // Nothing matches from here on: the tail stays as written.
            matching = false;
        }
        result /= part;
    }
    fullyMatched = matching;
    return result;
}

fs::path NativeFileSystem::Resolve(std::string_view path) {
    bool fullyMatched = false;
    return ResolveOnce(path, false, fullyMatched);
}

bool NativeFileSystem::Exists(std::string_view path) {
    return WindowsCanHold(path) && IsRegularFile(WidePath(path));
}

std::optional<FileStamp> NativeFileSystem::Stamp(std::string_view path) {
    if (!WindowsCanHold(path)) return std::nullopt;
    const fs::path resolved = Resolve(path);
    std::error_code ec;
    FileStamp stamp;
    stamp.size = fs::file_size(resolved, ec);
    if (!ec) stamp.written = fs::last_write_time(resolved, ec);
    if (ec) return std::nullopt;
    return stamp;
}

bool NativeFileSystem::ReadAll(std::string_view path, std::string& bytes) {
    if (!WindowsCanHold(path)) return false;
    const std::wstring native = WidePath(path);
    const int fd = ::_wopen(native.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return false;
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        ::_close(fd);
        return false;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(info.st_size));
    const bool ok = ReadFd(fd, out);
    ::_close(fd);
    if (!ok) return false;
    bytes = std::move(out);
    return true;
}

bool NativeFileSystem::WriteAtomically(std::string_view path, std::string_view bytes) {
    std::optional<std::size_t> limit = std::exchange(failAfter_, std::nullopt);
    if (!WindowsCanHold(path)) return false;
    const fs::path target = Resolve(path);
    const std::wstring targetName = target.native();

    // A file that already holds exactly these bytes is left as it is: the
    // result is the same, without the cost of making a new file durable.
    if (!limit && IsRegularFile(targetName) && HoldsExactly(targetName, bytes)) return true;

    static std::atomic<unsigned> counter{0};
    const std::wstring temp = (target.parent_path() / (L"." + target.filename().native() + L".tmp" +
                                                       std::to_wstring(GetCurrentProcessId()) +
                                                       L"_" + std::to_wstring(counter++)))
                                  .native();
    const int fd = ::_wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    bool ok = WriteFully(fd, bytes, limit);
    // _commit is FlushFileBuffers: the bytes are on the disk before the new
    // file takes the old one's place.
    ok = ok && (syncCall_ != nullptr ? syncCall_(fd) : ::_commit(fd)) == 0;
    ok = (::_close(fd) == 0) && ok;
    ok = ok && MoveFileExW(temp.c_str(), targetName.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        ::_wunlink(temp.c_str());
        return false;
    }
    return true;
}

bool NativeFileSystem::Append(std::string_view path, std::string_view bytes) {
    std::optional<std::size_t> limit = std::exchange(failAfter_, std::nullopt);
    if (!WindowsCanHold(path)) return false;
    const std::wstring target = WidePath(path);
    const int fd =
        ::_wopen(target.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    bool ok = WriteFully(fd, bytes, limit);
    ok = (::_close(fd) == 0) && ok;
    return ok;
}

void NativeFileSystem::Delete(std::string_view path) {
    if (!WindowsCanHold(path)) return;
    const std::wstring target = WidePath(path);
    if (!IsRegularFile(target)) return;
    // Make it writable first, so a read-only file goes too.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(target.c_str());
}

}  // namespace pimbley::platform
