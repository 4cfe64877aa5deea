#include "app/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/game_fixture_support.h"
#include "app/runtime.h"
#include "engine/game_object.h"
#include "engine/global_objects.h"
#include "engine/registries.h"
#include "platform/system/services.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"
#include "platform/video/memory_display.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "support/fake_display.h"

namespace pimbley {
namespace {

using testing::GameFolder;
using testing::WatchedFileSystem;

// A fresh program state on the fixture game, with a file layer that counts
// writes and can fail one, and the trace collected.
class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : program_(MakeServices()) {
        program_->settings.AppPath = game_.str();
        program_->diagnostics.trace = [this](const std::string& kind, const std::string& text) {
            trace_.push_back(std::to_string(Clock().NowMs()) + " " + kind +
                             (text.empty() ? "" : " " + text));
        };
    }

    platform::Services MakeServices() {
        auto files = std::make_unique<WatchedFileSystem>();
        files_ = files.get();
        RuntimeParts parts;
        parts.printMessageBoxes = false;
        parts.files = std::move(files);
        return BuildServices(parts);
    }

    std::unique_ptr<GameSession> NewSession(
        std::unique_ptr<platform::DisplayDevice> fullScreen = nullptr) {
        if (!fullScreen) fullScreen = std::make_unique<platform::MemoryDisplay>();
        return std::make_unique<GameSession>(game_.str(), std::move(fullScreen),
                                             std::make_unique<platform::MemoryDisplay>());
    }

    platform::VirtualTimerService& Clock() {
        return static_cast<platform::VirtualTimerService&>(*program_->services.timers);
    }

    bool Traced(const std::string& line) const {
        return std::find(trace_.begin(), trace_.end(), line) != trace_.end();
    }

    GameFolder game_;
    WatchedFileSystem* files_ = nullptr;
    ScopedProgramState program_;
    std::vector<std::string> trace_;
};

TEST_F(SessionTest, StartGameLoadsEverythingInOrder) {
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    ProgramState& p = program_.state();

    EXPECT_EQ(session->phase(), GameSession::Phase::kPlaying);
    EXPECT_EQ(game_.File("GameRunning.txt"), "On\r\n");
    EXPECT_TRUE(p.settings.UseDirectX);
    EXPECT_TRUE(p.settings.AppActive);
    EXPECT_TRUE(p.settings.NotEasy);
    EXPECT_FALSE(p.settings.ReleasingGlobals);
    // The normal variant of the illness script is the one in use.
    EXPECT_EQ(
        game_.File("Info/GlobalReferences/scripts/WaterBottleBobblerpatientillnessstate.txt"),
        game_.File(
            "Info/GlobalReferences/scripts/WaterBottleBobblerpatientillnessstatenormalmode.txt"));
    EXPECT_TRUE(session->StartUpProblems().empty());

    // Registries: the doctor, seven tools and cursors... and the hot spot.
    EXPECT_EQ(p.registries().globalObjects.Size(), 10u);
    EXPECT_TRUE(p.registries().globalObjects.Contains("quit1"));
    EXPECT_EQ(p.registries().globalSoundStates.Size(), 1u);
    EXPECT_EQ(p.registries().globalScripts.Size(), 3u);
    EXPECT_EQ(p.registries().globalPictures.Size(), 1u);

    // One tick per line of TimeToLoad.txt, the last at 100 %, then hidden.
    const ProgressWindow& progress = session->Progress();
    EXPECT_EQ(progress.Ticks(), 16);
    EXPECT_EQ(progress.BarWidth(), 500);
    EXPECT_FALSE(progress.Visible());
    EXPECT_TRUE(Traced("0 progress 5"));

    // The event log exists, is empty, and takes what is logged at severity 10.
    EXPECT_EQ(game_.File("general.txt"), "");
    ASSERT_TRUE(p.diagnostics.logEvent);
    p.diagnostics.logEvent("a line");
    EXPECT_EQ(game_.File("general.txt"), "a line\r\n");

    GameLogicLayer* layer = session->Layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->CurrentScreen, nullptr);
    EXPECT_EQ(layer->CurrentScreen->ObjectName(), "introscreen");
    EXPECT_NE(layer->TickTimer, 0);
    EXPECT_TRUE(Traced("0 screen introscreen"));
    EXPECT_TRUE(Traced("0 sound \\info\\doodle.wma"));
    ASSERT_NE(session->Display().Device(), nullptr);
    EXPECT_FALSE(
        static_cast<platform::MemoryDisplay*>(session->Display().Device())->SystemCursorShown());

