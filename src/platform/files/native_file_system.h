#pragma once
// The real file system behind FileSystem. Paths arrive as the program writes
// them ("<program folder>\Info\screens.txt") or as native paths; each component
// is matched ignoring case when the exact name does not exist, so content made
// on a case-insensitive file system runs unchanged here.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/files/file_system.h"

namespace pimbley::platform {

class NativeFileSystem : public FileSystem {
  public:
    NativeFileSystem();
    ~NativeFileSystem() override;

    std::filesystem::path Resolve(std::string_view path) override;
    bool Exists(std::string_view path) override;
    bool ReadAll(std::string_view path, std::string& bytes) override;
    bool WriteAtomically(std::string_view path, std::string_view bytes) override;
    bool Append(std::string_view path, std::string_view bytes) override;
    void Delete(std::string_view path) override;
    void InvalidateCache() override;
    std::optional<FileStamp> Stamp(std::string_view path) override;

    // Test hook: the next WriteAtomically or Append stops after writing `n`
    // bytes, as if the disk filled up or the process died mid-write.
    void FailNextWriteAfterBytes(std::size_t n) { failAfter_ = n; }
    // Test hook: what WriteAtomically calls to make the new file durable
    // before it takes the old one's place (::fsync when unset). fsync cannot
    // be made to fail on demand, so a test puts a failing one here.
    using SyncCall = int (*)(int fd);
    void SetSyncCall(SyncCall call) { syncCall_ = call; }

  private:
    struct DirListing {
        std::unordered_set<std::string> exact;
        std::unordered_map<std::string, std::string> folded;  // folded name -> name on disk
    };
    // The names in a directory, cached (or re-read when `refresh`); null when
    // it cannot be listed.
    const DirListing* Listing(const std::filesystem::path& dir, bool refresh);
    void Forget(const std::filesystem::path& dir);
    std::filesystem::path ResolveOnce(std::string_view path, bool refresh, bool& fullyMatched);

    std::unordered_map<std::string, std::optional<DirListing>> listings_;
    std::optional<std::size_t> failAfter_;
    SyncCall syncCall_ = nullptr;
};

}  // namespace pimbley::platform
