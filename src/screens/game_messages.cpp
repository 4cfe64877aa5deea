// The game-level messages: whatever the screens pass up, and what program code
// sends the game logic layer directly. Screen changes, delivery to named
// screens, the cursor in the player's hand and the tool pick-up protocol with
// the tool bar, sub-games and sub-toys, music, the quit dialog, resetting and
// ending the game, and the doctor's one-time help.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/random_source.h"
#include "base/text_compare.h"
#include "content/content_number.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/global_objects.h"
#include "engine/message_guard.h"
#include "platform/system/timer_service.h"
#include "program/game_random.h"
#include "program/program_state.h"
#include "program/shutdown.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_keeper.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

std::string Word(const std::vector<std::string>& words, std::size_t index) {
    return index < words.size() ? words[index] : std::string();
}

std::optional<std::int16_t> Coordinate(const std::string& word) {
    std::optional<std::int32_t> n =
        ParseContentNumber(word, RoundMode::HalfEven, NumberRange::Int16);
    if (!n) return std::nullopt;
    return static_cast<std::int16_t>(*n);
}

// Whether a screen the layer still holds has been evicted (released) by the
// keeper since.
bool WasReleased(GameObject& screen) {
    return screen.IsReleased();
}

}  // namespace

void GameLogicLayer::ToSelf(const std::string& message) {
    HandleMessage(message, nullptr, false, false);
}

void GameLogicLayer::ToCurrentScreen(const std::string& message) {
    // Held: the screen's scripts may change screens while it handles this.
    if (GameObjectRef screen = CurrentScreen) screen->HandleMessage(message, nullptr, false, false);
}

void GameLogicLayer::HandleMessage(const std::string& message, GameObject* child,
                                   bool /*verifyMode*/, bool /*isValid*/) {
    ProgramState& program = Program();
    const MessagePassage passage(message);
    if (!passage.Open()) return;
    if (program.diagnostics.trace) program.diagnostics.trace("message", message);

    const std::vector<std::string> words = SplitTokens(message, "_");
    const std::string command = Word(words, 0);
    const std::string argument = Word(words, 1);
    auto is = [&command](const char* name) { return EqualsIgnoreCase(command, name); };
    auto has = [&message](const char* name) { return ContainsIgnoreCase(message, name); };

    // The tests run in this order; the first that matches decides.
    if (is("cursor")) {
        ChangeCursor(argument);
    } else if (is("tool")) {
        ToolProtocol(words);
    } else if (is("toscreen")) {
        DeliverToScreen(words);
    } else if (has("subtoydone")) {
        ToolBarState = "on";
        ToSelf("cursor_" + PreviousCursor);
        ToCurrentScreen("showtype_patient");
        ToCurrentScreen("showtype_doctor");
        ToCurrentScreen("showobj_quit1");
        ToCurrentScreen("hidetype_canvasobject");
    } else if (has("subtoystart")) {
        ToolBarState = "off";
        ToSelf("cursor_hand");
        ToCurrentScreen("hidetype_patient");
        ToCurrentScreen("hidetype_doctor");
        ToCurrentScreen("showtype_button");
        ToCurrentScreen("hideobj_quit1");
        ToCurrentScreen("showtype_canvasobject");
    } else if (has("subgamedone")) {
        // Back to the screen the sub-game was started from, tool in hand.
        if (PreviousScreen) ToSelf("cs_" + PreviousScreen->ObjectName());
        ToSelf("cursor_" + PreviousCursor);
    } else if (is("subgame")) {
        SubGame(argument);
    } else if (has("resetalltools")) {
        if (GameObjectRef tools = ToolBar)
            tools->HandleMessage("removeallchildren", nullptr, false, false);
        ToSelf("cursor_hand");
    } else if (has("resettools")) {
        if (GameObjectRef tools = ToolBar)
            tools->HandleMessage("removechildren", nullptr, false, false);
        ToSelf("cursor_hand");
    } else if (has("screenprevious")) {
        ScreenPrevious();
    } else if (is("cs")) {
        ChangeScreen(argument);
    } else if (is("removeobj")) {
        if (ContainsIgnoreCase(argument, "currenttool")) {
            if (GameObjectRef tools = ToolBar) tools->RemoveChild("tool" + CurrentCursor);
            PreviousCursor.clear();
            CurrentCursor = "hand";
            ToSelf("cursor_hand");
        }
    } else if (is("toobj")) {
        ToCurrentScreen(message);
    } else if (is("mouseclick") || is("mousemove")) {
        const std::optional<std::int16_t> x = Coordinate(Word(words, 1));
        const std::optional<std::int16_t> y = Coordinate(Word(words, 2));
        if (!x || !y) return;
        if (is("mouseclick")) {
            MapMouseClick(*x, *y);
        } else {
            MapMouseCoords(*x, *y);
        }
    } else if (is("hideobj")) {
        // A screen hides its own objects itself; what another screen (the
        // cursor layer) passes up is meant for the current screen.
        if (child != nullptr && CurrentScreen &&
            !EqualsIgnoreCase(child->ObjectName(), CurrentScreen->ObjectName())) {
            ToCurrentScreen(message);
        }
    } else if (is("playmusic")) {
        if (Music) Music->PlaySound();
    } else if (is("stopmusic")) {
        if (Music) Music->StopSound();
    } else if (is("playfloordone")) {
        FloorDonePending = true;
    } else if (is("resetgame")) {
        DeleteFileIfPresent(program.settings.AppPath + "\\userdata.txt");
        ResetRequested = true;
    } else if (is("exitondemand")) {
        DialogMode = true;
        if (GameObjectRef cursors = CursorLayer)
            cursors->HandleMessage("showtype_dialog", nullptr, false, false);
    } else if (is("endexitondemand")) {
        DialogMode = false;
    } else if (is("exitgame")) {
        if (Music) Music->StopSound();
        RequestShutdown();
    } else if (has("valuescreen")) {
        ReminderScreen();
    }
    // Anything else is not a game-level message.
}