    // Frames are drawn and presented every 50 ms.
    session->AdvanceClock(500);
    EXPECT_EQ(layer->FramesDrawn, 10);
    EXPECT_EQ(static_cast<platform::MemoryDisplay*>(session->Display().Device())->FramesPresented(),
              10);
}

TEST_F(SessionTest, ShutDownGameEndsCleanlyOnce) {
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    session->MouseDown(400, 300);  // into the first hall
    session->AdvanceClock(100);
    GameObjectRef doctor = FindGlobalObject("doctor");
    ASSERT_NE(doctor, nullptr);

    session->ShutDownGame();
    ProgramState& p = program_.state();
    EXPECT_TRUE(session->Ended());
    EXPECT_EQ(session->Layer(), nullptr);
    EXPECT_EQ(game_.File("GameRunning.txt"), "Off\r\n");
    EXPECT_NE(game_.File("userdata.txt").find("floor1hall1"), std::string::npos);
    EXPECT_EQ(game_.File("HelpSys.txt"), "True\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n");
    EXPECT_TRUE(p.registries().globalObjects.Empty());
    EXPECT_TRUE(p.registries().globalSoundStates.Empty());
    EXPECT_TRUE(p.registries().globalScripts.Empty());
    EXPECT_TRUE(p.registries().globalPictures.Empty());
    EXPECT_TRUE(p.registries().animationTimers.Empty());
    EXPECT_FALSE(p.diagnostics.logEvent);
    EXPECT_FALSE(p.shutDownGame);
    EXPECT_FALSE(p.settings.ReleasingGlobals);
    EXPECT_EQ(doctor->QueryObjState("default"), nullptr)
        << "the global doctor was released completely";
    EXPECT_EQ(session->Display().Device(), nullptr) << "the display was given back";
    // Nothing of the game runs any more.
    EXPECT_EQ(Clock().ActiveTimers(), 0u);

    const int markerWrites = files_->Writes("GameRunning.txt");
    const int saves = files_->Writes("userdata.txt");
    const std::size_t traced = trace_.size();
    session->ShutDownGame();
    session->Unload();
    session->MouseDown(400, 300);
    session->KeyPress(27);
    session->SendMessage("cs_floor1hall2");
    session->Activate();
    session->AdvanceClock(1000);
    EXPECT_EQ(files_->Writes("GameRunning.txt"), markerWrites);
    EXPECT_EQ(files_->Writes("userdata.txt"), saves);
    EXPECT_EQ(trace_.size(), traced);
    EXPECT_EQ(Clock().NowMs(), 100) << "no time passes after the end";
}

TEST_F(SessionTest, ExitGameFromInsideAClickShutsDownOnce) {
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    session->MouseDown(400, 300);
    session->KeyPress(27);  // the quit dialog
    session->KeyPress(65);  // any other key does nothing
    const std::size_t before = trace_.size();
    const int savesInPlay = files_->Writes("userdata.txt");
    session->MouseDown(320, 420);  // "yes": the game ends inside this click

    EXPECT_TRUE(session->Ended());
    EXPECT_EQ(files_->Writes("GameRunning.txt"), 2) << "On at the start, Off once at the end";
    EXPECT_EQ(files_->Writes("userdata.txt"), savesInPlay + 1);
    EXPECT_EQ(game_.File("GameRunning.txt"), "Off\r\n");
    // The click ends with the end of the game: "exitgame", the music stopped,
    // then only the sounds that the shutdown stops; the rest of the click
    // (the tool bar, the current screen) found nothing to run.
    ASSERT_GT(trace_.size(), before + 1);
    EXPECT_EQ(trace_[before], "0 message exitgame");
    EXPECT_EQ(trace_[before + 1], "0 stopsound \\info\\doodle.wma");
    for (std::size_t i = before + 1; i < trace_.size(); ++i)
        EXPECT_TRUE(trace_[i].starts_with("0 stopsound ")) << trace_[i];
    EXPECT_EQ(Clock().ActiveTimers(), 0u);
}

