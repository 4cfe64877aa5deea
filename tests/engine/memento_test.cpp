/*
 * Exercises object mementos. CreateMemento captures an object tree, SaveToFile writes it as nested
 * begin/end records, and LoadFromFile reads it back once the caller has consumed the opening
 * "begin". LoadMemento then restores positions, visibility and states. Children are matched to
 * records by name in any letter case, and global objects fill in for names that no child has.
 * Damaged files are read as far as they go, with non-numeric fields logged as content errors.
 */
#include "engine/memento.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/text_file.h"
#include "engine/object_kinds.h"
#include "engine/registries.h"
#include "program/program_state.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

// Buttons serve as the plain object kind these tests save and restore.
std::shared_ptr<ButtonObject> MakeObject(const std::string& name, std::vector<std::string> states) {
    return testing::MakeObjectOf<ButtonObject>(name, "", states);
}

class MementoTest : public ::testing::Test {
  protected:
    // AppPath points at the temporary folder, and Path() builds backslash paths inside it.
    MementoTest() { program->settings.AppPath = root.str(); }

    std::string Path(const std::string& name) const { return root.str() + "\\" + name; }

    // An ASSERT inside a void helper only leaves the helper, so a failed open skips the write
    // without stopping the test.
    void Save(const GameObjectMemento& memento, const std::string& name) {
        auto file = OpenTextFile(Path(name), TextStream::kWrite, true);
        ASSERT_TRUE(file);
        memento.SaveToFile(*file);
        ASSERT_TRUE(file->Close());
    }

    // Reads one top-level record the way the saved game does: the caller
    // reads its "begin".
    GameObjectMemento Load(const std::string& name) {
        GameObjectMemento memento;
        auto file = OpenTextFile(Path(name), TextStream::kRead, false);
        EXPECT_TRUE(file);
        if (!file) return memento;
        // Consumes the top-level "begin"; LoadFromFile starts at the name line.
        file->ReadLine();
        memento.LoadFromFile(*file);
        return memento;
    }

    ScopedProgramState program;
    testing::TempFolder root;
};

TEST_F(MementoTest, TreeThroughFileAndBack) {
    auto screen = MakeObject("hall", {"default"});
    auto doctor = MakeObject("doctor", {"default", "wave"});
    auto lamp = MakeObject("lamp", {"off", "on"});
    screen->AddChildObject(doctor);
    screen->AddChildObject(lamp);
    screen->Setxpos(-3);
    doctor->Setxpos(120);
    doctor->Setypos(340);
    lamp->SetVisible(false);
    lamp->ProcessState("on");
    // RunState remembers the state to return to, and that state, default, is what the file
    // records.
    doctor->core().RunState("wave");  // saved as the state it returns to

    GameObjectMemento made;
    screen->CreateMemento(made);
    Save(made, "saved.txt");
    // Each record is begin, name, state, x, y, visibility as True or False, its children's
    // records, then end, all with CRLF line ends.
    EXPECT_EQ(root.Read("saved.txt"),
              "begin\r\nhall\r\ndefault\r\n-3\r\n0\r\nTrue\r\n"
              "begin\r\ndoctor\r\ndefault\r\n120\r\n340\r\nTrue\r\nend\r\n"
              "begin\r\nlamp\r\non\r\n0\r\n0\r\nFalse\r\nend\r\n"
              "end\r\n");

    // Move everything, then restore from what the file gives back.
    GameObjectMemento read = Load("saved.txt");
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
    doctor->Setxpos(0);
    lamp->SetVisible(true);
    lamp->ProcessState("off");
    screen->Setxpos(0);
    // The memento puts back the screen and each child it names.
    screen->LoadMemento(read);
    EXPECT_EQ(screen->xpos(), -3);
    EXPECT_EQ(doctor->xpos(), 120);
    EXPECT_EQ(doctor->ypos(), 340);
    EXPECT_EQ(doctor->CurrentState(), "default");
    EXPECT_FALSE(lamp->Visible());
    EXPECT_EQ(lamp->CurrentState(), "on");
}

