// The demo played for a long time by a random player: clicks, moves, Escape
// and game messages on the virtual clock, in process (so the sanitizers watch
// every step). At every check the animation-timer registry holds exactly the
// objects whose animation timer runs; at the end the resident memory is within
// 10 % of what it was after the first minute. The suite plays two minutes of
// virtual time; tools/soak.sh plays an hour (PIMBLEY_SOAK_MINUTES).
//
// The test runs itself again in a child process whose AddressSanitizer (in
// the builds that have one) keeps a small quarantine: freed memory it holds
// back would otherwise count as resident and hide what the game itself keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "demo/demo_support.h"
#include "demo/resident_memory_support.h"
#include "engine/forwarding_object.h"
#include "engine/object_timers.h"
#include "engine/registries.h"
#include "platform/system/services.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"
#include "platform/video/memory_display.h"
#include "program/program_state.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_keeper.h"
#include "support/process_support.h"
#include "support/scoped_environment.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

constexpr const char* kInsideChild = "PIMBLEY_SOAK_CHILD";

int SoakMinutes() {
    const char* text = std::getenv("PIMBLEY_SOAK_MINUTES");
    const int minutes = text != nullptr ? std::atoi(text) : 0;
    return minutes > 0 ? minutes : 2;
}

// Every object the game holds: the layer's screens, the keeper's cache, the
// global objects, and all of their children.
void Collect(GameObject* object, std::set<GameObject*>& cores, std::set<GameObject*>& seen) {
    if (object == nullptr || !seen.insert(object).second) return;
    if (auto* kind = dynamic_cast<ForwardingGameObject*>(object)) {
        cores.insert(&kind->core());
    } else {
        cores.insert(object);
    }
    for (const auto& entry : object->Children()) Collect(entry.value.get(), cores, seen);
}

// Empty when the registry holds exactly the held objects whose animation
// timer runs, each under its own timer id; otherwise what differs.
std::string RegistryProblem(ProgramState& program, GameLogicLayer* layer) {
    std::set<GameObject*> cores;
    std::set<GameObject*> seen;
    if (layer != nullptr) {
        for (GameObject* screen :
             {layer->CurrentScreen.get(), layer->PreviousScreen.get(), layer->ToolBar.get(),
              layer->CursorLayer.get(), layer->HandCursor.get(), layer->PersonCursor.get()})
            Collect(screen, cores, seen);
        if (layer->Keeper) {
            for (const auto& entry : layer->Keeper->Cache())
                if (entry.value) Collect(entry.value->m_ptrGameObject.get(), cores, seen);
        }
    }
    for (const auto& entry : program.registries().globalObjects)
        Collect(entry.value.get(), cores, seen);

    for (const auto& entry : program.registries().animationTimers) {
        GameObject* object = entry.value;
        if (cores.count(object) == 0) return "registered but not held: timer " + entry.key;
        if (AnimationTimerKey(object->TimerID()) != entry.key)
            return "registered under " + entry.key + " but its timer is " +
                   std::to_string(object->TimerID());
    }
    for (GameObject* core : cores) {
        if (core->TimerID() == 0) continue;
        GameObject** found =
            program.registries().animationTimers.Find(AnimationTimerKey(core->TimerID()));
        if (found == nullptr || *found != core)
            return core->ObjectName() + " animates with timer " + std::to_string(core->TimerID()) +
                   " but is not registered under it";
    }
    return {};
}

// What the random player does, weighted by how often.
std::string RandomMessage(std::mt19937& random) {
    static const char* const kMessages[] = {
        "cs_floor1hall1",     "cs_floor2hall1",     "cs_elevator",
        "cs_floor1door1room", "cs_floor1emptyroom", "screenprevious",
        "exitondemand",       "endexitondemand",    "resettools",
        "playfloordone",      "valuescreen",        "toscreen_tools_inctoolcounter",
        "subgame_won",        "subgame_lost",       "toobj_doctor_runstate_tryagain",
    };
    return kMessages[random() % std::size(kMessages)];
}

void PlayTheSoak() {
    const int minutes = SoakMinutes();
    testing::DemoFolder demo;
    platform::Services services = platform::Services::Headless();
    services.messageBoxes = std::make_unique<platform::RecordingMessageBoxService>(false);
    ScopedProgramState program(std::move(services));
    program->settings.AppPath = demo.str();
    auto& clock = static_cast<platform::VirtualTimerService&>(*program->services.timers);

    std::mt19937 random(20261213);
    std::unique_ptr<GameSession> session;
    long afterFirstMinute = 0;
    int games = 0;
    int checks = 0;
    const std::int64_t end = std::int64_t{minutes} * 60'000;
    while (clock.NowMs() < end) {
        if (!session || session->Ended()) {
            // The random player found the quit dialog's "yes": a new game.
            session.reset();
            session = std::make_unique<GameSession>(demo.str(),
                                                    std::make_unique<platform::MemoryDisplay>(),
                                                    std::make_unique<platform::MemoryDisplay>());
            session->StartGame();
            ++games;
            ASSERT_EQ(session->phase(), GameSession::Phase::kPlaying);
        }
        const int x = static_cast<int>(random() % 800);
        const int y = static_cast<int>(random() % 600);
        switch (random() % 10) {
            case 0:
            case 1:
            case 2:
            case 3:
                session->MouseDown(x, y);
                break;
            case 4:
            case 5:
            case 6:
                session->MouseMove(x, y);
                break;
            case 7:
                session->KeyPress(27);
                break;
            default:
                session->SendMessage(RandomMessage(random));
                break;
        }
        const std::int64_t before = clock.NowMs();
        session->AdvanceClock(50 + static_cast<std::int64_t>(random() % 400));
        // A game that ended stops the clock where it ended; time goes on.
        if (clock.NowMs() == before) clock.Advance(50);

        const std::string problem = RegistryProblem(program.state(), session->Layer());
        ++checks;
        ASSERT_TRUE(problem.empty()) << problem << " at " << clock.NowMs() << " ms";
        if (afterFirstMinute == 0 && clock.NowMs() >= 60'000)
            afterFirstMinute = testing::ResidentKiB();
    }
    session.reset();
    const long atEnd = testing::ResidentKiB();
    std::cout << "soak: " << minutes << " virtual minutes, " << games << " games, " << checks
              << " checks; resident " << afterFirstMinute << " KiB after the first minute, "
              << atEnd << " KiB at the end\n";
    EXPECT_LE(atEnd, afterFirstMinute + afterFirstMinute / 10);
}

TEST(Soak, ARandomPlayerRunsCleanWithSteadyMemoryAndTimers) {
    const char* inside = std::getenv(kInsideChild);
    if (inside != nullptr && std::string(inside) == "1") {
        PlayTheSoak();
        return;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    testing::TempFolder work;
    testing::ScopedEnvironment environment;
    environment.Set(kInsideChild, "1");
    environment.Set("ASAN_OPTIONS", "detect_leaks=1:quarantine_size_mb=16");
    const int status = testing::RunToFiles(
        {testing::ThisProgram().string(),
         std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
        work.path() / "out.txt", work.path() / "err.txt");
    const std::string output = work.Read("out.txt");
    const std::string errors = work.Read("err.txt");
    EXPECT_EQ(status, 0) << output << errors;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output << errors;
    const std::size_t summary = output.find("soak:");
    if (summary != std::string::npos)
        std::cout << output.substr(summary, output.find('\n', summary) - summary) << "\n";
}

}  // namespace
}  // namespace pimbley
