#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "platform/files/native_file_system.h"

namespace pimbley::platform {
namespace fs = std::filesystem;

namespace {

std::string ListingKey(const fs::path& dir) {
    return dir.empty() ? std::string(".") : dir.native();
}

// Writes all of `bytes` to fd, retrying short writes. `limit` stops the write
// early (the failure hook); the result is false then.
bool WriteFully(int fd, std::string_view bytes, std::optional<std::size_t> limit) {
    std::size_t toWrite = bytes.size();
    bool cutShort = false;
    if (limit && *limit < toWrite) {
        toWrite = *limit;
        cutShort = true;
    }
    std::size_t done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(fd, bytes.data() + done, toWrite - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return !cutShort;
}

// A name on disk written in UTF-8, as Windows-1252 bytes (how content spells
// it), or nothing when it is not UTF-8 or has characters outside that code page.
std::optional<std::string> Utf8ToWindows1252(const std::string& name) {
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        char32_t code = 0;
        std::size_t length = 0;
        if (c < 0x80) {
            code = c;
            length = 1;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            length = 3;
        } else {
            return std::nullopt;
        }
        if (i + length > name.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        i += length;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        const char16_t* high =
            std::find(std::begin(kHigh), std::end(kHigh), static_cast<char16_t>(code));
        if (code > 0xFFFF || code == 0 || high == std::end(kHigh)) return std::nullopt;
        out.push_back(static_cast<char>(0x80 + (high - std::begin(kHigh))));
    }
    return out;
}

// Whether the file at `file` holds exactly `bytes`.
bool HoldsExactly(const fs::path& file, std::string_view bytes) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string held(bytes.size() + 1, '\0');
    std::size_t got = 0;
    // One byte more than expected is asked for, so a file that grew is seen.
    while (got < held.size()) {
        const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == bytes.size() && std::string_view(held.data(), got) == bytes;
}

void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

NativeFileSystem::NativeFileSystem() = default;
NativeFileSystem::~NativeFileSystem() = default;

const NativeFileSystem::DirListing* NativeFileSystem::Listing(const fs::path& dir, bool refresh) {
    const std::string key = ListingKey(dir);
    auto found = listings_.find(key);
    if (found != listings_.end() && !refresh) return found->second ? &*found->second : nullptr;

    std::optional<DirListing> listing;
    std::error_code ec;
    fs::directory_iterator it(key, ec);
    if (!ec) {
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            names.push_back(it->path().filename().native());
        }
        // Sorted, so that when two names differ only in case the choice does
        // not depend on the order the directory happens to list them in.
        std::sort(names.begin(), names.end());
        listing.emplace();
        for (const std::string& name : names) {
            listing->exact.insert(name);
            listing->folded.emplace(FoldedCopy(name), name);
        }
        // Names with accents are usually UTF-8 on disk while content spells
        // them in Windows-1252; let those match too, after the byte-wise ones.
        for (const std::string& name : names) {
            if (std::all_of(name.begin(), name.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                continue;
            if (std::optional<std::string> ansi = Utf8ToWindows1252(name))
                listing->folded.emplace(FoldedCopy(*ansi), name);
        }
    }
    auto& slot = listings_[key];
    slot = std::move(listing);
    return slot ? &*slot : nullptr;
}

void NativeFileSystem::Forget(const fs::path& dir) {
    listings_.erase(ListingKey(dir));
}

void NativeFileSystem::InvalidateCache() {
    listings_.clear();
}

fs::path NativeFileSystem::ResolveOnce(std::string_view path, bool refresh, bool& fullyMatched) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');

    fs::path result;
    if (!text.empty() && text.front() == '/') result = "/";
    fullyMatched = true;
    bool matching = true;

    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        std::string component = text.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        if (!matching || component == "." || component == "..") {
            result /= component;
            continue;
        }
        const DirListing* listing = Listing(result, refresh);
        const std::string* name = nullptr;
        for (int attempt = 0; attempt < 2 && !name; ++attempt) {
            // A name missing from a cached listing may have been created by
            // someone else since; look once more with a fresh listing.
            if (attempt == 1) {
                if (refresh) break;
                listing = Listing(result, true);
            }
            if (!listing) continue;
            if (listing->exact.count(component)) {
                name = &component;
            } else if (auto f = listing->folded.find(FoldedCopy(component));
                       f != listing->folded.end()) {
                name = &f->second;
            }
        }
        if (!name) {
            // A folder that cannot be listed may still be passed through
            // (execute permission without read): take the name as written
            // when it exists and go on matching below it.
            std::error_code ec;
            if (fs::exists(fs::symlink_status(result / component, ec))) name = &component;
        }
        if (name) {
            result /= *name;
        } else {
            // Nothing matches: keep the rest as written.
            result /= component;
            matching = false;
            fullyMatched = false;
        }
    }
    return result;
}

fs::path NativeFileSystem::Resolve(std::string_view path) {
    bool fullyMatched = false;
    fs::path result = ResolveOnce(path, false, fullyMatched);
    if (fullyMatched) {
        // Every component came from a listing; if the entry has gone since
        // (removed or renamed by someone else), look again with fresh listings.
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(result, ec)))
            result = ResolveOnce(path, true, fullyMatched);
    }
    return result;
}