TEST_F(SessionTest, AClockRunStopsWhereTheGameEnds) {
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    int lateTicks = 0;
    Clock().SetTimer(500, [&](std::int32_t id) {
        Clock().KillTimer(id);
        session->SendMessage("exitgame");
    });
    // Not the game's: only the end of the game keeps it from firing.
    Clock().SetTimer(700, [&](std::int32_t) { ++lateTicks; });
    session->AdvanceClock(2000);
    EXPECT_TRUE(session->Ended());
    EXPECT_EQ(Clock().NowMs(), 500);
    EXPECT_EQ(lateTicks, 0);
}

TEST_F(SessionTest, AnEndAskedForOutsideAnySessionCallWaitsForTheNextOne) {
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    GameLogicLayer* layer = session->Layer();
    // A timer of the window system fired straight from its loop, whose
    // callback ends the game while the layer is still handling the message.
    Clock().SetTimer(100, [&](std::int32_t id) {
        Clock().KillTimer(id);
        layer->HandleMessage("exitgame", nullptr, false, false);
        EXPECT_EQ(layer->CurrentScreen, nullptr) << "the layer has no screens left to act on";
    });
    Clock().Advance(100);

    EXPECT_TRUE(session->Ended());
    EXPECT_EQ(game_.File("GameRunning.txt"), "Off\r\n");
    EXPECT_TRUE(game_.Has("userdata.txt"));
    EXPECT_EQ(Clock().ActiveTimers(), 0u) << "frame timer and animations stopped";
    EXPECT_EQ(session->Layer(), layer) << "released only once nothing can be using it";
    EXPECT_FALSE(program_->registries().globalObjects.Empty());

    session->Unload();
    EXPECT_EQ(session->Layer(), nullptr);
    EXPECT_TRUE(program_->registries().globalObjects.Empty());
    EXPECT_FALSE(program_->diagnostics.logEvent);
    EXPECT_EQ(files_->Writes("GameRunning.txt"), 2);
}

TEST_F(SessionTest, EventsBeforeTheGameLogicLayerExistsDoNothing) {
    std::unique_ptr<GameSession> session = NewSession();
    session->MouseDown(400, 300);
    session->MouseMove(10, 10);
    session->KeyPress(27);
    session->SendMessage("exitgame");
    session->Unload();
    program_->settings.AppActive = true;
    session->Deactivate();
    EXPECT_FALSE(program_->settings.AppActive) << "a deactivation only clears AppActive";
    EXPECT_EQ(session->phase(), GameSession::Phase::kNotStarted);
    EXPECT_TRUE(trace_.empty());
    EXPECT_FALSE(game_.Has("GameRunning.txt"));

    // The game still starts normally afterwards.
    session->StartGame();
    EXPECT_EQ(session->phase(), GameSession::Phase::kPlaying);
    EXPECT_TRUE(program_->settings.AppActive);
}

TEST_F(SessionTest, DeactivationStopsFramesAnimationAndMusic) {
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    session->MouseDown(400, 300);  // the doctor starts his medical-book help
    GameObjectRef doctor = FindGlobalObject("doctor");
    ASSERT_NE(doctor, nullptr);
    ASSERT_EQ(doctor->CurrentState(), "helpmedicalbook");
    GameLogicLayer* layer = session->Layer();

    session->Deactivate();
    const std::int64_t frames = layer->FramesDrawn;
    session->AdvanceClock(3000);
    EXPECT_EQ(layer->FramesDrawn, frames);
    EXPECT_EQ(doctor->CurrentState(), "helpmedicalbook") << "no object animates while inactive";

    session->Activate();
    EXPECT_TRUE(Traced("3000 sound \\info\\doodle.wma"));
    session->AdvanceClock(100);
    EXPECT_EQ(doctor->CurrentState(), "default");
    EXPECT_EQ(layer->FramesDrawn, frames + 2);
}

TEST_F(SessionTest, ADisplayThatCannotDrawEndsTheStartUp) {
    auto broken = std::make_unique<platform::FakeDisplay>();
    broken->Fail(platform::DisplayStep::kCreate);
    auto window = std::make_unique<platform::FakeDisplay>();
    window->Fail(platform::DisplayStep::kTestMode);
    GameSession session(game_.str(), std::move(broken), std::move(window));
    session.StartGame();
    EXPECT_TRUE(session.Ended());
    EXPECT_TRUE(session.EndedFatally());
    EXPECT_EQ(session.Layer(), nullptr);
    // Not a clean end: the next start offers safe mode.
    EXPECT_EQ(game_.File("GameRunning.txt"), "On\r\n");
    EXPECT_EQ(files_->Writes("GameRunning.txt"), 1);
    EXPECT_TRUE(program_->registries().globalObjects.Empty());
    EXPECT_FALSE(game_.Has("userdata.txt"));
    EXPECT_FALSE(game_.Has("HelpSys.txt"));
}

