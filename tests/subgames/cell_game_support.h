#pragma once
// A small cell-game content tree written into a temporary program folder, a
// program state on the virtual clock around it, and a stand-in screen that
// holds a play area and records what the play area tells it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/forwarding_object.h"
#include "platform/system/virtual_timer_service.h"
#include "program/program_state.h"
#include "subgames/cellgames/play_areas.h"
#include "support/temp_folder_support.h"

namespace pimbley::testing {

// The screen a play area sits on: named like a sub-game screen, recording
// every message that reaches it.
class RecordingScreen : public ForwardingGameObject {
  public:
    explicit RecordingScreen(const std::string& name) { core().SetObjectName(name); }
    void HandleMessage(const std::string& message, GameObject* /*child*/, bool /*verifyMode*/,
                       bool /*isValid*/) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// The content the games load, under "Info\<screen>" and "Info\cellart":
// cells 20 x 20, the ball 10 x 10, the paddle 100 x 20, each with the states
// "default" and "bad" and the sounds hit, owww, bounce and fire (sounds\<name>.wma).
// The play area's own data file is "Info\<screen>\playarea.txt"; its sixth line
// names "Info\<screen>\settings.txt", whose fourth line names the Shooter's
// cell list "Info\<screen>\cells.txt" (cannon, two enemy kinds, shot). The
// level file "Info\shooterdata.txt" holds `levels`.
struct CellGameContent {
    std::string screen = "cellgame";
    std::string levels = "100 50 200 50 * 300 80 *";
};
void WriteCellGameContent(const TempFolder& folder, const CellGameContent& content = {});

// A program state on the virtual clock, with the content written and the trace
// recorded.
class CellGameWorld {
  public:
    explicit CellGameWorld(const CellGameContent& content = {}, std::uint32_t seed = 1);
    ~CellGameWorld();

    // Makes and loads a play area of class `Area` on the screen.
    template <class Area>
    std::shared_ptr<Area> Make() {
        auto area = std::make_shared<Area>();
        Load(*area);
        return area;
    }
    // Makes a play area as Make does, turns it on and starts its round, as
    // the screen's PLAY button does ("startgame").
    template <class Area>
    std::shared_ptr<Area> Start() {
        auto area = Make<Area>();
        area->TurnOn();
        area->HandleMessage("startgame", nullptr, false, false);
        return area;
    }
    void Load(GameObject& area);
    void Advance(std::int64_t ms) { clock().Advance(ms); }
    platform::VirtualTimerService& clock();
    // The sounds started since the last call, by file name ("hit.wma").
    std::vector<std::string> TakeSounds();

    TempFolder folder;
    ScopedProgramState program;
    std::shared_ptr<RecordingScreen> screen;
    std::vector<std::pair<std::string, std::string>> traced;
};

}  // namespace pimbley::testing
