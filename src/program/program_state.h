#pragma once
// The program state: one object per run (and per test) holding the program-wide
// values, split by concern. Each part is defined in the lowest room that needs
// it: the settings and the diagnostics here, the platform services in
// platform/, the registries in engine/ (engine/registries.h). Tests install a
// fresh state per test with ScopedProgramState and never see another test's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/random_source.h"
#include "platform/system/services.h"

namespace pimbley {

// The program-wide values of the start-up sequence; names as the game rules
// give them.
struct Settings {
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
};

// Where reports go.
struct Diagnostics {
    // Every content error reported so far, in order (read by tests and the
    // content checker).
    std::vector<std::string> contentErrors;
    // Where diagnostics go besides stderr: the event log once it is open.
    std::function<void(const std::string&)> logEvent;
    // The headless runner's trace: (event kind, text), e.g. ("sound", path),
    // ("stopsound", path), ("messagebox", text), ("beep", ""), ("progress", "40").
    std::function<void(const std::string& kind, const std::string& text)> trace;
};

// The engine's registries, defined in engine/registries.h.
struct Registries;

// A part of the program state that a room above this one defines; the state
// owns it and drops it first when it ends.
class ProgramStatePart {
  public:
    virtual ~ProgramStatePart() = default;
    // What a program state made while this one is current starts with (what
    // start-up installed, such as the object kinds), or null for nothing.
    virtual std::unique_ptr<ProgramStatePart> Inherited() const { return nullptr; }
};

struct ProgramState {
    ProgramState();
    explicit ProgramState(platform::Services services);
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    Settings settings;
    platform::Services services;
    Diagnostics diagnostics;

    // The one source the game rules draw their random numbers from (reach it
    // through GameRandom()). Seeded once from the clock; `--seed` reseeds it so
    // that a run repeats exactly.
    RandomSource random{RandomSource::ClockSeed()};

    // The orderly end of the game (saves, marks a clean end). Set by start-up;
    // code that must end the game calls RequestShutdown() in program/shutdown.h.
    std::function<void()> shutDownGame;
    bool shutdownRequested = false;
    // The end was a fatal error (RequestFatalEnd), not a clean shutdown.
    bool fatalEnd = false;

    // The registries, made on first use. Only code that sees their definition
    // (engine/registries.h) can call this, so only rooms above the engine
    // reach them, and this room needs nothing of theirs to link.
    template <class Part = Registries>
    Part& registries() {
        if (!registries_) registries_ = std::make_unique<Part>();
        return static_cast<Part&>(*registries_);
    }
    // Drops the registries (their objects may still reach this state while
    // they are destroyed).
    void DropRegistries() { registries_.reset(); }

  private:
    friend class ScopedProgramState;
    std::unique_ptr<ProgramStatePart> registries_;
};

// The current program state. Always valid: a default (headless) state exists
// until one is installed.
ProgramState& Program();

// Installs a program state as current for its lifetime and restores the
// previous one afterwards. The new state starts with what the previous one's
// parts pass on (ProgramStatePart::Inherited).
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
