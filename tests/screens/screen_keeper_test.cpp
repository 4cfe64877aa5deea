/*
 * Tests the screen keeper, which reads a list of screen files, builds screens on request under a
 * parent layer, caches them with age stamps and released flags, and keeps per-screen state
 * snapshots that it writes to and reads from a saved-game text file. The fixture writes a screen
 * tree to disk, installs the global objects and initializes a keeper with a stub that records
 * messages as the parent layer. Tests call GetScreen, SaveScreen, FreeToReleaseScreen and Release,
 * then inspect the cache, the saved states, the files written and the error reports. SaveGame and
 * LoadGame use nested "begin"/"end" records of name, state, x, y and visibility.
 */
#include "screens/screen_keeper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/text_file.h"
#include "engine/global_objects.h"
#include "engine/memento.h"
#include "engine/registries.h"
#include "platform/ui/message_box_service.h"
#include "screens/screen_support.h"

namespace pimbley {
namespace {

using testing::ScreensTree;

// Stands for the game logic layer as the screens' parent.
class LayerStub : public MessageReceiver {
  public:
    // Records every message and nothing more, so screens can be built under it and tests can check
    // that their parent is this stub.
    void HandleMessage(const std::string& message, GameObject*, bool, bool) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// Answers null when no child has that name, so tests can assert on a child's absence.
GameObjectRef ChildNamed(GameObject& parent, const std::string& name) {
    GameObjectRef* child = parent.Children().Find(name);
    return child ? *child : nullptr;
}

class ScreenKeeperTest : public ::testing::Test {
  protected:
    // The tree is built in the initializer list from the program state, then the globals are
    // installed before the keeper reads the list, so screens that use global objects can find
    // them.
    ScreenKeeperTest() : tree(program.state()) {
        testing::InstallGlobals();
        keeper.InitializeScreenKeeper("\\Info\\screens.txt", &layer, nullptr);
    }

    // The cache's screen names in order, with their time stamps and released flags.
    std::string CacheText() const {
        std::string text;
        for (const auto& entry : keeper.Cache()) {
            if (!text.empty()) text += " ";
            text += entry.value->m_ptrGameObject->ObjectName() + ":" +
                    std::to_string(entry.value->m_nTimeStamp) +
                    (entry.value->m_bIsReleased ? "r" : "");
        }
        return text;
    }

    std::vector<std::string> SavedNames() const {
        std::vector<std::string> names;
        for (const auto& entry : keeper.SavedStates())
            names.push_back(entry.value->m_strObjectName);
        return names;
    }

