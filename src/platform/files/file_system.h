#pragma once
// The one file layer every file access goes through. Content paths use
// backslashes and Windows' case-insensitive names; this maps them onto the file
// system: backslash becomes the native separator and each path component is
// matched ignoring case when the exact name does not exist. Directory listings
// are cached.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pimbley::platform {

// What tells one version of a file from the next: its size and when it was
// last written.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const FileStamp&) const = default;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // The native path for a path as the program writes it ("<AppPath>\Info\x.txt").
    // When no existing entry matches, the unmatched tail is kept as written.
    virtual std::filesystem::path Resolve(std::string_view path) = 0;
    // True when a file (not a folder) exists there.
    virtual bool Exists(std::string_view path) = 0;
    // Reads the whole file as bytes. False when it cannot be read.
    virtual bool ReadAll(std::string_view path, std::string& bytes) = 0;
    // Replaces the file atomically (temporary beside it, flush, rename). A file
    // whose name matches an existing one ignoring case writes that one.
    virtual bool WriteAtomically(std::string_view path, std::string_view bytes) = 0;
    // Appends bytes, creating the file when missing.
    virtual bool Append(std::string_view path, std::string_view bytes) = 0;
    // Deletes the file when present, also when it is read-only.
    virtual void Delete(std::string_view path) = 0;
    // Forgets cached listings (after something outside the layer changed files).
    virtual void InvalidateCache() = 0;
    // The stamp of the file there, or none when there is no file to read. A
    // layer that cannot tell versions apart gives none, so that nothing is
    // kept on the belief that a file is unchanged.
    virtual std::optional<FileStamp> Stamp(std::string_view /*path*/) { return std::nullopt; }
};

// The real file system with case-insensitive matching.
class NativeFileSystem;

}  // namespace pimbley::platform
