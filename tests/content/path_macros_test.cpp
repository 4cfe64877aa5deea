#include "content/path_macros.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "program/program_state.h"

namespace pimbley {
namespace {

class PathMacrosTest : public ::testing::Test {
  protected:
    PathMacrosTest() { program->settings.AppPath = "C:\\Games\\Pimbley"; }

    // What the button "door", loaded from '\Info\Objects\door\doordata.txt'
    // under the program folder, makes of a path it reads.
    std::optional<std::string> DoorPath(const std::string& text) {
        return TryExpandObjectPath(
            ObjectDirectory(program->settings.AppPath + "\\Info\\Objects\\door\\doordata.txt"),
            "door", "button", text);
    }

    ScopedProgramState program;
};

TEST_F(PathMacrosTest, ObjectDirectoryAndParentFolder) {
    struct Case {
        std::string path;
        std::string folder;
    } cases[] = {
        {"C:\\Games\\Pimbley\\Info\\Objects\\door\\doordata.txt", "\\Info\\Objects\\door\\"},
        // The program folder is matched ignoring case.
        {"c:\\games\\PIMBLEY\\Info\\x.txt", "\\Info\\"},
        {"\\Info\\screens.txt", "\\Info\\"},
        {"nofolder.txt", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectDirectory(c.path), c.folder) << c.path;

    EXPECT_EQ(ParentFolder("\\Info\\Objects\\door\\"), "\\Info\\Objects\\");
    EXPECT_EQ(ParentFolder("\\Info\\"), "\\");
    EXPECT_EQ(ParentFolder("\\"), "");
    EXPECT_EQ(ParentFolder(""), "");
}

TEST_F(PathMacrosTest, ObjectPathExpansion) {
    struct Case {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"<CurrentDirectory>\\door.txt", "\\Info\\Objects\\door\\door.txt"},
        {"<PreviousDirectory>\\shared\\a.txt", "\\Info\\Objects\\shared\\a.txt"},
        {"<GlobalDirectory>\\pics\\x.bmp", "\\Info\\GlobalReferences\\pics\\x.bmp"},
        {"<currentdirectory>\\<objectname>.txt", "\\Info\\Objects\\door\\door.txt"},
        // The macro may stand anywhere; the folder always goes in front.
        {"sub\\<CurrentDirectory>\\x.txt", "\\Info\\Objects\\door\\sub\\x.txt"},
        // Only the first folder macro kind found is expanded.
        {"<CurrentDirectory>\\<GlobalDirectory>\\x.txt",
         "\\Info\\Objects\\door\\<GlobalDirectory>\\x.txt"},
        // Only the first name macro kind found, and only its first occurrence.
        {"\\a\\<ObjectName>_<ObjectType>.txt", "\\a\\door_<ObjectType>.txt"},
        {"\\a\\<ObjectType>.txt", "\\a\\button.txt"},
        {"\\a\\<ObjectName><ObjectName>.txt", "\\a\\door<ObjectName>.txt"},
        {"\\a\\<RootObjectName>\\<ObjectName>.txt", "\\a\\door\\<ObjectName>.txt"},
        // A misspelt macro stays as text.
        {"<CurentDirectory>\\x.txt", "<CurentDirectory>\\x.txt"},
        {"nothing", "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(DoorPath(c.text), c.expanded) << c.text;
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());

    // ExpandDirectoryMacros does not touch name macros.
    EXPECT_EQ(ExpandDirectoryMacros("\\Info\\", "<CurrentDirectory>\\<ObjectName>.txt"),
              "\\Info\\<ObjectName>.txt");
}

TEST_F(PathMacrosTest, NameRules) {
    struct Case {
        std::string name;
        std::string root;
        std::string toolBase;
    } cases[] = {
        {"scalpeltool", "scalpel", "scalpel"},
        {"scalpelcursor", "scalpel", "scalpel"},
        {"scalpelobject", "scalpel", "scalpelobject"},
        {"tooltool", "tool", "tool"},
        {"ToolCursorObject", "", "Object"},
        {"doctor", "doctor", "doctor"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RootNameOf(c.name), c.root) << c.name;
        EXPECT_EQ(ToolBaseName(c.name), c.toolBase) << c.name;
    }
}

TEST_F(PathMacrosTest, PreviousDirectoryWithoutAFolderIsAContentError) {
    EXPECT_FALSE(TryExpandDirectoryMacros("", "<PreviousDirectory>\\a.txt").has_value());
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());

    // Without a file and line of its own the expansion reports it and answers
    // "nothing", so the path is skipped.
    EXPECT_EQ(ExpandDirectoryMacros("", "<PreviousDirectory>\\a.txt"), "nothing");
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 1u);
    EXPECT_NE(program->diagnostics.contentErrors[0].find("<PreviousDirectory>"), std::string::npos);
    // An object's own expansion leaves the report to the object.
    EXPECT_FALSE(TryExpandObjectPath("", "door", "button", "<PreviousDirectory>\\b.txt"));
    EXPECT_EQ(program->diagnostics.contentErrors.size(), 1u);

    // The root folder has a parent of its own: the empty folder.
    EXPECT_EQ(ExpandDirectoryMacros("\\", "<PreviousDirectory>\\a.txt"), "a.txt");
    EXPECT_EQ(program->diagnostics.contentErrors.size(), 1u);
}

}  // namespace
}  // namespace pimbley