void GameLogicLayer::ChangeCursor(const std::string& cursor) {
    // A cursor without its global object would leave the player with no
    // pointer at all; the change is not made.
    GameObjectRef next = FindGlobalObject("cursor" + cursor);
    if (!next) return;
    PreviousCursor = CurrentCursor;
    CurrentCursor = cursor;
    if (GameObjectRef previous = HandCursor) {
        previous->TurnOff();
        if (GameObjectRef cursors = CursorLayer) cursors->RemoveChild(previous->ObjectName());
    }
    HandCursor = next;
    if (GameObjectRef cursors = CursorLayer) cursors->AddChildObject(next);
    if (!next->ObjectOn()) next->TurnOn();
    // The click that changed the cursor does not reach the current screen.
    ClickTaken = true;
}

void GameLogicLayer::ToolProtocol(const std::vector<std::string>& words) {
    if (words.size() > 3) return;
    const std::string answer = Word(words, 1);
    if (EqualsIgnoreCase(answer, "yes")) {
        const std::string tool = Word(words, 2);
        ToCurrentScreen("toobj_" + tool + "_runscript_toolwon");
        if (!HelpToolItemShown && !EqualsIgnoreCase(tool, "medicalbook")) {
            HelpToolItemShown = true;
            ToCurrentScreen("toobj_doctor_runstate_helptoolitem");
        }
    } else if (EqualsIgnoreCase(answer, "alreadyhavetool")) {
        ToCurrentScreen("toobj_doctor_runstate_alreadyhaveone");
    } else if (EqualsIgnoreCase(answer, "toomany")) {
        ToCurrentScreen("toobj_doctor_runstate_toomany");
    } else if (GameObjectRef tools = ToolBar) {
        // A request to pick up the tool: the tool bar answers with one of the
        // three messages above.
        tools->HandleMessage("Addchild?_" + answer, nullptr, false, false);
    }
}

void GameLogicLayer::DeliverToScreen(const std::vector<std::string>& words) {
    const std::string name = Word(words, 1);
    GameObjectRef target;
    bool byName = false;
    if (EqualsIgnoreCase(name, "tools")) {
        target = ToolBar;
    } else if (EqualsIgnoreCase(name, "cursors")) {
        target = CursorLayer;
    } else if (EqualsIgnoreCase(name, "currentscreen")) {
        target = CurrentScreen;
    } else if (Keeper) {
        target = Keeper->GetScreen(name);
        byName = true;
    }
    if (!target) return;
    target->HandleMessage(JoinTokens(words, 2, "_"), nullptr, false, false);
    // The change outlives the screen's eviction.
    if (byName && Keeper) Keeper->SaveScreen(target.get());
}

void GameLogicLayer::SubGame(const std::string& what) {
    const bool won = EqualsIgnoreCase(what, "won");
    if (won || EqualsIgnoreCase(what, "lost")) {
        if (Program().settings.PersonalizeOn) ToSelf("toscreen_cursors_showobj_personcursor");
        ToSelf("subgamedone");
        ToCurrentScreen(won ? "totype_patient_useraction_gamewon"
                            : "totype_patient_useraction_gamelost");
        ClickTaken = false;
        return;
    }
    // A sub-game that is not in the screen list is not started at all.
    if (!Keeper || !Keeper->IsListed(what)) return;
    if (Program().settings.PersonalizeOn) ToSelf("toscreen_cursors_hideobj_personcursor");
    ToSelf("cs_" + what);
    if (Keeper) Keeper->FreeToReleaseScreen(PreviousScreen.get());
}