// A frame record whose horizontal placement is 'stable+0': content that ends the game.
constexpr const char* kFatalFrame =
    "face\r\nnothing\r\nstable+0\r\nstable\r\n0\r\n0\r\n20\r\n20\r\n-\r\n";

TEST_F(SessionTest, FatalContentWhileLoadingEndsTheStartUpAndKeepsTheSavedGame) {
    const std::string saved =
        "begin\r\nbegin\r\nfloor1hall1\r\ndefault\r\n0\r\n0\r\nTrue\r\nend\r\nend\r\n";
    const std::string help = "True\r\nTrue\r\nFalse\r\nFalse\r\nTrue\r\n";
    game_.Write("userdata.txt", saved);
    game_.Write("HelpSys.txt", help);
    game_.Write("Info/Shared/frames20.txt", kFatalFrame);  // the tools and cursors, all global
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();

    EXPECT_TRUE(session->Ended());
    EXPECT_TRUE(session->EndedFatally());
    EXPECT_EQ(session->Layer(), nullptr);
    EXPECT_TRUE(Traced("0 messagebox Error: Cannot have the line 'stable+0'"));
    EXPECT_EQ(game_.File("GameRunning.txt"), "On\r\n");
    // Nothing was loaded worth saving: the player's files stay as they were.
    EXPECT_EQ(game_.File("userdata.txt"), saved);
    EXPECT_EQ(game_.File("HelpSys.txt"), help);
    EXPECT_TRUE(program_->registries().globalObjects.Empty());
    EXPECT_FALSE(program_->diagnostics.logEvent);
    EXPECT_EQ(Clock().ActiveTimers(), 0u);
}

TEST_F(SessionTest, FatalContentMetDuringPlayEndsTheGameInsideTheClickAsACrashDoes) {
    game_.Write("Info/Objects/patient/patientframes.txt", kFatalFrame);
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    session->MouseDown(400, 300);  // hall 1
    session->MouseDown(320, 220);  // hall 2
    // The progress of both halls is saved as each is reached.
    const int saves = files_->Writes("userdata.txt");
    const int helpWrites = files_->Writes("HelpSys.txt");
    EXPECT_EQ(saves, 2);
    session->MouseDown(120, 220);  // the patient room is built: its patient cannot be shown

    EXPECT_TRUE(session->Ended());
    EXPECT_TRUE(session->EndedFatally());
    EXPECT_EQ(session->Layer(), nullptr);
    EXPECT_EQ(game_.File("GameRunning.txt"), "On\r\n");
    // The half-built room is not saved over the player's game.
    EXPECT_EQ(files_->Writes("userdata.txt"), saves);
    EXPECT_EQ(files_->Writes("HelpSys.txt"), helpWrites);
    EXPECT_TRUE(program_->registries().globalObjects.Empty());
    EXPECT_EQ(Clock().ActiveTimers(), 0u);
    session->AdvanceClock(1000);
    EXPECT_EQ(Clock().NowMs(), 0);
}

TEST_F(SessionTest, ADroppedSessionLeavesTheCrashMarkerOn) {
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    session->MouseDown(400, 300);
    session.reset();  // as if the process had been killed
    EXPECT_EQ(game_.File("GameRunning.txt"), "On\r\n");
    // The hall was saved when it became the current screen.
    EXPECT_NE(game_.File("userdata.txt").find("floor1hall1"), std::string::npos);
    EXPECT_EQ(game_.File("HelpSys.txt"), "True\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n");
    EXPECT_TRUE(program_->registries().globalObjects.Empty());
    EXPECT_FALSE(program_->shutDownGame);
}

