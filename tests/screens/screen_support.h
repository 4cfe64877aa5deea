#pragma once
// Shared pieces of the screen tests: the fixture game tree copied to a fresh
// program folder (the layer writes its saved game and help flags there),
// objects that record what reaches them, the global objects the game logic
// layer looks up, and pictures painted straight into objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/forwarding_object.h"
#include "program/program_state.h"
#include "support/temp_folder_support.h"

namespace pimbley {
class GameLogicLayer;
}

namespace pimbley::testing {

// A copy of tests/fixtures/screens, made the program folder of `program`.
class ScreensTree {
  public:
    explicit ScreensTree(ProgramState& program);
    // The full path of a file of the copy, as the program writes paths.
    std::string Path(const std::string& relative) const;
    TempFolder folder;
};

// A kind that records the messages and user actions that reach it, then
// handles them as any object would. `onAction` runs after recording an action.
class Recorder : public ForwardingGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override;

    std::vector<std::string> messages;
    std::vector<std::string> actions;
    std::function<void(Recorder& self, const std::string& action)> onAction;
};

// An object as a load would leave it: named, of a kind, with these states (the
// first is current), knowing its kind object.
template <class Kind>
std::shared_ptr<Kind> MakeObject(const std::string& name, const std::string& type,
                                 const std::vector<std::string>& states = {"default"});
std::shared_ptr<Recorder> MakeRecorder(const std::string& name, const std::string& type,
                                       const std::vector<std::string>& states = {"default"});

// Adds `object` to the global objects under its name.
void AddGlobal(const GameObjectRef& object);

// The global objects the layer and the fixture screens use: the cursors
// "handcursor", "personcursor", "cursorhand", "cursorscalpel", the tools
// "handtool", "medicalbooktool", "scalpeltool", "forcepstool", and a
// recording "doctor", which is returned.
std::shared_ptr<Recorder> InstallGlobals();

// Gives `object` a picture of one colour (0xRRGGBB) and one frame of w x h at
// its position, for both drawing modes.
void Paint(GameObject& object, std::uint32_t rgb, int w, int h);

// The fixture game, started as the program starts it: globals installed, the
// layer initialised and turned on. Every message that reaches the layer is
// collected in `traced`, every screen change in `shown`.
class RunningGame {
  public:
    explicit RunningGame(ProgramState& program, bool turnOn = true);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // A message to the layer, as a screen (or program code, without a sender) sends it.
    void Send(const std::string& message, GameObject* sender = nullptr);
    // The child `name` of the current screen, the tool bar or the cursor layer; null when none.
    GameObjectRef OnScreen(const std::string& name);
    GameObjectRef InToolBar(const std::string& name);
    GameObjectRef InCursorLayer(const std::string& name);
    // Adds a recorder as a visible child of `screen`.
    std::shared_ptr<Recorder> AddRecorder(GameObject& screen, const std::string& name,
                                          const std::string& type);
    // The stored messages since the last call.
    std::vector<std::string> TakeTraced();

    ScreensTree tree;
    std::shared_ptr<Recorder> doctor;
    std::unique_ptr<GameLogicLayer> layer;
    std::vector<std::string> traced;
    std::vector<std::string> sounds;  // "sound <path>" / "stopsound <path>"
    std::vector<std::string> shown;
};

// 0xRRGGBB at (x, y) of a surface.
std::uint32_t RgbAt(const platform::Surface& surface, int x, int y);

// The text of every content error reported so far, one per line.
std::string ContentErrors();

}  // namespace pimbley::testing