bool NativeFileSystem::Exists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(Resolve(path), ec);
}

std::optional<FileStamp> NativeFileSystem::Stamp(std::string_view path) {
    const fs::path resolved = Resolve(path);
    std::error_code ec;
    FileStamp stamp;
    stamp.size = fs::file_size(resolved, ec);
    if (!ec) stamp.written = fs::last_write_time(resolved, ec);
    if (ec) return std::nullopt;
    return stamp;
}

bool NativeFileSystem::ReadAll(std::string_view path, std::string& bytes) {
    const fs::path resolved = Resolve(path);
    int fd = ::open(resolved.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

namespace {
// umask() can only be read by setting it; the game has one thread, and the
// old value goes straight back.
mode_t CurrentUmask() {
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}
}  // namespace

bool NativeFileSystem::WriteAtomically(std::string_view path, std::string_view bytes) {
    const fs::path target = Resolve(path);
    const fs::path dir = target.parent_path();
    std::optional<std::size_t> limit = std::exchange(failAfter_, std::nullopt);

    // Keep the permissions of the file being replaced; a new file gets what
    // open() would give it, 0666 less the process's umask.
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
        // A file that already holds exactly these bytes is left as it is: the
        // result is the same, without the cost of making a new file durable
        // (the start writes settings and script copies that rarely change).
        if (!limit && S_ISREG(existing.st_mode) &&
            static_cast<std::uintmax_t>(existing.st_size) == bytes.size() &&
            HoldsExactly(target, bytes)) {
            return true;
        }
    }

    static std::atomic<unsigned> counter{0};
    const fs::path temp = dir / ("." + target.filename().native() + ".tmp" +
                                 std::to_string(::getpid()) + "_" + std::to_string(counter++));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteFully(fd, bytes, limit);
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && (syncCall_ != nullptr ? syncCall_(fd) : ::fsync(fd)) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
    Forget(dir);
    return true;
}

bool NativeFileSystem::Append(std::string_view path, std::string_view bytes) {
    const fs::path target = Resolve(path);
    std::optional<std::size_t> limit = std::exchange(failAfter_, std::nullopt);
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteFully(fd, bytes, limit);
    ok = (::close(fd) == 0) && ok;
    Forget(target.parent_path());
    return ok;
}

void NativeFileSystem::Delete(std::string_view path) {
    const fs::path target = Resolve(path);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status) || fs::is_directory(status)) return;
    // Make it writable first, so a read-only file goes too wherever the
    // file system would refuse.
    if (!fs::is_symlink(status))
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove(target, ec);
    Forget(target.parent_path());
}

}  // namespace pimbley::platform
