// The game-level messages, through the fixture game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/random_source.h"
#include "engine/global_objects.h"
#include "engine/memento.h"
#include "platform/system/virtual_timer_service.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_keeper.h"
#include "screens/screen_support.h"

namespace pimbley {
namespace {

using testing::Recorder;
using Strings = std::vector<std::string>;

class GameMessagesTest : public ::testing::Test {
  protected:
    std::string Current() const {
        return layer.CurrentScreen ? layer.CurrentScreen->ObjectName() : "<none>";
    }
    std::string Previous() const {
        return layer.PreviousScreen ? layer.PreviousScreen->ObjectName() : "<none>";
    }
    // Looks the screen up in the keeper's cache by name; a screen missing from the cache reads as
    // not released, so false alone does not prove the screen is still cached.
    bool Released(const std::string& name) const {
        const auto* entry = layer.Keeper->Cache().Find(name);
        return entry != nullptr && (*entry)->m_bIsReleased;
    }
    // What the doctor was told to do since the last call.
    Strings DoctorHeard() {
        Strings heard;
        // Swapping with an empty vector returns the recorded messages and clears the doctor's
        // record in one step, so each check sees only what arrived since the previous call; tests
        // call it once and drop the result to start from nothing.
        heard.swap(game.doctor->messages);
        return heard;
    }

