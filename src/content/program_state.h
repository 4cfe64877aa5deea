#pragma once
// The program-wide settings, flags and registries, with the platform services
// injected into them. There is one current program state; tests install a fresh
// one per test with ScopedProgramState and never see another test's state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/named_collection.h"
#include "platform/services.h"

namespace pimbley {

class GameObject;
class SoundState;
class ScriptState;
struct GlobalPicture;

struct ProgramState {
    ProgramState();
    explicit ProgramState(platform::Services services);
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // Settings and flags; names as the game rules give them.
    bool PersonalizeOn = false;
    std::string DifficultyLevel = "normal";
    std::int16_t ColorDepth = 32;
    bool SafeMode = false;
    bool UseDirectX = false;
    bool FullScreen = false;
    bool AppActive = false;
    bool NotEasy = false;
    bool ReleasingGlobals = false;
    std::string AppPath;  // the program folder, without a trailing separator
    std::intptr_t GameWindowHandle = 0;

    platform::Services services;

    // Where diagnostics go besides stderr: the event log once it is open.
    std::function<void(const std::string&)> logEvent;
    // The headless runner's trace: (event kind, text), e.g. ("sound", path),
    // ("stopsound", path), ("messagebox", text), ("beep", ""), ("progress", "40").
    std::function<void(const std::string& kind, const std::string& text)> trace;
    // The orderly end of the game (saves, marks a clean end). Set by start-up;
    // code that must end the game calls RequestShutdown() in content/shutdown.h.
    std::function<void()> shutDownGame;
    bool shutdownRequested = false;
    // The end was a fatal error (RequestFatalEnd), not a clean shutdown.
    bool fatalEnd = false;

    // The last reported coordinates that the message "getcoords" copies into
    // an object (x, y, width, height).
    std::int16_t lastReportedX = 0;
    std::int16_t lastReportedY = 0;
    std::int16_t lastReportedWidth = 0;
    std::int16_t lastReportedHeight = 0;

    // Every content error reported so far, in order (read by tests and the
    // content checker).
    std::vector<std::string> contentErrors;

    // Registries. Global objects and global hot-spot objects share one list.
    NamedCollection<std::shared_ptr<GameObject>> globalObjects;
    NamedCollection<std::shared_ptr<GlobalPicture>> globalPictures;
    NamedCollection<std::shared_ptr<SoundState>> globalSoundStates;
    NamedCollection<std::shared_ptr<ScriptState>> globalScripts;
    // Animation-timer registry: the core objects whose animation timer runs,
    // keyed by the decimal text of their TimerID. Non-owning.
    NamedCollection<GameObject*> animationTimers;
};

// The current program state. Always valid: a default (headless) state exists
// until one is installed.
ProgramState& Program();

// Installs a program state as current for its lifetime and restores the
// previous one afterwards.
class ScopedProgramState {
  public:
    ScopedProgramState();
    explicit ScopedProgramState(platform::Services services);
    ~ScopedProgramState();
    ScopedProgramState(const ScopedProgramState&) = delete;
    ScopedProgramState& operator=(const ScopedProgramState&) = delete;
    ProgramState& state() { return *state_; }
    ProgramState* operator->() { return state_.get(); }

  private:
    std::unique_ptr<ProgramState> state_;
    ProgramState* previous_;
};

}  // namespace pimbley