    ScopedProgramState program;
    ScreensTree tree;
    LayerStub layer;
    ScreenKeeper keeper;
};

// IsListed is checked with an upper-case name, so matching ignores case; an unlisted name answers
// false.
TEST_F(ScreenKeeperTest, ListNamesEveryScreenByTheNameInItsObjectFile) {
    ASSERT_EQ(keeper.ScreenList().Size(), 14u);
    const ScreenInfoEntry& first = *keeper.ScreenList().Front();
    EXPECT_EQ(first.m_strScreenName, "introscreen");
    EXPECT_EQ(first.m_strScreenFilePath, "\\Info\\Screens\\introscreen.txt");
    EXPECT_TRUE(keeper.IsListed("FLOOR1ROOM1"));
    EXPECT_FALSE(keeper.IsListed("attic"));
    EXPECT_TRUE(program->diagnostics.contentErrors.empty()) << testing::ContentErrors();
}

// The list holds a missing file, a blank line, a file whose only content is "hall", and "elevator"
// twice; only one entry survives, the missing file shows a message box, and the other faults
// appear in the content errors.
TEST_F(ScreenKeeperTest, BrokenListEntriesAreReportedAndTheRestStaysPlayable) {
    tree.folder.Write("Info/broken.txt",
                      "\\Info\\Screens\\gone.txt\r\n\r\n\\Info\\Screens\\stub."
                      "txt\r\n\\Info\\Screens\\elevator.txt\r\n"
                      "\\Info\\Screens\\elevator.txt\r\n");
    tree.folder.Write("Info/Screens/stub.txt", "hall\r\n");
    ScreenKeeper broken;
    broken.InitializeScreenKeeper("\\Info\\broken.txt", &layer, nullptr);

    ASSERT_EQ(broken.ScreenList().Size(), 1u);
    EXPECT_TRUE(broken.IsListed("elevator"));
    // The cast relies on the test program state having the recording message box service
    // installed.
    auto& boxes =
        static_cast<platform::RecordingMessageBoxService&>(*program->services.messageBoxes);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().front().text,
              "File " + tree.Path("\\Info\\Screens\\gone.txt") + " not found");
    const std::string errors = testing::ContentErrors();
    EXPECT_NE(errors.find("stub.txt"), std::string::npos) << errors;
    EXPECT_NE(errors.find("elevator"), std::string::npos) << errors;  // listed twice
}

// Without a list file nothing is listed, and asking for any screen answers null.
TEST_F(ScreenKeeperTest, MissingListIsReportedAndListsNothing) {
    ScreenKeeper none;
    none.InitializeScreenKeeper("\\Info\\nolist.txt", &layer, nullptr);
    EXPECT_TRUE(none.ScreenList().Empty());
    EXPECT_EQ(none.GetScreen("elevator"), nullptr);
}

// A cached screen comes back as the same object, but its stored snapshot is applied again, so
// state, x and visibility changed after SaveScreen are undone.
TEST_F(ScreenKeeperTest, CachedScreenComesBackWithItsStoredStateAppliedAgain) {
    GameObjectRef room = keeper.GetScreen("floor1room1");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Parent(), &layer);
    GameObjectRef lamp = ChildNamed(*room, "lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->xpos(), 100);
    EXPECT_EQ(lamp->CurrentState(), "off");

    lamp->ProcessState("on");
    lamp->Setxpos(130);
    keeper.SaveScreen(room.get());
    lamp->ProcessState("default");
    lamp->Setxpos(7);
    lamp->SetVisible(false);

    EXPECT_EQ(keeper.GetScreen("FLOOR1ROOM1"), room);
    EXPECT_EQ(lamp->CurrentState(), "on");
    EXPECT_EQ(lamp->xpos(), 130);
    EXPECT_TRUE(lamp->Visible());
    EXPECT_EQ(keeper.Cache().Size(), 1u);
}

// A newly built screen enters at 0 while the others age by one; asking again for a cached screen
// leaves it at 1 and ages the rest, and an unknown name ages every entry.
TEST_F(ScreenKeeperTest, TimeStampsCountAsksSinceEachScreenWasLastAskedFor) {
    keeper.GetScreen("introscreen");
    keeper.GetScreen("tools");
    keeper.GetScreen("cursors");
    EXPECT_EQ(CacheText(), "introscreen:2 tools:1 cursors:0");
    keeper.GetScreen("introscreen");
    EXPECT_EQ(CacheText(), "introscreen:1 tools:2 cursors:1");
    EXPECT_EQ(keeper.GetScreen("attic"), nullptr);  // unknown: only the ages change
    EXPECT_EQ(CacheText(), "introscreen:2 tools:3 cursors:2");
}

// From these cases, eviction happens only when a new screen is built into a cache that already
// holds five entries, and it removes the oldest released screen other than tools and cursors; the
// stamps shown are taken after the new build.
TEST_F(ScreenKeeperTest, EvictionTakesTheOldestReleasedScreenOtherThanToolsAndCursors) {
    struct Case {
        const char* what;
        std::vector<const char*> build;     // asked for in this order
        std::vector<const char*> released;  // then marked released
        const char* next;                   // then asked for
        const char* expected;               // the cache afterwards
    } cases[] = {
        {"five entries, none released: the cache grows",
         {"introscreen", "tools", "cursors", "floor1hall1", "floor1room1"},
         {},
         "elevator",
         "introscreen:5 tools:4 cursors:3 floor1hall1:2 floor1room1:1 elevator:0"},
        {"tools released and oldest is kept; the oldest other released screen goes",
         {"tools", "cursors", "introscreen", "floor1hall1", "floor1room1"},
         {"tools", "introscreen", "floor1room1"},
         "elevator",
         "tools:5r cursors:4 floor1hall1:2 floor1room1:1r elevator:0"},
        {"four entries: nothing is evicted yet",
         {"introscreen", "floor1hall1", "floor1room1", "emptyroom"},
         {"introscreen"},
         "elevator",
         "introscreen:4r floor1hall1:3 floor1room1:2 emptyroom:1 elevator:0"},
        {"only tools and cursors released: nothing can go",
         {"tools", "cursors", "introscreen", "floor1hall1", "floor1room1"},
         {"tools", "cursors"},
         "elevator",
         "tools:5r cursors:4r introscreen:3 floor1hall1:2 floor1room1:1 elevator:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Release empties the screen list too (see the last test), so each case initializes the
        // keeper again to start from an empty cache.
        keeper.Release();
        keeper.InitializeScreenKeeper("\\Info\\screens.txt", &layer, nullptr);
        for (const char* name : c.build) ASSERT_TRUE(keeper.GetScreen(name)) << name;
        for (const char* name : c.released) {
            // FreeToReleaseScreen takes the screen object, so the cache is searched for the entry
            // with the matching name.
            for (const auto& entry : keeper.Cache()) {
                if (entry.value->m_ptrGameObject->ObjectName() == name) {
                    keeper.FreeToReleaseScreen(entry.value->m_ptrGameObject.get());
                }
            }
        }
        ASSERT_TRUE(keeper.GetScreen(c.next));
        EXPECT_EQ(CacheText(), c.expected);
    }
}

// No SaveScreen is called, yet after eviction the room's state is stored, so the rebuilt room is a
// new object whose lamp keeps the state, y and visibility it had when evicted.
TEST_F(ScreenKeeperTest, EvictedScreenIsRebuiltAsItWasWhenEvicted) {
    GameObjectRef room = keeper.GetScreen("floor1room1");
    GameObjectRef lamp = ChildNamed(*room, "lamp");
    lamp->ProcessState("on");
    lamp->Setypos(222);
    lamp->SetVisible(false);
    keeper.FreeToReleaseScreen(room.get());
    for (const char* name :
         {"introscreen", "floor1hall1", "emptyroom", "elevator", "floor1door1"}) {
        keeper.GetScreen(name);
    }
    EXPECT_EQ(CacheText().find("floor1room1"), std::string::npos) << CacheText();
    ASSERT_EQ(SavedNames(), std::vector<std::string>{"floor1room1"});

    GameObjectRef again = keeper.GetScreen("floor1room1");
    ASSERT_TRUE(again);
    EXPECT_NE(again, room);
    GameObjectRef rebuiltLamp = ChildNamed(*again, "lamp");
    ASSERT_TRUE(rebuiltLamp);
    EXPECT_EQ(rebuiltLamp->CurrentState(), "on");
    EXPECT_EQ(rebuiltLamp->ypos(), 222);
    EXPECT_FALSE(rebuiltLamp->Visible());
}

// SaveScreen on these screens stores nothing, and each GetScreen builds a new object with default
// x 0, so nothing enters the cache or the saved states.
TEST_F(ScreenKeeperTest, SubGamesAndTutorialsAreBuiltAnewAndNeverSaved) {
    for (const char* name : {"bobbler", "tutorialroom"}) {
        SCOPED_TRACE(name);
        GameObjectRef first = keeper.GetScreen(name);
        ASSERT_TRUE(first);
        first->Setxpos(55);
        keeper.SaveScreen(first.get());
        GameObjectRef second = keeper.GetScreen(name);
        ASSERT_TRUE(second);
        EXPECT_NE(first, second);
        EXPECT_EQ(second->xpos(), 0);
    }
    EXPECT_TRUE(keeper.Cache().Empty());
    EXPECT_TRUE(keeper.SavedStates().Empty());
}

// A loaded record still applies to a sub game even though the keeper does not store such screens
// itself.
TEST_F(ScreenKeeperTest, SavedStateIsStillAppliedToASubGame) {
    tree.folder.Write("userdata.txt",
                      "begin\r\nbegin\r\nbobbler\r\nlit\r\n3\r\n4\r\nTrue\r\nend\r\nend\r\n");
    keeper.LoadGame("userdata.txt");
    GameObjectRef game = keeper.GetScreen("bobbler");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->CurrentState(), "lit");
    EXPECT_EQ(game->xpos(), 3);
}

// SaveGame stores the cached screens in cache order and writes all of them but the cursor layer;
// the record fields are name, state, x, y and visibility.
TEST_F(ScreenKeeperTest, SaveGameWritesEveryScreenButTheCursorLayer) {
    keeper.GetScreen("introscreen");
    keeper.GetScreen("cursors");
    GameObjectRef elevator = keeper.GetScreen("elevator");
    elevator->ProcessState("lit");
    elevator->Setxpos(-4);
    ASSERT_TRUE(keeper.SaveGame("userdata.txt"));
    EXPECT_EQ(tree.folder.Read("userdata.txt"),
              "begin\r\n"
              "begin\r\nintroscreen\r\ndefault\r\n0\r\n0\r\nTrue\r\nend\r\n"
              "begin\r\nelevator\r\nlit\r\n-4\r\n0\r\nTrue\r\nend\r\n"
              "end\r\n");
    // The cursor layer's state is kept while the program runs.
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"introscreen", "cursors", "elevator"}));
}