    // Members are built in declaration order: the program state must exist before the running game
    // takes its state, and the layer reference binds only after the game has built its layer.
    ScopedProgramState program;
    testing::RunningGame game{program.state()};
    GameLogicLayer& layer = *game.layer;
};

// The first TakeTraced drops whatever the game traced while starting; the expected list shows that
// a screen change sends "cursor_hand" back through the layer, while an unknown command is traced
// but causes nothing more.
TEST_F(GameMessagesTest, EveryMessageReachingTheLayerIsTraced) {
    game.TakeTraced();
    game.Send("cs_elevator");
    EXPECT_EQ(game.TakeTraced(), (Strings{"cs_elevator", "cursor_hand"}));
    game.Send("no_such_command");
    EXPECT_EQ(game.TakeTraced(), Strings{"no_such_command"});
}

// Walks through screen changes: the left screen becomes previous and is turned off, the tool bar
// follows the kind of screen, and each help message is sent to the doctor only on the first visit,
// guarded by the layer's Help...Shown flags.
TEST_F(GameMessagesTest, ScreenChangeTurnsScreensOverAndPlaysEachHelpOnce) {
    game.Send("cs_floor1hall1");
    EXPECT_EQ(Current(), "floor1hall1");
    EXPECT_EQ(Previous(), "introscreen");
    EXPECT_TRUE(layer.CurrentScreen->ObjectOn());
    EXPECT_FALSE(layer.PreviousScreen->ObjectOn());
    EXPECT_EQ(layer.ToolBarState, "on");
    EXPECT_EQ(DoctorHeard(), Strings{"runstate_helpmedicalbook"});
    EXPECT_TRUE(layer.HelpMedicalBookShown);

    game.Send("cs_introscreen");  // no room or hall: tool bar off, hand in hand
    EXPECT_EQ(layer.ToolBarState, "off");
    EXPECT_EQ(game.TakeTraced().back(), "cursor_hand");
    EXPECT_FALSE(Released("floor1hall1"));
    EXPECT_FALSE(Released("introscreen"));  // asked for again, so needed again

    game.Send("CS_FLOOR1HALL1");  // the second time: only the change
    EXPECT_EQ(Current(), "floor1hall1");
    EXPECT_TRUE(DoctorHeard().empty());
    // The list shows all four changes in order, so the upper-case message was matched like the
    // lower-case ones.
    EXPECT_EQ(game.shown, (Strings{"introscreen", "floor1hall1", "introscreen", "floor1hall1"}));

    // Each repeated screen expects no help because its flag is already set; "generalemptyroom" and
    // "emptyroom" are kept apart here because only the second plays the tool-room help.
    struct Case {
        const char* screen;
        Strings heard;
    } cases[] = {
        {"floor1door1", {"runstate_helppatientroom"}},
        {"floor1door1", {}},
        {"generalemptyroom", {}},
        {"emptyroom", {"runstate_helptoolroom"}},
        {"elevator", {"runstate_helpelevator"}},
        {"elevator", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        game.Send(std::string("cs_") + c.screen);
        EXPECT_EQ(Current(), c.screen);
        EXPECT_EQ(DoctorHeard(), c.heard);
    }
    // After the loop every help flag touched by the table must have been set.
    EXPECT_TRUE(layer.HelpPatientRoomShown && layer.HelpToolRoomShown && layer.HelpElevatorShown);
}

// After hall then room, the screen two changes back is released while the previous one is kept;
// the tool bar and cursor layer screens are not released by screen changes.
TEST_F(GameMessagesTest, LeftScreensAreReleasedOneChangeLater) {
    game.Send("cs_floor1hall1");
    game.Send("cs_floor1room1");
    EXPECT_TRUE(Released("introscreen"));
    EXPECT_FALSE(Released("floor1hall1"));  // the previous screen is still needed
    EXPECT_FALSE(Released("floor1room1"));
    EXPECT_FALSE(Released("tools"));
    EXPECT_FALSE(Released("cursors"));
    // A change to the same screen makes it current and previous; it is never let go.
    game.Send("cs_floor1room1");
    game.Send("cs_floor1room1");
    EXPECT_FALSE(Released("floor1room1"));
    // Compared as references, so both fields must point at the very same screen object.
    EXPECT_EQ(layer.PreviousScreen, layer.CurrentScreen);
}

// "playfloordone" only sets a pending flag; the next screen change delivers it after that screen's
// help, clears the flag, and the change after that plays only its own help.
TEST_F(GameMessagesTest, FloorDoneWaitsForTheNextScreenChange) {
    game.Send("playfloordone");
    EXPECT_TRUE(layer.FloorDonePending);
    EXPECT_TRUE(DoctorHeard().empty());
    game.Send("cs_elevator");
    EXPECT_EQ(DoctorHeard(), (Strings{"runstate_helpelevator", "runstate_floordone"}));
    EXPECT_FALSE(layer.FloorDonePending);
    game.Send("cs_floor1door1");
    EXPECT_EQ(DoctorHeard(), Strings{"runstate_helppatientroom"});
}

TEST_F(GameMessagesTest, MessagesNamingScreensThatDoNotExistChangeNothing) {
    game.Send("cs_floor1hall1");
    const GameObjectRef hall = layer.CurrentScreen;
    game.TakeTraced();
    // Each command prefix appears once with an unknown target and once with no argument at all;
    // none of these may move the screen, the cursor or the tool bar.
    for (const char* message :
         {"cs_attic", "cs", "subgame_attic", "subgame", "toscreen_attic_showobj_x", "toscreen",
          "cursor_nosuchtool", "cursor", "tool"}) {
        game.Send(message);
    }
    EXPECT_EQ(layer.CurrentScreen, hall);
    EXPECT_TRUE(hall->ObjectOn());
    EXPECT_EQ(Previous(), "introscreen");
    EXPECT_EQ(layer.ToolBarState, "on");
    EXPECT_EQ(layer.CurrentCursor, "hand");
    // The hand cursor field still holds the global object named "handcursor" that the game started
    // with.
    EXPECT_EQ(layer.HandCursor, FindGlobalObject("handcursor"));
    // A valid cursor change sets ClickTaken (see the cursor test), so false here shows no cursor
    // change took effect.
    EXPECT_FALSE(layer.ClickTaken);
    EXPECT_EQ(game.TakeTraced().size(), 9u);  // nothing further was sent
}

// The screen list was read when the fixture started, so "elevator" stays listed after its object
// file is deleted; building it then fails and the test expects the hall to stay current, on and
// last shown.
TEST_F(GameMessagesTest, AListedScreenThatCannotBeBuiltLeavesThePlayerWhereHeIs) {
    game.Send("cs_floor1hall1");
    const GameObjectRef hall = layer.CurrentScreen;
    std::filesystem::remove(game.tree.folder.path() / "Info" / "Screens" / "elevator.txt");
    game.Send("cs_elevator");  // reported by the file layer
    EXPECT_EQ(layer.CurrentScreen, hall);
    EXPECT_TRUE(hall->ObjectOn());
    EXPECT_EQ(Previous(), "introscreen");
    EXPECT_EQ(layer.ToolBarState, "on");
    EXPECT_EQ(game.shown.back(), "floor1hall1");
}

// A cursor change turns the cursor name into the global object "cursor" + name and puts it on the
// cursor layer in place of the old cursor object, which is turned off.
TEST_F(GameMessagesTest, CursorChangeSwapsTheCursorObjectOnTheCursorLayer) {
    GameObjectRef hand = layer.HandCursor;
    game.Send("cursor_scalpel");
    EXPECT_EQ(layer.CurrentCursor, "scalpel");
    EXPECT_EQ(layer.PreviousCursor, "hand");
    // After the change the HandCursor field holds the scalpel cursor object, whatever the field's
    // name.
    EXPECT_EQ(layer.HandCursor, FindGlobalObject("cursorscalpel"));
    EXPECT_TRUE(layer.HandCursor->ObjectOn());
    EXPECT_TRUE(game.InCursorLayer("cursorscalpel"));
    EXPECT_FALSE(game.InCursorLayer("handcursor"));
    EXPECT_FALSE(hand->ObjectOn());
    // ClickTaken is set by the change, unlike the unknown-message case where it stays false.
    EXPECT_TRUE(layer.ClickTaken);
    game.Send("cursor_hand");
    EXPECT_EQ(layer.PreviousCursor, "scalpel");
    // Going back to the hand uses the global "cursorhand", not the "handcursor" object the game
    // started with.
    EXPECT_TRUE(game.InCursorLayer("cursorhand"));
    EXPECT_FALSE(game.InCursorLayer("cursorscalpel"));
}

TEST_F(GameMessagesTest, ToolPickUpProtocolWithTheToolBar) {
    game.Send("cs_floor1room1");
    // Both calls only clear what the screen change produced, so the checks below see just the
    // pick-up.
    DoctorHeard();
    game.TakeTraced();

    // The scalpel on the screen asks to be picked up; its script "toolwon"
    // puts the global scalpel tool into the tool bar.
    game.Send("tool_scalpel");
    // The round trip: the screen's "tool_scalpel" is answered by the layer with
    // "tool_yes_scalpel", and the screen's script replies with the tool bar command that adds the
    // global scalpel tool.
    EXPECT_EQ(game.TakeTraced(), (Strings{"tool_scalpel", "tool_yes_scalpel",
                                          "toscreen_tools_addglobalobj_scalpeltool"}));
    GameObjectRef tool = game.InToolBar("scalpeltool");
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->Visible());
    EXPECT_EQ(tool->xpos(), 230);
    // The picked-up scalpel on the screen is left in its "gone" state.
    EXPECT_EQ(game.OnScreen("scalpel")->CurrentState(), "gone");
    EXPECT_EQ(DoctorHeard(), Strings{"runstate_helptoolitem"});

    // Messages run in order against the state left by the pick-up, so "tool_scalpel" now finds the
    // scalpel already held.
    struct Case {
        const char* message;
        Strings heard;
    } cases[] = {
        {"tool_scalpel", {"runstate_alreadyhaveone"}},
        {"tool_toomany", {"runstate_toomany"}},
        {"tool_yes_forceps", {}},      // the tool-item help has played
        {"tool_yes_scalpel_now", {}},  // four words: ignored
        {"tool_alreadyhavetool_x_y", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        game.Send(c.message);
        EXPECT_EQ(DoctorHeard(), c.heard);
    }
}

// A medical book pick-up neither plays the tool-item help nor sets its flag, so a later real tool
// still gets that help.
TEST_F(GameMessagesTest, TheMedicalBookDoesNotPlayTheToolItemHelp) {
    game.Send("cs_floor1room1");
    DoctorHeard();
    game.Send("tool_yes_medicalbook");
    EXPECT_TRUE(DoctorHeard().empty());
    EXPECT_FALSE(layer.HelpToolItemShown);
}

// Exercises "toscreen_<name>_<command>": how a screen is reached depends on whether the name is
// "currentscreen", the shown screen's own name, an unshown screen, or the tool bar and cursor
// layer names.
TEST_F(GameMessagesTest, DeliveryToScreensByName) {
    game.Send("cs_floor1room1");
    GameObjectRef lamp = game.OnScreen("lamp");
    // Answers -1 when the keeper holds no stored state for the room, so "not saved" reads as a
    // value rather than a failed lookup.
    const auto storedLampX = [&] {
        const auto* memento = layer.Keeper->SavedStates().Find("floor1room1");
        return memento ? (*memento)->m_ptrMementoChildren.Find("lamp")->get()->m_nCurrentX : -1;
    };

    // "currentscreen": straight to the screen, no restore, no save.
    lamp->Setxpos(999);
    game.Send("toscreen_currentscreen_hideobj_lamp");
    EXPECT_FALSE(lamp->Visible());
    EXPECT_EQ(lamp->xpos(), 999);
    EXPECT_EQ(layer.Keeper->SavedStates().Find("floor1room1"), nullptr);

    // The current screen by its own name: its stored state is applied first
    // and stored again afterwards.
    game.Send("cs_elevator");  // stores the room (lamp at 999, hidden)
    game.Send("cs_floor1room1");
    lamp->Setxpos(5);
    // The stored x of 999 is applied over the 5 set just before, the lamp is shown, and the result
    // is stored again with the lamp visible.
    game.Send("toscreen_floor1room1_showobj_lamp");
    EXPECT_EQ(lamp->xpos(), 999);
    EXPECT_TRUE(lamp->Visible());
    EXPECT_EQ(storedLampX(), 999);
    EXPECT_TRUE((*layer.Keeper->SavedStates().Find("floor1room1"))
                    ->m_ptrMementoChildren.Find("lamp")
                    ->get()
                    ->m_bIsVisible);

    // A screen not shown: built, told, and its state stored for later.
    game.Send("toscreen_reminderscreen2_changestate_lit");
    EXPECT_EQ((*layer.Keeper->SavedStates().Find("reminderscreen2"))->m_strCurrentState, "lit");
    game.Send("valuescreen");  // whichever reminder comes up
    // Switching to the screen applies the stored "lit" state to it.
    game.Send("cs_reminderscreen2");
    EXPECT_EQ(layer.CurrentScreen->CurrentState(), "lit");

    // The tool bar and the cursor layer by their names.
    game.Send("toscreen_cursors_showobj_quitdialog");
    // The cursor layer's own child is reached through the name "cursors".
    EXPECT_TRUE(game.InCursorLayer("quitdialog")->Visible());
    game.Send("toscreen_tools_changestate_lit");
    EXPECT_EQ(layer.ToolBar->CurrentState(), "lit");
}

// "hideobj_<name>" passed up from the current screen, or with no sender, is not sent back down;
// passed up from the cursor layer it reaches the current screen.
TEST_F(GameMessagesTest, HideObjGoesToTheCurrentScreenOnlyFromAnotherScreen) {
    game.Send("cs_floor1room1");
    GameObjectRef lamp = game.OnScreen("lamp");
    game.Send("hideobj_lamp", layer.CurrentScreen.get());
    game.Send("hideobj_lamp");
    EXPECT_TRUE(lamp->Visible());
    game.Send("hideobj_lamp", layer.CursorLayer.get());
    EXPECT_FALSE(lamp->Visible());
    // What the cursor layer itself passes up arrives the same way.
    lamp->SetVisible(true);
    layer.CursorLayer->HandleMessage("hideobj_lamp", nullptr, false, false);
    EXPECT_FALSE(lamp->Visible());
    // And what the current screen passes up does not come back to it.
    lamp->SetVisible(true);
    layer.CurrentScreen->HandleMessage("hideobj_quitdialog", nullptr, false, false);
    EXPECT_TRUE(lamp->Visible());
}

// Both results run in one fixture; each round sets up the person cursor, resets the patient to
// "default" and takes the scalpel, so the second round does not inherit the first one's outcome.
TEST_F(GameMessagesTest, SubGameWonOrLostReturnsToTheRoomWithTheToolInHand) {
    for (const char* result : {"won", "lost"}) {
        SCOPED_TRACE(result);
        program->settings.PersonalizeOn = true;
        layer.PersonCursor = FindGlobalObject("personcursor");
        layer.CursorLayer->AddChildObject(layer.PersonCursor);
        game.Send("cs_floor1room1");
        GameObjectRef room = layer.CurrentScreen;
        GameObjectRef patient = game.OnScreen("patient1");
        patient->ProcessState("default");
        game.Send("cursor_scalpel");

        game.Send("subgame_bobbler");
        EXPECT_EQ(Current(), "bobbler");
        EXPECT_EQ(layer.ToolBarState, "off");
        EXPECT_EQ(layer.CurrentCursor, "hand");
        // Unlike a normal change, which releases a screen one change later, entering the sub game
        // releases the room at once.
        EXPECT_TRUE(Released("floor1room1"));
        EXPECT_FALSE(layer.PersonCursor->Visible());

        layer.ClickTaken = true;
        game.Send(std::string("subgame_") + result);
        // The same room object comes back, with the tool bar on and the cursor from before the sub
        // game restored.
        EXPECT_EQ(layer.CurrentScreen, room);
        EXPECT_EQ(layer.ToolBarState, "on");
        EXPECT_EQ(layer.CurrentCursor, "scalpel");
        EXPECT_FALSE(Released("floor1room1"));
        // The result picks the patient's state: "won" gives "better1", "lost" gives "lost".
        EXPECT_EQ(patient->CurrentState(), std::string(result) == "won" ? "better1" : "lost");
        EXPECT_FALSE(layer.ClickTaken);
        EXPECT_TRUE(layer.PersonCursor->Visible());
        // Puts the hand back so the next round starts from the same cursor.
        game.Send("cursor_hand");
    }
}

// "screenprevious" does nothing without a previous screen; going back releases the screen left at
// once and clears the previous screen, so a second "screenprevious" stays put.
TEST_F(GameMessagesTest, ScreenPreviousGoesBackAndForgetsThePreviousScreen) {
    game.Send("screenprevious");  // nothing to go back to
    EXPECT_EQ(Current(), "introscreen");
    game.Send("cs_floor1hall1");
    game.Send("cs_elevator");
    GameObjectRef hall = layer.PreviousScreen;
    game.Send("screenprevious");
    EXPECT_EQ(layer.CurrentScreen, hall);
    EXPECT_TRUE(hall->ObjectOn());
    EXPECT_EQ(Previous(), "<none>");
    EXPECT_TRUE(Released("elevator"));
    EXPECT_EQ(game.shown.back(), "floor1hall1");
    game.Send("screenprevious");
    EXPECT_EQ(Current(), "floor1hall1");
}

// The sub game releases the room at once, and the five "toscreen" messages build unshown screens
// until the room is evicted from the cache; going back must then rebuild it from its stored state,
// including the lamp's x of 77.
TEST_F(GameMessagesTest, ScreenPreviousRebuildsAPreviousScreenEvictedMeanwhile) {
    game.Send("cs_floor1room1");
    game.OnScreen("lamp")->Setxpos(77);
    game.Send("subgame_bobbler");  // the room is let go at once
    for (const char* name :
         {"floor1hall1", "floor1door1", "emptyroom", "elevator", "generalemptyroom"}) {
        game.Send(std::string("toscreen_") + name + "_changestate_lit");
    }
    ASSERT_EQ(layer.Keeper->Cache().Find("floor1room1"), nullptr);  // evicted
    game.Send("screenprevious");
    EXPECT_EQ(Current(), "floor1room1");
    EXPECT_TRUE(layer.CurrentScreen->ObjectOn());
    EXPECT_EQ(game.OnScreen("lamp")->xpos(), 77);
    // A rebuilt screen with children shows it was loaded from its object file, not left as an
    // empty shell.
    EXPECT_FALSE(layer.CurrentScreen->Children().Empty());
}

// Two global tools are added by hand so "resettools" has something to take away; the test expects
// it to bring the cursor back to the hand as well.
TEST_F(GameMessagesTest, ToolResetsAndRemovingTheToolInHand) {
    for (const char* tool : {"scalpeltool", "forcepstool"}) {
        layer.ToolBar->AddChildObject(FindGlobalObject(tool));
    }
    game.Send("cursor_scalpel");
    game.Send("resettools");
    EXPECT_EQ(layer.ToolBar->Children().Size(), 4u);  // the buttons, the hand and the book
    EXPECT_EQ(layer.CurrentCursor, "hand");
    game.Send("resetalltools");
    // "resetalltools" goes further than "resettools" and also takes the medical book tool away,
    // while the hand tool stays.
    EXPECT_FALSE(game.InToolBar("medicalbooktool"));
    EXPECT_TRUE(game.InToolBar("handtool"));

    // The tool in hand is the tool bar's child "tool" followed by the cursor name.
    auto inHand = testing::MakeObject<Recorder>("toolscalpel", "tool");
    layer.ToolBar->AddChildObject(inHand);
    game.Send("cursor_scalpel");
    game.Send("removeobj_lamp");  // not the tool in hand: nothing
    EXPECT_TRUE(game.InToolBar("toolscalpel"));
    // Only the name "currenttool" removes the tool bar child "tool" + current cursor name; both
    // cursor names then read "hand".
    game.Send("removeobj_currenttool");
    EXPECT_FALSE(game.InToolBar("toolscalpel"));
    EXPECT_EQ(layer.CurrentCursor, "hand");
    EXPECT_EQ(layer.PreviousCursor, "hand");
    EXPECT_EQ(layer.HandCursor, FindGlobalObject("cursorhand"));
}

// Recorders are added to the room with a name and a kind; "quit1" is a button but is expected to
// be hidden while the other button is shown, so the test pins that distinction.
TEST_F(GameMessagesTest, SubToysHideThePeopleAndTakeTheToolBarAway) {
    game.Send("cs_floor1room1");
    std::map<std::string, std::shared_ptr<Recorder>> on;
    for (const char* kind : {"button", "canvasobject"}) {
        on[kind] = game.AddRecorder(*layer.CurrentScreen, std::string(kind) + "1", kind);
    }
    on["quit1"] = game.AddRecorder(*layer.CurrentScreen, "quit1", "button");
    GameObjectRef patient = game.OnScreen("patient1");
    GameObjectRef doctor = game.OnScreen("doctor");
    // Hidden before the start so that "subtoystart" showing them is observable.
    on["canvasobject"]->SetVisible(false);
    on["button"]->SetVisible(false);
    game.Send("cursor_scalpel");

    game.Send("subtoystart");
    EXPECT_EQ(layer.ToolBarState, "off");
    EXPECT_EQ(layer.CurrentCursor, "hand");
    EXPECT_FALSE(patient->Visible());
    EXPECT_FALSE(doctor->Visible());
    EXPECT_TRUE(on["button"]->Visible());
    EXPECT_FALSE(on["quit1"]->Visible());
    EXPECT_TRUE(on["canvasobject"]->Visible());

    // "subtoydone" brings back the tool bar, the scalpel cursor, the people and "quit1", and hides
    // the canvas object again.
    game.Send("subtoydone");
    EXPECT_EQ(layer.ToolBarState, "on");
    EXPECT_EQ(layer.CurrentCursor, "scalpel");
    EXPECT_TRUE(patient->Visible());
    EXPECT_TRUE(doctor->Visible());
    EXPECT_TRUE(on["quit1"]->Visible());
    EXPECT_FALSE(on["canvasobject"]->Visible());
}

// Rows run in order on one layer, so each predicate sees the state left by earlier rows;
// "PlayFloorDone" is mixed case and "exitondemand_now" has an extra word, yet both still take
// effect.
TEST_F(GameMessagesTest, SettingsRows) {
    struct Case {
        const char* message;
        std::function<bool(GameLogicLayer&)> holds;
    } cases[] = {
        {"exitondemand", [](GameLogicLayer& l) { return l.DialogMode; }},
        {"endexitondemand", [](GameLogicLayer& l) { return !l.DialogMode; }},
        {"PlayFloorDone", [](GameLogicLayer& l) { return l.FloorDonePending; }},
        {"exitondemand_now", [](GameLogicLayer& l) { return l.DialogMode; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        game.Send(c.message);
        EXPECT_TRUE(c.holds(layer));
    }
    // The quit dialog shows on the cursor layer.
    EXPECT_TRUE(game.InCursorLayer("quitdialog")->Visible());
}

// Sound commands are recorded as strings; both "stopmusic" and "exitgame" stop the music, and the
// shutdown hook is counted to show it runs once.
TEST_F(GameMessagesTest, MusicAndExitGame) {
    int shutdowns = 0;
    program->shutDownGame = [&shutdowns] { ++shutdowns; };
    game.sounds.clear();
    game.Send("playmusic");
    game.Send("stopmusic");
    game.Send("exitgame");
    EXPECT_EQ(game.sounds, (Strings{"sound \\info\\doodle.wma", "stopsound \\info\\doodle.wma",
                                    "stopsound \\info\\doodle.wma"}));
    EXPECT_EQ(shutdowns, 1);
    // The second "exitgame" is checked only for the shutdown count, not for its sounds.
    game.Send("exitgame");  // the shutdown runs once
    EXPECT_EQ(shutdowns, 1);
}

TEST_F(GameMessagesTest, ReminderScreenIsOneDrawOfTheRandomSourceAndEven) {
    layer.TurnOff();  // no frames
    // Seed -> first draw u -> round(u * 3): 1: 0.417 -> 1; 10: 0.771 -> 2;
    // 7: 0.076 -> 0 and 4: 0.967 -> 3 both give the third screen.
    const std::pair<std::uint32_t, const char*> cases[] = {{1, "reminderscreen1"},
                                                           {10, "reminderscreen2"},
                                                           {7, "reminderscreen3"},
                                                           {4, "reminderscreen3"}};
    // A second generator with the same seed skips one draw; if the game's next draw equals the
    // reference's second, "valuescreen" took exactly one.
    for (const auto& [seed, screen] : cases) {
        program->random.Reseed(seed);
        game.Send("valuescreen");
        EXPECT_EQ(Current(), screen) << seed;
        // Exactly one draw was taken.
        RandomSource reference(seed);
        reference.Draw();
        EXPECT_EQ(program->random.Draw(), reference.Draw()) << seed;
    }

    // With 300 picks each of the three screens should come up about 100 times; the 60 to 140
    // bounds leave room for chance.
    program->random.Reseed(2026);
    std::map<std::string, int> chosen;
    for (int i = 0; i < 300; ++i) {
        game.Send("showvaluescreen");
        ++chosen[Current()];
    }
    ASSERT_EQ(chosen.size(), 3u);
    for (const auto& [name, count] : chosen) {
        // rfind with start position 0 only matches at the beginning, so this checks the name
        // starts with "reminderscreen".
        EXPECT_EQ(name.rfind("reminderscreen", 0), 0u) << name;
        EXPECT_GT(count, 60) << name;  // a third each
        EXPECT_LT(count, 140) << name;
    }
}

}  // namespace
}  // namespace pimbley