TEST_F(SessionTest, EasyPlayAndMissingVariantsAreWrittenToTheEventLog) {
    program_->settings.DifficultyLevel = "easy";
    std::filesystem::remove(
        game_.path() / "Info/GlobalReferences/scripts/MilkBobblerpatientillnessstatesafemode.txt");
    std::unique_ptr<GameSession> session = NewSession();
    session->StartGame();
    EXPECT_FALSE(program_->settings.NotEasy);
    EXPECT_EQ(
        game_.File("Info/GlobalReferences/scripts/WaterBottleBobblerpatientillnessstate.txt"),
        game_.File(
            "Info/GlobalReferences/scripts/WaterBottleBobblerpatientillnessstatesafemode.txt"));
    ASSERT_EQ(session->StartUpProblems().size(), 1u);
    EXPECT_NE(session->StartUpProblems()[0].find("MilkBobblerpatientillnessstatesafemode.txt"),
              std::string::npos);
    EXPECT_EQ(game_.File("general.txt"), session->StartUpProblems()[0] + "\r\n");
}

TEST_F(SessionTest, AFailedSaveKeepsThePreviousSavedGameWhole) {
    {
        std::unique_ptr<GameSession> first = NewSession();
        first->StartGame();
        first->MouseDown(400, 300);  // hall 1
        first->ShutDownGame();
    }
    ASSERT_NE(game_.File("userdata.txt").find("floor1hall1"), std::string::npos);

    // The next game goes further, and dies in the middle of writing its save.
    std::unique_ptr<GameSession> second = NewSession();
    second->StartGame();
    second->MouseDown(400, 300);
    second->MouseDown(120, 220);  // the tool room
    const std::string saved = game_.File("userdata.txt");
    ASSERT_NE(saved.find("floor1emptyroom"), std::string::npos) << "saved on the way in";
    files_->FailNextWriteOf("userdata.txt", 40);
    second->ShutDownGame();

    EXPECT_EQ(game_.File("userdata.txt"), saved);
    EXPECT_EQ(game_.File("GameRunning.txt"), "Off\r\n");
    EXPECT_EQ(game_.File("HelpSys.txt"), "True\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n");
    // No half-written file is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(game_.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "userdata.txt" || name.find("userdata") == std::string::npos) << name;
    }
}

// Where nothing shows the frames (a headless run), a frame is drawn only when
// the back buffer is read; read at uneven instants of play, with the cursor
// moving and a click starting an animation in between, it holds what drawing
// every frame gives.
TEST(SessionFrames, TheBackBufferReadAtAnyInstantIsTheOneEveryFrameDrawnGives) {
    struct Play {
        std::vector<std::string> pictures;
        std::int64_t framesDrawn = 0;
        std::int64_t hiddenFrames = 0;
    };
    const auto play = [](bool framesShown) {
        GameFolder game;
        RuntimeParts parts;
        parts.printMessageBoxes = false;
        ScopedProgramState program(BuildServices(parts));
        program->settings.AppPath = game.str();
        GameSession::Options options;
        options.copyFramesToDisplay = framesShown;
        GameSession session(game.str(), std::make_unique<platform::MemoryDisplay>(),
                            std::make_unique<platform::MemoryDisplay>(), options);
        session.StartGame();
        Play result;
        const int steps[] = {7, 50, 120, 33, 1000, 260, 49, 51, 2000, 5, 75, 400};
        for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
            session.AdvanceClock(steps[i]);
            if (i % 3 == 1) session.MouseMove(100 + 40 * i, 200 + 20 * i);
            if (i == 5) session.MouseDown(400, 300);  // the doctor's help starts
            const platform::Surface& frame = *session.Layer()->BackBuffer;
            std::string pixels;
            for (int y = 0; y < frame.Height(); ++y) {
                const auto* row = reinterpret_cast<const char*>(frame.Row(y));
                pixels.append(row, static_cast<std::size_t>(frame.Pitch()));
            }
            result.pictures.push_back(std::move(pixels));
        }
        result.framesDrawn = session.Layer()->FramesDrawn;
        result.hiddenFrames = session.Layer()->Recorder.HiddenFrames();
        session.ShutDownGame();
        return result;
    };
    const Play shown = play(true);
    const Play whenRead = play(false);
    EXPECT_EQ(whenRead.framesDrawn, shown.framesDrawn);
    ASSERT_EQ(whenRead.pictures.size(), shown.pictures.size());
    for (std::size_t i = 0; i < shown.pictures.size(); ++i)
        EXPECT_TRUE(whenRead.pictures[i] == shown.pictures[i]) << "read " << i;
    // The frames between the reads were never drawn.
    EXPECT_EQ(shown.hiddenFrames, 0);
    EXPECT_GT(whenRead.hiddenFrames, shown.framesDrawn / 2);
}

}  // namespace
}  // namespace pimbley