void GameLogicLayer::ScreenPrevious() {
    if (!PreviousScreen || !Keeper) return;
    GameObjectRef back = PreviousScreen;
    if (GameObjectRef leaving = CurrentScreen) {
        leaving->TurnOff();
        Keeper->SaveScreen(leaving.get());
        // The screen going back to may be this very screen; it is not let go.
        if (leaving != back) Keeper->FreeToReleaseScreen(leaving.get());
    }
    // Evicted meanwhile (it was marked released): it comes back from its
    // files with its stored state, as any evicted screen does.
    if (WasReleased(*back)) {
        GameObjectRef rebuilt = Keeper->GetScreen(back->ObjectName());
        // Fatal content met while building ends the game here.
        if (!rebuilt || Program().shutdownRequested) return;
        back = rebuilt;
    }
    Keeper->LoadScreen(back.get());
    CurrentScreen = back;
    PreviousScreen.reset();
    back->TurnOn();
    ScreenBecameCurrent();
    SaveProgress();
}

void GameLogicLayer::ChangeScreen(const std::string& screenName) {
    // A screen the list does not have: the player stays where he is.
    if (!Keeper || !Keeper->IsListed(screenName)) return;
    const GameObjectRef left = CurrentScreen;
    const GameObjectRef formerPrevious = PreviousScreen;
    if (left) {
        left->TurnOff();
        Keeper->SaveScreen(left.get());
    }
    // Still needed when it is the screen being left (a change to the same
    // screen made it both).
    if (formerPrevious != left) Keeper->FreeToReleaseScreen(formerPrevious.get());
    PreviousScreen = left;

    GameObjectRef next = Keeper->GetScreen(screenName);
    // Fatal content met while building ends the game: nothing more is shown.
    if (Program().shutdownRequested) return;
    if (!next) {
        // Listed but not buildable (reported): stay on the screen left.
        PreviousScreen = formerPrevious;
        if (left) left->TurnOn();
        return;
    }
    CurrentScreen = next;
    next->TurnOn();
    ScreenBecameCurrent();

    if (ContainsIgnoreCase(screenName, "room") || ContainsIgnoreCase(screenName, "hall")) {
        ToolBarState = "on";
        if (GameObjectRef tools = ToolBar) tools->TurnOn();
    } else {
        ToolBarState = "off";
        ToSelf("cursor_hand");
    }
    PlayOneTimeHelp(screenName);
    if (FloorDonePending) {
        FloorDonePending = false;
        ToCurrentScreen("toobj_doctor_runstate_floordone");
    }
    // After the one-time help, whose flags are part of the progress.
    SaveProgress();
}

void GameLogicLayer::PlayOneTimeHelp(const std::string& screenName) {
    auto has = [&screenName](const char* text) { return ContainsIgnoreCase(screenName, text); };
    // Each flag is set before its message goes out, so that whatever the
    // message sets off cannot play the same help again.
    if (!HelpMedicalBookShown && EqualsIgnoreCase(screenName, "floor1hall1")) {
        HelpMedicalBookShown = true;
        ToCurrentScreen("toobj_doctor_runstate_helpmedicalbook");
    }
    if (!HelpPatientRoomShown && has("door") && !has("empty") && !has("elevator") &&
        !has("screen")) {
        HelpPatientRoomShown = true;
        ToCurrentScreen("toobj_doctor_runstate_helppatientroom");
    }
    if (!HelpToolRoomShown && has("empty") && !has("general")) {
        HelpToolRoomShown = true;
        ToCurrentScreen("toobj_doctor_runstate_helptoolroom");
    }
    if (!HelpElevatorShown && EqualsIgnoreCase(screenName, "elevator")) {
        HelpElevatorShown = true;
        ToCurrentScreen("toobj_doctor_runstate_helpelevator");
    }
}

void GameLogicLayer::ReminderScreen() {
    // One draw of the game's random source, so a seeded run repeats.
    const int n = static_cast<int>(RoundHalfEven(GameRandom().Draw() * 3));
    if (n == 2) {
        ToSelf("cs_reminderscreen2");
    } else if (n == 1) {
        ToSelf("cs_reminderscreen1");
    } else {
        ToSelf("cs_reminderscreen3");
    }
}

}  // namespace pimbley
