/*
 * Drives GameLogicLayer through a RunningGame helper with a virtual timer service, a
 * NullMediaPlayer and a test folder for saved files. TurnOn shows the intro screen, the tool bar,
 * the cursors and the music. Mouse input goes to the cursor layer, the tool bar and the current
 * screen depending on ToolBarState and DialogMode. The tick timer draws and presents frames.
 * Screen changes, TurnOff and resetgame write or delete userdata.txt and HelpSys.txt, and Release
 * drops every owned object and timer while global objects survive.
 */
#include "screens/game_logic_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/global_objects.h"
#include "engine/registries.h"
#include "platform/audio/null_media_player.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/video/surface.h"
#include "program/program_state.h"
#include "screens/screen_keeper.h"
#include "screens/screen_support.h"
#include "sound/dshow_obj.h"
#include "sound/sound_state.h"

namespace pimbley {
namespace {

using testing::Recorder;
using testing::RunningGame;

// Advance on this service moves virtual time and fires due timers, which is how these tests drive
// frames.
platform::VirtualTimerService& Clock() {
    return static_cast<platform::VirtualTimerService&>(*Program().services.timers);
}

// Returns null when there is no music object or it has no player of its own, so callers can assert
// on the result.
platform::NullMediaPlayer* MusicPlayer(GameLogicLayer& layer) {
    if (!layer.Music || !layer.Music->OwnPlayer()) return nullptr;
    return static_cast<platform::NullMediaPlayer*>(layer.Music->OwnPlayer()->Player());
}

TEST(GameLogicLayerStartTest, TurnOnShowsTheIntroAndStartsMusicCursorsAndFrames) {
    ScopedProgramState program;
    RunningGame game(program.state());
    GameLogicLayer& layer = *game.layer;

    ASSERT_TRUE(layer.CurrentScreen);
    EXPECT_EQ(layer.CurrentScreen->ObjectName(), "introscreen");
    EXPECT_TRUE(layer.CurrentScreen->ObjectOn());
    EXPECT_EQ(layer.CurrentScreen->Parent(), &layer);
    EXPECT_EQ(game.shown, std::vector<std::string>{"introscreen"});
    ASSERT_TRUE(layer.ToolBar && layer.CursorLayer);
    EXPECT_EQ(layer.ToolBar->ObjectName(), "tools");
    EXPECT_TRUE(layer.ToolBar->ObjectOn());
    EXPECT_TRUE(layer.CursorLayer->ObjectOn());
    // The tool bar object is on, but its state string is "off", which keeps it out of drawing and
    // input until the string is changed.
    EXPECT_EQ(layer.ToolBarState, "off");
    EXPECT_EQ(layer.CurrentCursor, "hand");
    EXPECT_FALSE(layer.PreviousScreen);
    EXPECT_FALSE(layer.PersonCursor);  // personalization is off
    EXPECT_EQ(layer.HandCursor, FindGlobalObject("handcursor"));
    EXPECT_TRUE(game.InCursorLayer("handcursor"));
    EXPECT_FALSE(game.InCursorLayer("personcursor"));

    // Music is recorded as one sound command with its path; it plays at volume -500 at normal rate
    // and loops.
    EXPECT_EQ(game.sounds, std::vector<std::string>{"sound \\info\\doodle.wma"});
    platform::NullMediaPlayer* music = MusicPlayer(layer);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Volume(), -500);
    EXPECT_EQ(music->Rate(), 1.0);
    EXPECT_TRUE(layer.Music->DoWeLoop());

