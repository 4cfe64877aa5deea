#include "content/path_macros.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core_object.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"

namespace pimbley {
namespace {

class PathMacrosTest : public ::testing::Test {
  protected:
    PathMacrosTest() { program->settings.AppPath = "C:\\Games\\Pimbley"; }

    // An object loaded from '\Info\Objects\door\doordata.txt' under the
    // program folder.
    CoreGameObject& Door() {
        CoreObjectPeer(door).SetCurrentDirectory(
            ObjectDirectory(program->settings.AppPath + "\\Info\\Objects\\door\\doordata.txt"));
        door.SetObjectName("door");
        door.SetObjectType("button");
        return door;
    }

    ScopedProgramState program;
    CoreGameObject door;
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
    CoreGameObject& object = Door();
    for (const Case& c : cases)
        EXPECT_EQ(object.LoadCurrentDirectory(c.text), c.expanded) << c.text;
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
        CoreGameObject object;
        object.SetObjectName(c.name);
        EXPECT_EQ(object.RootObjectName(), c.root) << c.name;
        EXPECT_EQ(ToolBaseName(c.name), c.toolBase) << c.name;
    }
}

TEST_F(PathMacrosTest, PreviousDirectoryWithoutAFolderIsAContentError) {
    EXPECT_FALSE(TryExpandDirectoryMacros("", "<PreviousDirectory>\\a.txt").has_value());
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());

    // Without a file and line of its own the expansion reports it and answers
    // "nothing", so the path is skipped.
    EXPECT_EQ(ExpandDirectoryMacros("", "<PreviousDirectory>\\a.txt"), "nothing");
    CoreGameObject object;  // never loaded: no current directory
    EXPECT_EQ(object.LoadCurrentDirectory("<PreviousDirectory>\\b.txt"), "nothing");
    ASSERT_EQ(program->diagnostics.contentErrors.size(), 2u);
    EXPECT_NE(program->diagnostics.contentErrors[0].find("<PreviousDirectory>"), std::string::npos);

    // The root folder has a parent of its own: the empty folder.
    EXPECT_EQ(ExpandDirectoryMacros("\\", "<PreviousDirectory>\\a.txt"), "a.txt");
    EXPECT_EQ(program->diagnostics.contentErrors.size(), 2u);
}

}  // namespace
}  // namespace pimbley