// The file holds a record for an unlisted screen, which the test expects to be written back, and
// two records the test expects to be dropped on save.
TEST_F(ScreenKeeperTest, SavedGameRoundTripRestoresScreensAndKeepsUnknownRecords) {
    // A record of a screen no longer listed, and records the saved game never keeps.
    tree.folder.Write("userdata.txt",
                      "begin\r\n"
                      "begin\r\natticroom\r\ndefault\r\n1\r\n2\r\nTrue\r\nend\r\n"
                      "begin\r\nshootergame\r\ndefault\r\n0\r\n0\r\nTrue\r\nend\r\n"
                      "begin\r\nsquarepuzzle\r\ndefault\r\n0\r\n0\r\nTrue\r\nend\r\n"
                      "end\r\n");
    keeper.LoadGame("userdata.txt");
    GameObjectRef room = keeper.GetScreen("floor1room1");
    ChildNamed(*room, "lamp")->Setxpos(321);
    ChildNamed(*room, "patient1")->ProcessState("better1");
    keeper.GetScreen("tools")->AddChildObject(FindGlobalObject("scalpeltool"));
    ChildNamed(*keeper.GetScreen("tools"), "scalpeltool")->Setxpos(145);
    ASSERT_TRUE(keeper.SaveGame("userdata.txt"));

    const std::string text = tree.folder.Read("userdata.txt");
    EXPECT_NE(text.find("atticroom"), std::string::npos);
    EXPECT_EQ(text.find("shooter"), std::string::npos);
    EXPECT_EQ(text.find("square"), std::string::npos);

    // The next run: a new program state with the same globals, then the file.
    keeper.Release();
    program->registries().globalObjects.Clear();
    testing::InstallGlobals();
    ScreenKeeper next;
    next.InitializeScreenKeeper("\\Info\\screens.txt", &layer, nullptr);
    next.LoadGame("userdata.txt");
    GameObjectRef again = next.GetScreen("floor1room1");
    EXPECT_EQ(ChildNamed(*again, "lamp")->xpos(), 321);
    EXPECT_EQ(ChildNamed(*again, "patient1")->CurrentState(), "better1");
    // The tool picked up earlier is a global object: it comes back into the tool bar.
    GameObjectRef scalpel = ChildNamed(*next.GetScreen("tools"), "scalpeltool");
    ASSERT_TRUE(scalpel);
    EXPECT_EQ(scalpel, FindGlobalObject("scalpeltool"));
    EXPECT_EQ(scalpel->xpos(), 145);
    EXPECT_TRUE(program->diagnostics.contentErrors.empty()) << testing::ContentErrors();
}

