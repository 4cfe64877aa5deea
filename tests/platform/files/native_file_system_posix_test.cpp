#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/native_file_system.h"
#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

namespace fs = std::filesystem;
using pimbley::testing::TempFolder;

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class NativeFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root.Write("info/screens.txt", "hall\r\n");
        root.Write("Info2/Objects/Ball/ball.TXT", "ball\r\n");
    }
    // A path as the program writes it: the program folder, then a content path.
    std::string ContentPath(const std::string& contentPath) const {
        return root.str() + contentPath;
    }

    TempFolder root;
    NativeFileSystem files;
};

TEST_F(NativeFileSystemTest, ResolvesEachComponentIgnoringCase) {
    root.Write("Sons/Caf\xC3\xA9.wav", "");  // "Café.wav" named in UTF-8 on disk
    struct Case {
        std::string written;
        fs::path expected;
    };
    const Case cases[] = {
        {"\\INFO\\Screens.TXT", root.path() / "info/screens.txt"},
        {"\\info\\screens.txt", root.path() / "info/screens.txt"},
        {"\\info2\\OBJECTS\\ball\\Ball.txt", root.path() / "Info2/Objects/Ball/ball.TXT"},
        {"/Info2/objects/BALL/", root.path() / "Info2/Objects/Ball"},
        // Nothing matches from "Missing" on: the tail stays as written.
        {"\\INFO\\Missing\\X.txt", root.path() / "info/Missing/X.txt"},
        {"\\\\info\\\\screens.txt", root.path() / "info/screens.txt"},
        // Content spells accented names in Windows-1252.
        {"\\sons\\CAF\xC9.WAV", root.path() / "Sons/Caf\xC3\xA9.wav"},
        {"\\sons\\caf\xE9.wav", root.path() / "Sons/Caf\xC3\xA9.wav"},
        {"\\Sons\\Caf\xC3\xA9.wav", root.path() / "Sons/Caf\xC3\xA9.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.Resolve(ContentPath(c.written)), c.expected) << c.written;
    }
    EXPECT_TRUE(files.Exists(ContentPath("\\INFO\\Screens.TXT")));
    EXPECT_FALSE(files.Exists(ContentPath("\\INFO\\other.txt")));
    EXPECT_FALSE(files.Exists(ContentPath("\\INFO")));  // a folder is not a file

    std::string bytes;
    ASSERT_TRUE(files.ReadAll(ContentPath("\\Info\\SCREENS.txt"), bytes));
    EXPECT_EQ(bytes, "hall\r\n");
    EXPECT_FALSE(files.ReadAll(ContentPath("\\Info\\none.txt"), bytes));
}

TEST_F(NativeFileSystemTest, ExactNameWinsOverOneDifferingInCase) {
    root.Write("info/Screens.txt", "upper\r\n");
    std::string bytes;
    ASSERT_TRUE(files.ReadAll(ContentPath("\\info\\screens.txt"), bytes));
    EXPECT_EQ(bytes, "hall\r\n");
    ASSERT_TRUE(files.ReadAll(ContentPath("\\info\\Screens.txt"), bytes));
    EXPECT_EQ(bytes, "upper\r\n");
}

TEST_F(NativeFileSystemTest, CachedListingsFollowChangesMadeOutsideTheLayer) {
    ASSERT_TRUE(files.Exists(ContentPath("\\info\\screens.txt")));  // listing now cached
    root.Write("info/Later.txt", "x");
    EXPECT_TRUE(files.Exists(ContentPath("\\INFO\\later.TXT")));
    fs::rename(root.path() / "info/screens.txt", root.path() / "info/SCREENS.txt");
    EXPECT_EQ(files.Resolve(ContentPath("\\info\\screens.txt")), root.path() / "info/SCREENS.txt");
    EXPECT_TRUE(files.Exists(ContentPath("\\info\\screens.txt")));
    fs::remove(root.path() / "info/SCREENS.txt");
    EXPECT_FALSE(files.Exists(ContentPath("\\info\\screens.txt")));
}

TEST_F(NativeFileSystemTest, WritingADifferentlyCasedNameWritesTheExistingFile) {
    ASSERT_TRUE(files.WriteAtomically(ContentPath("\\INFO\\SCREENS.TXT"), "new\r\n"));
    EXPECT_EQ(Names(root.path() / "info"), std::vector<std::string>{"screens.txt"});
    EXPECT_EQ(root.Read("info/screens.txt"), "new\r\n");

    ASSERT_TRUE(files.Append(ContentPath("\\Info\\Screens.Txt"), "more\r\n"));
    EXPECT_EQ(Names(root.path() / "info"), std::vector<std::string>{"screens.txt"});
    EXPECT_EQ(root.Read("info/screens.txt"), "new\r\nmore\r\n");
}

TEST_F(NativeFileSystemTest, NewFilesAreFoundAtOnceUnderAnyCase) {
    ASSERT_TRUE(files.Exists(ContentPath("\\info\\screens.txt")));  // listing cached
    ASSERT_TRUE(files.WriteAtomically(ContentPath("\\info\\UserData.txt"), "saved"));
    EXPECT_EQ(root.Read("info/UserData.txt"), "saved");
    EXPECT_TRUE(files.Exists(ContentPath("\\INFO\\userdata.TXT")));
    ASSERT_TRUE(files.Append(ContentPath("\\info\\general.txt"), "a"));
    EXPECT_TRUE(files.Exists(ContentPath("\\info\\GENERAL.txt")));
    files.Delete(ContentPath("\\info\\GENERAL.TXT"));
    EXPECT_FALSE(files.Exists(ContentPath("\\info\\general.txt")));
    EXPECT_FALSE(fs::exists(root.path() / "info/general.txt"));
}

TEST_F(NativeFileSystemTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string path = ContentPath("\\Info\\Screens.txt");
    files.FailNextWriteAfterBytes(3);
    EXPECT_FALSE(files.WriteAtomically(path, "a much longer replacement\r\n"));
    EXPECT_EQ(root.Read("info/screens.txt"), "hall\r\n");
    // No temporary file is left behind.
    EXPECT_EQ(Names(root.path() / "info"), std::vector<std::string>{"screens.txt"});

    // The hook fails one write only.
    EXPECT_TRUE(files.WriteAtomically(path, "next\r\n"));
    EXPECT_EQ(root.Read("info/screens.txt"), "next\r\n");
}

// Lowers the largest file the process may write to `bytes` until the end of
// the scope. SIGXFSZ is ignored meanwhile, so a write past the limit fails
// with EFBIG, as on a full disk, instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return set_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

// Stands in for fsync: notes how many bytes the file held when it was asked
// to make them durable, then fails as a failing disk does.
std::vector<long long> g_syncedSizes;
int FailingSync(int fd) {
    struct stat st {};
    g_syncedSizes.push_back(::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1);
    errno = EIO;
    return -1;
}

struct FailedReplacementCase {
    const char* name;
    const char* contentPath;  // what the program writes
    const char* folder;       // the folder on disk, under the root
    std::vector<std::string> namesBefore;
};

const FailedReplacementCase kFailedReplacements[] = {
    {"an existing file", "\\Info\\Screens.txt", "info", {"screens.txt"}},
    {"a new file", "\\Info2\\userdata.txt", "Info2", {"Objects"}},
};

// A write or a sync that fails for real: the failure is reported, the old
// file (or no file) is still there, and the temporary file is gone.
TEST_F(NativeFileSystemTest, AWriteThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    const std::string replacement = "a replacement much longer than the old file\r\n";
    for (const FailedReplacementCase& c : kFailedReplacements) {
        SCOPED_TRACE(c.name);
        bool written = true;
        {
            FileSizeLimit limit(4);
            ASSERT_TRUE(limit.Set());
            written = files.WriteAtomically(ContentPath(c.contentPath), replacement);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(Names(root.path() / c.folder), c.namesBefore);
        EXPECT_EQ(root.Read("info/screens.txt"), "hall\r\n");
    }
}

TEST_F(NativeFileSystemTest, ASyncThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    const std::string replacement = "a replacement\r\n";
    files.SetSyncCall(FailingSync);
    for (const FailedReplacementCase& c : kFailedReplacements) {
        SCOPED_TRACE(c.name);
        g_syncedSizes.clear();
        EXPECT_FALSE(files.WriteAtomically(ContentPath(c.contentPath), replacement));
        // Synced once, with every byte written, before it could replace anything.
        EXPECT_EQ(g_syncedSizes,
                  std::vector<long long>{static_cast<long long>(replacement.size())});
        EXPECT_EQ(Names(root.path() / c.folder), c.namesBefore);
        EXPECT_EQ(root.Read("info/screens.txt"), "hall\r\n");
    }
    files.SetSyncCall(nullptr);
    EXPECT_TRUE(files.WriteAtomically(ContentPath("\\Info\\Screens.txt"), replacement));
    EXPECT_EQ(root.Read("info/screens.txt"), replacement);
}

TEST_F(NativeFileSystemTest, AFolderInTheTargetsPlaceFailsTheRenameAndStaysAsItWas) {
    root.Write("Info2/saved/inside.txt", "kept\r\n");
    EXPECT_FALSE(files.WriteAtomically(ContentPath("\\Info2\\saved"), "game\r\n"));
    EXPECT_TRUE(fs::is_directory(root.path() / "Info2/saved"));
    EXPECT_EQ(root.Read("Info2/saved/inside.txt"), "kept\r\n");
    // The temporary file written before the rename is gone again.
    EXPECT_EQ(Names(root.path() / "Info2"), (std::vector<std::string>{"Objects", "saved"}));
}

TEST_F(NativeFileSystemTest, WritesKeepPermissionsAndFailIntoMissingFolders) {
    const fs::path file = root.path() / "info/screens.txt";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(files.WriteAtomically(ContentPath("\\info\\screens.txt"), "x"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_FALSE(files.WriteAtomically(ContentPath("\\nowhere\\x.txt"), "x"));
    EXPECT_FALSE(files.Append(ContentPath("\\nowhere\\x.txt"), "x"));
    EXPECT_FALSE(fs::exists(root.path() / "nowhere"));
}

TEST_F(NativeFileSystemTest, NewFilesFollowTheUmask) {
    const mode_t old = ::umask(027);
    const bool written = files.WriteAtomically(ContentPath("\\userdata.txt"), "begin\r\nend\r\n");
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::status(root.path() / "userdata.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(NativeFileSystemTest, DeleteRemovesReadOnlyFilesAndLeavesFoldersAlone) {
    const fs::path file = root.path() / "info/screens.txt";
    fs::permissions(file, fs::perms::owner_read);
    // POSIX deletes a read-only file anyway, so the write permission that
    // Delete gives first is seen through a second link to the same file.
    const fs::path otherLink = root.path() / "screens-link.txt";
    fs::create_hard_link(file, otherLink);
    files.Delete(ContentPath("\\INFO\\SCREENS.TXT"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(fs::status(otherLink).permissions() & fs::perms::owner_write, fs::perms::none);

    files.Delete(ContentPath("\\INFO\\SCREENS.TXT"));  // missing: nothing happens
    files.Delete(ContentPath("\\Info2"));              // a folder is not deleted
    EXPECT_TRUE(fs::exists(root.path() / "Info2/Objects/Ball/ball.TXT"));
}

}  // namespace
}  // namespace pimbley::platform