    // A nonzero TickTimer means frames are scheduled.
    EXPECT_NE(layer.TickTimer, 0);
    ASSERT_TRUE(layer.BackBuffer);
    EXPECT_EQ(layer.BackBuffer->Width(), 800);
    EXPECT_EQ(layer.BackBuffer->Height(), 600);
    EXPECT_FALSE(layer.HelpMedicalBookShown || layer.HelpPatientRoomShown ||
                 layer.HelpToolRoomShown || layer.HelpElevatorShown || layer.HelpToolItemShown);
    EXPECT_TRUE(program->diagnostics.contentErrors.empty()) << testing::ContentErrors();
}

TEST(GameLogicLayerStartTest, PersonalizationPutsThePhotoCursorOnTheCursorLayer) {
    ScopedProgramState program;
    program->settings.PersonalizeOn = true;
    RunningGame game(program.state());
    GameLogicLayer& layer = *game.layer;
    ASSERT_EQ(layer.PersonCursor, FindGlobalObject("personcursor"));
    EXPECT_TRUE(game.InCursorLayer("personcursor"));
    // Each cursor follows the mouse with its own offset: 300,200 puts the photo cursor at 218,150
    // (minus 82 and 50) and the hand at 284,192 (minus 16 and 8).
    layer.MapMouseCoords(300, 200);
    EXPECT_EQ(layer.PersonCursor->xpos(), 218);
    EXPECT_EQ(layer.PersonCursor->ypos(), 150);
    EXPECT_EQ(layer.HandCursor->xpos(), 284);
    EXPECT_EQ(layer.HandCursor->ypos(), 192);
}

TEST(GameLogicLayerStartTest, SavedGameAndHelpFlagsAreReadAtInitialize) {
    ScopedProgramState program;
    RunningGame game(program.state(), false);
    // Both files are written before Initialize, which reads them. The saved intro screen comes
    // back in its lit state at TurnOn.
    game.tree.folder.Write(
        "userdata.txt", "begin\r\nbegin\r\nintroscreen\r\nlit\r\n0\r\n0\r\nTrue\r\nend\r\nend\r\n");
    // Five flags in order: medical book, patient room, tool room, elevator, tool item. True, true
    // and 1 read as shown; False and 0 read as not shown.
    game.tree.folder.Write("HelpSys.txt", "True\r\nFalse\r\ntrue\r\n0\r\n1\r\n");
    GameLogicLayer layer;
    layer.Initialize(nullptr);
    EXPECT_TRUE(layer.HelpMedicalBookShown);
    EXPECT_FALSE(layer.HelpPatientRoomShown);
    EXPECT_TRUE(layer.HelpToolRoomShown);
    EXPECT_FALSE(layer.HelpElevatorShown);
    EXPECT_TRUE(layer.HelpToolItemShown);
    layer.TurnOn();
    EXPECT_EQ(layer.CurrentScreen->CurrentState(), "lit");
}

// A short file keeps the flags it read and leaves the rest not shown, with no report. A line that
// is not a boolean is reported to contentErrors. In both cases the second flag reads as not shown.
TEST(GameLogicLayerStartTest, HelpFlagFileOutsideTheFormatReadsAsNotShown) {
    struct Case {
        const char* file;
        bool reported;
    } cases[] = {
        {"True\r\n", false},                                  // cut short: the rest were not shown
        {"True\r\nmaybe\r\nTrue\r\nTrue\r\nTrue\r\n", true},  // not a boolean
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScopedProgramState program;
        testing::ScreensTree tree(program.state());
        tree.folder.Write("HelpSys.txt", c.file);
        GameLogicLayer layer;
        layer.Initialize(nullptr);
        EXPECT_TRUE(layer.HelpMedicalBookShown);
        EXPECT_FALSE(layer.HelpPatientRoomShown);
        EXPECT_EQ(!program->diagnostics.contentErrors.empty(), c.reported);
    }
}

// A game already turned on, shared by the tests below.
class RunningGameTest : public ::testing::Test {
  protected:
    ScopedProgramState program;
    RunningGame game{program.state()};
    GameLogicLayer& layer = *game.layer;
};

// The cursor layer is reached only in dialog mode, and the tool bar only when ToolBarState is on
// in any letter case. The current screen is always reached, and always last.
TEST_F(RunningGameTest, ClickReachesTheScreensInOrderWhileTheyTakeInput) {
    auto onCursors = game.AddRecorder(*layer.CursorLayer, "cursorspy", "tool");
    auto onTools = game.AddRecorder(*layer.ToolBar, "toolspytool", "tool");
    auto onScreen = game.AddRecorder(*layer.CurrentScreen, "screenspy", "button");
    std::vector<std::string> order;
    for (const auto& spy : {onCursors, onTools, onScreen}) {
        spy->onAction = [&order](Recorder& self, const std::string&) {
            order.push_back(self.ObjectName());
        };
    }
    struct Case {
        const char* toolBar;
        bool dialog;
        std::vector<std::string> reached;
    } cases[] = {
        {"off", false, {"screenspy"}},
        {"on", false, {"toolspytool", "screenspy"}},
        {"ON", true, {"cursorspy", "toolspytool", "screenspy"}},
        {"off", true, {"cursorspy", "screenspy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toolBar) + (c.dialog ? " dialog" : ""));
        layer.ToolBarState = c.toolBar;
        layer.DialogMode = c.dialog;
        order.clear();
        // A click also moves the hand cursor: 120,80 minus 16,8 gives 104,72. The screen receives
        // the action name followed by the current cursor's name.
        layer.MapMouseClick(120, 80);
        EXPECT_EQ(order, c.reached);
        EXPECT_EQ(onScreen->actions.back(), "mouseclickhand");
        EXPECT_EQ(layer.HandCursor->xpos(), 104);
        EXPECT_EQ(layer.HandCursor->ypos(), 72);
        order.clear();
        layer.MapMouseCoords(5, 6);
        EXPECT_EQ(order, c.reached);
        EXPECT_EQ(onScreen->actions.back(), "mouseoverhand");
    }
    // The same through the message, with the numbers read as 16-bit integers.
    layer.ToolBarState = "off";
    layer.DialogMode = false;
    order.clear();
    // "2.5" reads as 2, so y becomes 2 minus 8 = -6.
    game.Send("mouseclick_300_2.5");
    EXPECT_EQ(order, std::vector<std::string>{"screenspy"});
    EXPECT_EQ(layer.HandCursor->xpos(), 284);
    EXPECT_EQ(layer.HandCursor->ypos(), -6);
    game.Send("mousemove_40000_1");  // not a 16-bit number: ignored
    // A message with one number is too short, so, like the 40000, it reaches no object.
    game.Send("mouseclick_3");
    EXPECT_EQ(order.size(), 1u);
}

// When a click changes the cursor, ClickTaken keeps that click from the current screen and is
// cleared right away.
TEST_F(RunningGameTest, ACursorChangeKeepsItsClickFromTheCurrentScreen) {
    layer.ToolBarState = "on";
    auto tool = game.AddRecorder(*layer.ToolBar, "scalpelbuttontool", "tool");
    auto onScreen = game.AddRecorder(*layer.CurrentScreen, "screenspy", "button");
    tool->onAction = [](Recorder& self, const std::string& action) {
        // The tool answers a click by asking its parent for the scalpel cursor.
        if (action.rfind("mouseclick", 0) == 0) self.NotifyParent("cursor_scalpel", false, false);
    };
    layer.MapMouseClick(10, 10);  // picks up the scalpel in the tool bar
    EXPECT_EQ(layer.CurrentCursor, "scalpel");
    EXPECT_TRUE(onScreen->actions.empty());
    EXPECT_FALSE(layer.ClickTaken);

    tool->onAction = nullptr;
    layer.MapMouseClick(10, 10);  // the next click reaches the screen, with the new cursor
    EXPECT_EQ(onScreen->actions, std::vector<std::string>{"mouseclickscalpel"});

    // A change outside a click leaves ClickTaken set: moves still arrive, the
    // next click does not, and clears it.
    game.Send("cursor_hand");
    EXPECT_TRUE(layer.ClickTaken);
    layer.MapMouseCoords(1, 1);
    EXPECT_EQ(onScreen->actions.back(), "mouseoverhand");
    layer.MapMouseClick(1, 1);
    EXPECT_EQ(onScreen->actions.back(), "mouseoverhand");
    EXPECT_FALSE(layer.ClickTaken);
    layer.MapMouseClick(1, 1);
    EXPECT_EQ(onScreen->actions.back(), "mouseclickhand");
}

// A frame draws the current screen, then the tool bar when it is shown, then the cursor layer, and
// calls present once with the layer's back buffer. The test runs once with UseDirectX off and once
// with it on.
TEST_F(RunningGameTest, FramesDrawTheCurrentScreenThenTheShownToolBarThenTheCursors) {
    for (const bool directX : {false, true}) {
        SCOPED_TRACE(directX ? "full screen" : "window drawing");
        program->settings.UseDirectX = directX;
        layer.BackBuffer->Fill(0);
        auto background = game.AddRecorder(*layer.CurrentScreen, "backdrop", "button");
        auto tool = game.AddRecorder(*layer.ToolBar, "painttool", "tool");
        auto cursor = game.AddRecorder(*layer.CursorLayer, "paintcursor", "button");
        testing::Paint(*background, 0xFF0000, 800, 600);
        testing::Paint(*tool, 0x00FF00, 20, 20);  // laid out at (60 + 85 * 2, 500)
        testing::Paint(*cursor, 0x0000FF, 4, 4);
        cursor->Setxpos(235);
        cursor->Setypos(505);
        int presented = 0;
        layer.present = [&](platform::Surface& frame) {
            EXPECT_EQ(&frame, layer.BackBuffer.get());
            ++presented;
        };

        layer.ToolBarState = "off";
        layer.draw();
        EXPECT_EQ(presented, 1);
        // 231,501 lies inside the 20 by 20 tool at 230,500, and 236,506 inside the 4 by 4 cursor
        // at 235,505.
        EXPECT_EQ(testing::RgbAt(*layer.BackBuffer, 231, 501), 0xFF0000u);  // no tool bar
        EXPECT_EQ(testing::RgbAt(*layer.BackBuffer, 236, 506), 0x0000FFu);

        layer.ToolBarState = "On";
        layer.draw();
        EXPECT_EQ(testing::RgbAt(*layer.BackBuffer, 231, 501), 0x00FF00u);
        EXPECT_EQ(testing::RgbAt(*layer.BackBuffer, 236, 506), 0x0000FFu);  // cursors on top
        EXPECT_EQ(testing::RgbAt(*layer.BackBuffer, 10, 10), 0xFF0000u);

        // The spies are removed so the second pass starts from the same tree.
        layer.CurrentScreen->RemoveChild("backdrop");
        layer.ToolBar->RemoveChild("painttool");
        layer.CursorLayer->RemoveChild("paintcursor");
    }
}

// Each 50 ms of virtual time is one tick. 3499 ticks draw 3499 frames, and the 3500th sets
// FrameCounter back to 0 and sends the music's sound command again.
TEST_F(RunningGameTest, TickTimerDrawsWhileActiveAndRestartsTheMusicEvery3500Frames) {
    int presented = 0;
    layer.present = [&presented](platform::Surface&) { ++presented; };
    Clock().Advance(50 * 3499);
    EXPECT_EQ(presented, 3499);
    EXPECT_EQ(layer.FrameCounter, 3499);
    EXPECT_EQ(game.sounds.size(), 1u);
    Clock().Advance(50);
    EXPECT_EQ(layer.FrameCounter, 0);
    EXPECT_EQ(game.sounds,
              (std::vector<std::string>{"sound \\info\\doodle.wma", "sound \\info\\doodle.wma"}));

    // Stopped music comes back at the next restart.
    game.Send("stopmusic");
    EXPECT_EQ(game.sounds.back(), "stopsound \\info\\doodle.wma");
    Clock().Advance(50 * 3500);
    EXPECT_EQ(game.sounds.back(), "sound \\info\\doodle.wma");

    // Inactive: no frame, and the counter stands still.
    program->settings.AppActive = false;
    // While the app is inactive, ticks neither present nor count, and one tick after reactivation
    // presents again.
    const int before = presented;
    Clock().Advance(50 * 100);
    EXPECT_EQ(presented, before);
    EXPECT_EQ(layer.FrameCounter, 0);
    program->settings.AppActive = true;
    Clock().Advance(50);
    EXPECT_EQ(presented, before + 1);
}

// Without a current screen, draw presents nothing but still counts the frame.
TEST_F(RunningGameTest, WithoutACurrentScreenNothingIsDrawnOrPresented) {
    int presented = 0;
    layer.present = [&presented](platform::Surface&) { ++presented; };
    layer.CurrentScreen.reset();
    layer.draw();
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(layer.FrameCounter, 1);
}

// PlaySound starts the music again from position 0 instead of resuming where PauseSound stopped
// it.
TEST_F(RunningGameTest, ActivationPausesAndRestartsTheMusic) {
    platform::NullMediaPlayer* music = MusicPlayer(layer);
    ASSERT_TRUE(music);
    Clock().Advance(400);
    ASSERT_GT(music->PositionMs(), 0);
    layer.PauseSound();
    EXPECT_FALSE(music->IsPlaying());
    layer.PlaySound();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->PositionMs(), 0);
}

// Visiting floor1hall1 sets the first help flag. TurnOff kills the tick timer, shows the system
// pointer once and writes both files, with the saved game holding the screens but not the cursors.
TEST_F(RunningGameTest, TurnOffStopsFramesAndSavesTheGameAndTheHelpFlags) {
    std::vector<bool> pointer;
    layer.showSystemCursor = [&pointer](bool visible) { pointer.push_back(visible); };
    game.Send("cs_floor1hall1");
    ASSERT_TRUE(layer.HelpMedicalBookShown);
    int presented = 0;
    layer.present = [&presented](platform::Surface&) { ++presented; };
    layer.TurnOff();
    EXPECT_EQ(layer.TickTimer, 0);
    Clock().Advance(500);
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(pointer, std::vector<bool>{true});
    EXPECT_EQ(game.tree.folder.Read("HelpSys.txt"), "True\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n");
    const std::string saved = game.tree.folder.Read("userdata.txt");
    EXPECT_EQ(saved.rfind("begin\r\n", 0), 0u);
    EXPECT_NE(saved.find("floor1hall1"), std::string::npos);
    EXPECT_NE(saved.find("introscreen"), std::string::npos);
    EXPECT_EQ(saved.find("cursors"), std::string::npos);
}

TEST_F(RunningGameTest, EveryScreenChangeSavesTheProgressAndPlayGoesOnAsBefore) {
    // Names of the screen states the keeper holds for play.
    const auto storedNames = [this] {
        std::vector<std::string> names;
        for (const auto& entry : layer.Keeper->SavedStates()) names.push_back(entry.key);
        return names;
    };
    // Each cs_ change writes userdata.txt and HelpSys.txt at once.
    game.Send("cs_floor1hall1");
    const std::string saved = game.tree.folder.Read("userdata.txt");
    EXPECT_EQ(saved.rfind("begin\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("floor1hall1"), std::string::npos);
    EXPECT_NE(saved.find("introscreen"), std::string::npos);
    EXPECT_EQ(saved.find("cursors"), std::string::npos);
    EXPECT_EQ(game.tree.folder.Read("HelpSys.txt"), "True\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n");
    // The file's fresh records of the cached screens stay out of play: only
    // the screen left was stored, as without the save.
    EXPECT_EQ(storedNames(), std::vector<std::string>{"introscreen"});

    // Back again: saved again.
    game.tree.folder.Write("userdata.txt", "begin\r\nend\r\n");
    // Clearing the file first shows that going back rewrites it.
    game.Send("screenprevious");
    ASSERT_EQ(layer.CurrentScreen->ObjectName(), "introscreen");
    EXPECT_NE(game.tree.folder.Read("userdata.txt").find("floor1hall1"), std::string::npos);

    // After a reset only the help flags are written.
    game.Send("resetgame");
    // HelpSys.txt is emptied so its rewrite can be seen, while userdata.txt stays missing.
    game.tree.folder.Write("HelpSys.txt", "");
    game.Send("cs_floor1room1");
    ASSERT_EQ(layer.CurrentScreen->ObjectName(), "floor1room1");
    EXPECT_EQ(game.tree.folder.Read("userdata.txt"), "<missing>");
    EXPECT_NE(game.tree.folder.Read("HelpSys.txt"), "");
}

// resetgame deletes userdata.txt at once, and neither TurnOff nor Release writes it again; the
// help flags are still saved.
TEST_F(RunningGameTest, ResetGameDeletesTheSavedGameAndTurnOffWritesNoNewOne) {
    game.tree.folder.Write("userdata.txt", "begin\r\nend\r\n");
    game.Send("resetgame");
    EXPECT_TRUE(layer.ResetRequested);
    EXPECT_EQ(game.tree.folder.Read("userdata.txt"), "<missing>");
    layer.TurnOff();
    layer.Release();
    EXPECT_EQ(game.tree.folder.Read("userdata.txt"), "<missing>");
    EXPECT_NE(game.tree.folder.Read("HelpSys.txt"), "<missing>");
}

// Release drops every owned reference and stops every timer, the animation timers included. It
// leaves the previous screen with no children, while global objects such as the scalpel cursor
// stay findable with no parent.
TEST_F(RunningGameTest, ReleaseLetsGoOfEverythingButTheGlobalObjects) {
    game.Send("cs_floor1room1");
    game.Send("cursor_scalpel");
    GameObjectRef room = layer.CurrentScreen;
    layer.Release();
    EXPECT_FALSE(layer.Keeper || layer.CurrentScreen || layer.PreviousScreen || layer.ToolBar ||
                 layer.CursorLayer || layer.HandCursor || layer.Music);
    EXPECT_EQ(layer.TickTimer, 0);
    EXPECT_EQ(Clock().ActiveTimers(), 0u);
    EXPECT_TRUE(program->registries().animationTimers.Empty());
    EXPECT_TRUE(room->Children().Empty());
    GameObjectRef scalpel = FindGlobalObject("cursorscalpel");
    ASSERT_TRUE(scalpel);
    EXPECT_EQ(scalpel->ObjectName(), "cursorscalpel");
    EXPECT_EQ(FindGlobalObject("doctor")->Parent(), nullptr);
    layer.Release();  // twice is harmless
}

}  // namespace
}  // namespace pimbley