// An empty file text means the file is deleted; each case checks the message box count, the loaded
// record names and the content errors, and when elevator is loaded its first complete record (lit,
// x 5, visible) must win.
TEST_F(ScreenKeeperTest, SavedGameFilesOutsideTheFormatNeverCrashOrLoseCompleteRecords) {
    const std::string elevator = "begin\r\nelevator\r\nlit\r\n5\r\n6\r\nTrue\r\nend\r\n";
    struct Case {
        const char* what;
        std::string file;  // null text: no file at all
        std::vector<std::string> names;
        bool reported;
    } cases[] = {
        {"no file: a fresh game", "", {}, false},
        {"begin and end only", "begin\r\nend\r\n", {}, false},
        {"cut short inside a record",
         "begin\r\n" + elevator + "begin\r\nemptyroom\r\nlit\r\n1\r\n",
         {"elevator"},
         true},
        {"cut short inside a child record",
         "begin\r\n" + elevator +
             "begin\r\nfloor1room1\r\nlit\r\n1\r\n1\r\nTrue\r\nbegin\r\nlamp\r\n",
         {"elevator"},
         true},
        {"no closing end", "begin\r\n" + elevator, {"elevator"}, false},
        {"two records of one name: the first wins",
         "begin\r\n" + elevator +
             "begin\r\nelevator\r\ndefault\r\n0\r\n0\r\nFalse\r\nend\r\nend\r\n",
         {"elevator"},
         false},
        {"records after the closing end are not read", "begin\r\nend\r\n" + elevator, {}, false},
    };
    auto& boxes =
        static_cast<platform::RecordingMessageBoxService&>(*program->services.messageBoxes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors are cleared per case so each case's report check sees only its own load.
        program->diagnostics.contentErrors.clear();
        ScreenKeeper loaded;
        loaded.InitializeScreenKeeper("\\Info\\screens.txt", &layer, nullptr);
        if (c.file.empty()) {
            DeleteFileIfPresent(tree.Path("\\userdata.txt"));
        } else {
            tree.folder.Write("userdata.txt", c.file);
        }
        const std::size_t boxesBefore = boxes.Shown().size();
        loaded.LoadGame("userdata.txt");
        // A missing saved game is no error; anything else shows only its report.
        EXPECT_EQ(boxes.Shown().size() - boxesBefore, c.reported ? 1u : 0u);
        std::vector<std::string> names;
        for (const auto& entry : loaded.SavedStates())
            names.push_back(entry.value->m_strObjectName);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(!program->diagnostics.contentErrors.empty(), c.reported)
            << testing::ContentErrors();
        if (!c.names.empty()) {
            GameObjectRef screen = loaded.GetScreen("elevator");
            EXPECT_EQ(screen->CurrentState(), "lit");
            EXPECT_EQ(screen->xpos(), 5);
            EXPECT_TRUE(screen->Visible());
        }
    }
}

