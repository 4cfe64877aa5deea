// The Windows file layer: content names (Windows-1252) reach the disk in
// UTF-16, a replacement that fails at any step leaves the old file, and a
// path Windows cannot hold names no file instead of reaching a device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/native_file_system.h"
#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

namespace fs = std::filesystem;
using pimbley::testing::TempFolder;

std::vector<std::wstring> Names(const fs::path& dir) {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<long long> g_syncedSizes;
int FailingSync(int fd) {
    struct _stat64 info {};
    if (_fstat64(fd, &info) == 0) g_syncedSizes.push_back(info.st_size);
    return -1;
}

class NativeFileSystemWin32Test : public ::testing::Test {
  protected:
    void SetUp() override { root.Write("info/screens.txt", "hall\r\n"); }
    std::string ContentPath(const std::string& contentPath) const {
        return root.str() + contentPath;
    }

    TempFolder root;
    NativeFileSystem files;
};

TEST_F(NativeFileSystemWin32Test, NamesIgnoreCaseAndReachTheDiskInUtf16) {
    std::string bytes;
    ASSERT_TRUE(files.ReadAll(ContentPath("\\INFO\\Screens.TXT"), bytes));
    EXPECT_EQ(bytes, "hall\r\n");
    EXPECT_FALSE(files.Exists(ContentPath("\\INFO")));  // a folder is not a file

    // "Café.txt" and "Œuvre.txt" as content spells them: é is 0xE9 and Œ 0x8C.
    ASSERT_TRUE(files.WriteAtomically(ContentPath("\\Info\\Caf\xE9.txt"), "a\r\n"));
    ASSERT_TRUE(files.WriteAtomically(ContentPath("\\Info\\\x8Cuvre.txt"), "b\r\n"));
    EXPECT_TRUE(fs::is_regular_file(root.path() / L"info" / L"Caf\u00E9.txt"));
    EXPECT_TRUE(fs::is_regular_file(root.path() / L"info" / L"\u0152uvre.txt"));
    ASSERT_TRUE(files.ReadAll(ContentPath("\\info\\CAF\xC9.TXT"), bytes));
    EXPECT_EQ(bytes, "a\r\n");
    // A replacement writes the file that matches ignoring case, not a twin.
    ASSERT_TRUE(files.WriteAtomically(ContentPath("\\INFO\\SCREENS.TXT"), "lab\r\n"));
    EXPECT_EQ(root.Read("info/screens.txt"), "lab\r\n");
    EXPECT_EQ(Names(root.path() / "info"),
              (std::vector<std::wstring>{L"Caf\u00E9.txt", L"screens.txt", L"\u0152uvre.txt"}));
}

// One file, one spelling: what caches key on does not depend on how content
// spelled the name.
TEST_F(NativeFileSystemWin32Test, ResolveGivesTheNamesAsTheyAreOnDisk) {
    root.Write("Info2/Objects/Ball/ball.TXT", "");
    fs::create_directories(root.path() / L"Sons");
    { std::ofstream(root.path() / L"Sons" / L"Caf\u00E9.wav"); }
    const fs::path base = files.Resolve(root.str());
    struct Case {
        std::string written;
        fs::path expected;
    };
    const Case cases[] = {
        {"\\INFO\\Screens.TXT", base / L"info" / L"screens.txt"},
        {"\\info\\screens.txt", base / L"info" / L"screens.txt"},
        {"\\info2\\OBJECTS\\ball\\Ball.txt", base / L"Info2" / L"Objects" / L"Ball" / L"ball.TXT"},
        {"/Info2/objects/BALL/", base / L"Info2" / L"Objects" / L"Ball"},
        // Nothing matches from "Missing" on: the tail stays as written.
        {"\\INFO\\Missing\\X.txt", base / L"info" / L"Missing" / L"X.txt"},
        {"\\\\info\\\\screens.txt", base / L"info" / L"screens.txt"},
        {"\\sons\\CAF\xC9.WAV", base / L"Sons" / L"Caf\u00E9.wav"},
    };
    for (const Case& c : cases) {
        const fs::path resolved = files.Resolve(ContentPath(c.written));
        // Compared as text, with the separators made alike.
        EXPECT_EQ(resolved.lexically_normal().wstring(), c.expected.lexically_normal().wstring())
            << c.written;
    }
    // A name Windows cannot hold is no file: the path stays as written.
    EXPECT_EQ(files.Resolve(ContentPath("\\info\\CON")).wstring(),
              root.path().wstring() + L"\\info\\CON");
}

TEST_F(NativeFileSystemWin32Test, AReplacementThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    const std::vector<std::wstring> before = Names(root.path() / "info");
    files.FailNextWriteAfterBytes(3);
    EXPECT_FALSE(files.WriteAtomically(ContentPath("\\Info\\screens.txt"), "a replacement\r\n"));
    EXPECT_EQ(root.Read("info/screens.txt"), "hall\r\n");
    EXPECT_EQ(Names(root.path() / "info"), before);

    files.SetSyncCall(FailingSync);
    g_syncedSizes.clear();
    EXPECT_FALSE(files.WriteAtomically(ContentPath("\\Info\\screens.txt"), "a replacement\r\n"));
    // Flushed once with every byte written, before it could replace anything.
    EXPECT_EQ(g_syncedSizes, std::vector<long long>{15});
    EXPECT_EQ(root.Read("info/screens.txt"), "hall\r\n");
    EXPECT_EQ(Names(root.path() / "info"), before);

    // A folder in the target's place: the move fails and the folder stays.
    files.SetSyncCall(nullptr);
    fs::create_directories(root.path() / "info" / "saved.txt");
    EXPECT_FALSE(files.WriteAtomically(ContentPath("\\Info\\saved.txt"), "x\r\n"));
    EXPECT_TRUE(fs::is_directory(root.path() / "info" / "saved.txt"));

    EXPECT_TRUE(files.WriteAtomically(ContentPath("\\Info\\screens.txt"), "a replacement\r\n"));
    EXPECT_EQ(root.Read("info/screens.txt"), "a replacement\r\n");
}

TEST_F(NativeFileSystemWin32Test, PathsWindowsCannotHoldNameNoFile) {
    const char* const names[] = {"\\Info\\CON",        "\\Info\\con.txt",     "\\Info\\Nul.wma",
                                 "\\Info\\aux\\x.txt", "\\Info\\COM1",        "\\Info\\lpt9.bmp",
                                 "\\Info\\a<b.txt",    "\\Info\\a|b.txt",     "\\Info\\what?.txt",
                                 "\\Info\\star*.txt",  "\\Info\\quote\".txt", "\\Info\\c:d.txt",
                                 "\\Info\\dot.",       "\\Info\\blank ",      "\\Info\\tab\t.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string bytes = "untouched";
        EXPECT_FALSE(files.Exists(ContentPath(name)));
        EXPECT_FALSE(files.ReadAll(ContentPath(name), bytes));
        EXPECT_EQ(bytes, "untouched");
        EXPECT_FALSE(files.WriteAtomically(ContentPath(name), "x"));
        EXPECT_FALSE(files.Append(ContentPath(name), "x"));
        files.Delete(ContentPath(name));
    }
    // Names that only look like devices are ordinary files.
    for (const char* name : {"\\Info\\console.txt", "\\Info\\com10.txt", "\\Info\\nul_.txt"}) {
        EXPECT_TRUE(files.WriteAtomically(ContentPath(name), "x")) << name;
        EXPECT_TRUE(files.Exists(ContentPath(name))) << name;
    }
}

TEST_F(NativeFileSystemWin32Test, AppendAndDeleteReadOnlyFiles) {
    ASSERT_TRUE(files.Append(ContentPath("\\Info\\general.txt"), "one\r\n"));
    ASSERT_TRUE(files.Append(ContentPath("\\INFO\\GENERAL.TXT"), "two\r\n"));
    EXPECT_EQ(root.Read("info/general.txt"), "one\r\ntwo\r\n");
    fs::permissions(root.path() / "info" / "general.txt", fs::perms::owner_write,
                    fs::perm_options::remove);
    files.Delete(ContentPath("\\Info\\General.txt"));
    EXPECT_FALSE(fs::exists(root.path() / "info" / "general.txt"));
}

}  // namespace
}  // namespace pimbley::platform
