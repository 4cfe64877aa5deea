/*
 * Tests OpenTextFile, FileExists and DeleteFileIfPresent against a real temporary folder. Content
 * paths in backslash form under that folder are matched to files on disk whatever their case. The
 * fixture reaches into the program state's services, casting them to the recording message-box
 * service and the native file system, so a test can read the dialogs shown and make a write fail.
 * Mode 1 is used for reading, 2 for replacing and 8 for appending; the third argument asks for a
 * missing file to be created.
 */
#include "content/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/native_file_system.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using pimbley::testing::TempFolder;

class TextFileTest : public ::testing::Test {
  protected:
    // A dynamic_cast to a reference throws std::bad_cast if another service type is installed, so
    // the test fails instead of reading the wrong object.
    platform::RecordingMessageBoxService& Boxes() {
        return dynamic_cast<platform::RecordingMessageBoxService&>(
            *Program().services.messageBoxes);
    }
    platform::NativeFileSystem& Files() {
        return dynamic_cast<platform::NativeFileSystem&>(*Program().services.files);
    }
    // The content path starts with a backslash and is appended straight onto the temporary root's
    // path.
    std::string ContentPath(const std::string& contentPath) const {
        return root.str() + contentPath;
    }

    ScopedProgramState program;
    TempFolder root;
};

// After each ReadLine, LineNumber must equal the number of lines read so far, so the counter is a
// 1-based count of the lines consumed.
std::vector<std::string> ReadAllLines(TextStream& stream) {
    std::vector<std::string> lines;
    while (!stream.AtEndOfStream()) {
        lines.push_back(stream.ReadLine());
        EXPECT_EQ(stream.LineNumber(), static_cast<std::int32_t>(lines.size()));
    }
    return lines;
}

TEST_F(TextFileTest, ReadsLinesEndingInCrLfOrLf) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},  // a last line without a break is still a line
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"x\ry\r\n", {"x\ry"}},                  // a lone CR is text
        {"caf\xE9 \xC9\r\n", {"caf\xE9 \xC9"}},  // 8-bit text passes unchanged
    };
    for (const Case& c : cases) {
        // Every case rewrites the same lower-case file, and the stream opens it through a path in
        // other case.
        root.Write("info/lines.txt", c.bytes);
        auto stream = OpenTextFile(ContentPath("\\Info\\Lines.TXT"), 1, false);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(ReadAllLines(*stream), c.lines) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(stream->ReadLine(), "");  // past the end: empty, line count unchanged
        EXPECT_EQ(stream->LineNumber(), static_cast<std::int32_t>(c.lines.size()));
    }
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(TextFileTest, MissingFileWithoutCreateShowsItsMessageAndOpensNothing) {
    const std::string path = ContentPath("\\Info\\nothere.txt");
    // Clearing the boxes first lets each mode be checked for exactly one "not found" dialog of its
    // own.
    for (int mode : {1, 2, 8}) {
        Boxes().Clear();
        EXPECT_EQ(OpenTextFile(path, mode, false), nullptr) << mode;
        ASSERT_EQ(Boxes().Shown().size(), 1u);
        EXPECT_EQ(Boxes().Shown()[0].text, "File " + path + " not found");
        EXPECT_EQ(Boxes().Shown()[0].title, "Pimbley");
    }
    // A failed open creates no folder on the way.
    EXPECT_FALSE(fs::exists(root.path() / "Info"));
}

TEST_F(TextFileTest, WriteModeReplacesTheFileWhenClosed) {
    root.Write("Personalize.txt", "old\r\nlines\r\n");
    const std::string path = ContentPath("\\PERSONALIZE.TXT");  // the existing file, other case
    {
        auto stream = OpenTextFile(path, 2, false);
        ASSERT_NE(stream, nullptr);
        stream->WriteLine("On");
        stream->Write("caf\xE9");
        // Until the stream closes the old file is whole.
        EXPECT_EQ(root.Read("Personalize.txt"), "old\r\nlines\r\n");
    }  // closed by its destruction
    // WriteLine ends with CRLF and Write adds nothing; the 8-bit byte is stored unchanged.
    EXPECT_EQ(root.Read("Personalize.txt"), "On\r\ncaf\xE9");
    // After closing, the folder holds just one entry, so writing left no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 1);

    auto created = OpenTextFile(ContentPath("\\GameRunning.txt"), 2, true);
    ASSERT_NE(created, nullptr);
    created->WriteLine("Off");
    // Close answers true on success and again when the stream is already closed.
    EXPECT_TRUE(created->Close());
    EXPECT_TRUE(created->Close());  // twice is harmless
    EXPECT_EQ(root.Read("GameRunning.txt"), "Off\r\n");
}

TEST_F(TextFileTest, AFailedWriteKeepsTheOldFileAndCloseSaysSo) {
    root.Write("userdata.txt", "saved game\r\n");
    auto stream = OpenTextFile(ContentPath("\\userdata.txt"), 2, false);
    ASSERT_NE(stream, nullptr);
    stream->WriteLine("a new saved game that is cut short");
    // The native file system is told to fail the next write after 5 bytes; Close reports false and
    // the old contents stay.
    Files().FailNextWriteAfterBytes(5);
    EXPECT_FALSE(stream->Close());
    EXPECT_EQ(root.Read("userdata.txt"), "saved game\r\n");
}

TEST_F(TextFileTest, AppendModeAddsToTheEnd) {
    // Unlike write mode, append mode creates the file when it opens and sends each line to disk at
    // once.
    auto created = OpenTextFile(ContentPath("\\general.txt"), 8, true);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(fs::exists(root.path() / "general.txt"));  // created on open
    created->WriteLine("first");
    EXPECT_EQ(root.Read("general.txt"), "first\r\n");  // appended text is out at once
    created.reset();

    auto again = OpenTextFile(ContentPath("\\GENERAL.txt"), 8, false);
    ASSERT_NE(again, nullptr);
    again->WriteLine("second");
    again->Close();
    EXPECT_EQ(root.Read("general.txt"), "first\r\nsecond\r\n");
}

TEST_F(TextFileTest, ReadModeWithCreateMakesAnEmptyFile) {
    // Read mode with create makes an empty file, which is at its end at once and shows no dialog.
    auto stream = OpenTextFile(ContentPath("\\HelpSys.txt"), 1, true);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->AtEndOfStream());
    EXPECT_EQ(root.Read("HelpSys.txt"), "");
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(TextFileTest, ExistsAndDelete) {
    root.Write("Info/DifficultyLevel.txt", "easy\r\n");
    const std::string path = ContentPath("\\info\\difficultylevel.TXT");
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(ContentPath("\\info")));  // folders are not files
    // The file is made read-only, yet it is still deleted; a second call on the absent file is
    // silent.
    fs::permissions(root.path() / "Info/DifficultyLevel.txt", fs::perms::owner_read);
    DeleteFileIfPresent(path);
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(fs::exists(root.path() / "Info/DifficultyLevel.txt"));
    DeleteFileIfPresent(path);  // absent: nothing happens
    EXPECT_TRUE(Boxes().Shown().empty());
}

}  // namespace
}  // namespace pimbley