TEST_F(MementoTest, ChildrenMatchByNameAndGlobalObjectsComeBack) {
    // The file has LF line ends and a name in another case. scalpeltool is not a child of the
    // toolbar, and nobody is neither a child nor a global object.
    root.Write("toolbar.txt",
               "begin\nTools\ndefault\n0\n0\nTrue\n"
               "begin\nscalpeltool\ndefault\n145\n500\nFalse\nend\n"
               "begin\nhandtool\nbusy\n60\n500\nTrue\nend\n"
               "begin\nnobody\ndefault\n1\n1\nTrue\nend\n"
               "end\n");
    auto toolbar = MakeObject("tools", {"default"});
    auto hand = MakeObject("handtool", {"default", "busy"});
    auto untouched = MakeObject("button", {"default"});
    untouched->Setxpos(9);
    toolbar->AddChildObject(untouched);
    toolbar->AddChildObject(hand);
    auto scalpel = MakeObject("scalpeltool", {"default"});
    program->registries().globalObjects.Add("scalpeltool", scalpel);

    // The toolbar is switched on first, so the scalpel staying off shows that it was not added
    // through AddChildObject.
    toolbar->TurnOn();

    GameObjectMemento memento = Load("toolbar.txt");
    toolbar->LoadMemento(memento);
    // The record's name replaces the object's name, letter case included.
    EXPECT_EQ(toolbar->ObjectName(), "Tools");
    EXPECT_EQ(hand->CurrentState(), "busy");
    EXPECT_EQ(hand->xpos(), 60);
    EXPECT_EQ(untouched->xpos(), 9);  // no record: left as it is
    // The global scalpel is appended as a third child; the nobody record adds nothing.
    ASSERT_EQ(toolbar->Children().Size(), 3u);
    EXPECT_EQ(toolbar->Children().At(2), scalpel);
    EXPECT_EQ(scalpel->xpos(), 145);
    EXPECT_FALSE(scalpel->Visible());
    EXPECT_FALSE(scalpel->ObjectOn());  // added directly, not through AddChildObject
}

TEST_F(MementoTest, DamagedFilesDoNotStopTheGame) {
    struct Case {
        std::string bytes;
        std::string name;
        std::int16_t x, y;
        bool visible;
        std::size_t children;
        std::size_t errors;
    } cases[] = {
        // cut short: what was read stays
        {"begin\nroom\ndefault\n5\n", "room", 5, 0, false, 0, 0},
        {"begin\nroom\ndefault\n5\n6\ntrue\nbegin\ndoor\nopen\n", "room", 5, 6, true, 1, 0},
        // two children of one name: the first stays
        {"begin\nroom\nd\n1\n2\nFalse\nbegin\ndoor\na\n3\n3\nTrue\nend\nbegin\nDOOR\nb\n4\n4\nTrue"
         "\nend\nend\n",
         "room", 1, 2, false, 1, 0},
        // not numbers: reported, read as 0, the record goes on
        {"begin\nroom\nd\nleft\n2.5\nmaybe\nend\n", "room", 0, 2, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Each case starts with an empty error log, so the error count belongs to that file alone.
        program->diagnostics.contentErrors.clear();
        root.Write("damaged.txt", c.bytes);
        GameObjectMemento memento = Load("damaged.txt");
        EXPECT_EQ(memento.m_strObjectName, c.name);
        EXPECT_EQ(memento.m_nCurrentX, c.x);
        EXPECT_EQ(memento.m_nCurrentY, c.y);
        EXPECT_EQ(memento.m_bIsVisible, c.visible);
        EXPECT_EQ(memento.m_ptrMementoChildren.Size(), c.children);
        EXPECT_EQ(program->diagnostics.contentErrors.size(), c.errors);
    }
    // The duplicate-child case is read again so the surviving child can be inspected: the first of
    // door and DOOR, with state a, is the one kept.
    GameObjectMemento duplicate = [&] {
        root.Write("dup.txt", cases[2].bytes);
        return Load("dup.txt");
    }();
    ASSERT_EQ(duplicate.m_ptrMementoChildren.Size(), 1u);
    EXPECT_EQ(duplicate.m_ptrMementoChildren.Front()->m_strCurrentState, "a");
}

TEST_F(MementoTest, GetObjHeaderReturnsTheSecondLine) {
    root.Write("header.txt", "begin\nroom\ndefault\n");
    auto file = OpenTextFile(Path("header.txt"), TextStream::kRead, false);
    ASSERT_TRUE(file);
    ButtonObject object;
    // Each call reads two lines and returns the second.
    EXPECT_EQ(object.GetObjHeader(*file), "room");
    EXPECT_EQ(object.GetObjHeader(*file), "");  // one line left, then the end
}

}  // namespace
}  // namespace pimbley