// Child records match children by name, not by position; an unknown child name creates nothing,
// and children without a record keep their loaded values.
TEST_F(ScreenKeeperTest, ChildRecordsRestoreByNameWhateverTheirOrderOrUnknownNames) {
    tree.folder.Write("userdata.txt",
                      "begin\r\n"
                      "begin\r\nfloor1room1\r\ndefault\r\n0\r\n0\r\nTrue\r\n"
                      "begin\r\nnosuchthing\r\ndefault\r\n9\r\n9\r\nTrue\r\nend\r\n"
                      "begin\r\npatient1\r\nlost\r\n11\r\n12\r\nTrue\r\nend\r\n"
                      "begin\r\nlamp\r\non\r\n13\r\n14\r\nFalse\r\nend\r\n"
                      "end\r\nend\r\n");
    keeper.LoadGame("userdata.txt");
    GameObjectRef room = keeper.GetScreen("floor1room1");
    ASSERT_TRUE(room);
    EXPECT_EQ(ChildNamed(*room, "patient1")->CurrentState(), "lost");
    EXPECT_EQ(ChildNamed(*room, "patient1")->xpos(), 11);
    EXPECT_EQ(ChildNamed(*room, "lamp")->CurrentState(), "on");
    EXPECT_FALSE(ChildNamed(*room, "lamp")->Visible());
    EXPECT_FALSE(ChildNamed(*room, "nosuchthing"));
    // The scalpel has no record and stays as loaded.
    EXPECT_EQ(ChildNamed(*room, "scalpel")->xpos(), 400);
}

// A record nested 100 levels deep is skipped with a content error, and the elevator record after
// it is still read.
TEST_F(ScreenKeeperTest, DeeplyNestedRecordIsSkippedAndTheNextOneRead) {
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "begin\r\nx\r\ndefault\r\n0\r\n0\r\nTrue\r\n";
    for (int i = 0; i < 100; ++i) deep += "end\r\n";
    tree.folder.Write(
        "userdata.txt",
        "begin\r\n" + deep + "begin\r\nelevator\r\nlit\r\n0\r\n0\r\nTrue\r\nend\r\nend\r\n");
    keeper.LoadGame("userdata.txt");
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"elevator"});
    EXPECT_FALSE(program->diagnostics.contentErrors.empty());
}

// Release empties all three tables and releases the cached room, which also detaches the global
// doctor it held without destroying it.
TEST_F(ScreenKeeperTest, ReleaseReleasesCachedScreensAndEmptiesEveryTable) {
    GameObjectRef room = keeper.GetScreen("floor1room1");
    // Turning the room on is what puts the global doctor under it, which the assertion confirms
    // before the release.
    room->TurnOn();
    ASSERT_EQ(FindGlobalObject("doctor")->Parent(), room.get());
    keeper.SaveScreen(room.get());
    keeper.Release();
    EXPECT_TRUE(keeper.Cache().Empty());
    EXPECT_TRUE(keeper.SavedStates().Empty());
    EXPECT_TRUE(keeper.ScreenList().Empty());
    EXPECT_TRUE(room->Children().Empty());  // released
    // The global doctor it showed is left whole.
    EXPECT_EQ(FindGlobalObject("doctor")->Parent(), nullptr);
}

}  // namespace
}  // namespace pimbley
