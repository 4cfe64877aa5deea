#pragma once
// The one assembly of the program: a runtime built from named parts. Every way
// of running (the game window, the headless runner, the content checker, the
// test fixtures) builds its services, its program state and its display
// devices here, so they differ only in the parts they name.
#include <memory>
#include <string>

#include "platform/files/file_system.h"
#include "platform/system/services.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"

namespace pimbley {

namespace platform {
class AcceleratedDisplay;
class DisplayDevice;
class RecordingMessageBoxService;
class SdlMessageBoxService;
}  // namespace platform

struct RuntimeParts {
    // accelerated: a renderer over an SDL window for the full-screen path;
    // software: SDL's window surface for it; memory: no window at all. The
    // window-drawing path is SDL's window surface for both real parts.
    enum class Video { kAccelerated, kSoftware, kMemory };
    // SDL: the audio device mixes; null: silent players that keep time.
    enum class Audio { kSdl, kNull };
    // real: wall-clock timers; virtual: time moves only when it is advanced;
    // paced: game time the window's loop moves in steps after the wall clock
    // (platform/system/paced_timer_service.h), with SDL's players telling
    // their time by it, so that a session in a window replays headless.
    enum class Clock { kReal, kVirtual, kPaced };

    Video video = Video::kMemory;
    Audio audio = Audio::kNull;
    Clock clock = Clock::kVirtual;
    // Real video only: in a window instead of full screen on the desktop.
    bool windowed = false;
    // Real video only: whole multiples of the picture size only.
    bool integerScale = false;
    // Memory video only: message boxes are recorded; also print them to stderr.
    bool printMessageBoxes = true;
    // Files through this file system instead of the native one (tests).
    std::unique_ptr<platform::FileSystem> files;
    // Message boxes through these instead of the video part's own (the
    // game's modal dialogs in a window).
    std::unique_ptr<platform::MessageBoxService> messageBoxes;
};

// The services of `parts`: files, message boxes (SDL's with real video,
// recorded otherwise), timers of the named clock, the decode cache and the
// media players of the named audio over them.
platform::Services BuildServices(RuntimeParts& parts);

// A runtime: its program state is the current one while it lives, with the
// program folder set; the program's object kinds are installed. The display
// devices wait to be handed to the game session.
class Runtime {
  public:
    Runtime(RuntimeParts parts, const std::string& programFolder);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    ProgramState& State() { return program_.state(); }
    const RuntimeParts& Parts() const { return parts_; }
    // The two display devices of the graphics set-up (full-screen path, window
    // path); each can be taken once.
    std::unique_ptr<platform::DisplayDevice> TakeFullScreenDevice();
    std::unique_ptr<platform::DisplayDevice> TakeWindowDevice();
    // The accelerated device when the video part is accelerated (it reports
    // its render resets), else null. Valid while the device lives.
    platform::AcceleratedDisplay* Accelerated() const { return accelerated_; }
    // The message boxes when they are SDL's (real video), else null.
    platform::SdlMessageBoxService* SdlMessageBoxes() const { return sdlBoxes_; }
    // The recorded message boxes when the video part is memory, else null.
    platform::RecordingMessageBoxService* RecordedMessageBoxes() const { return recordedBoxes_; }

  private:
    RuntimeParts parts_;
    platform::SdlMessageBoxService* sdlBoxes_ = nullptr;
    platform::RecordingMessageBoxService* recordedBoxes_ = nullptr;
    ScopedProgramState program_;
    std::unique_ptr<platform::DisplayDevice> fullScreen_;
    std::unique_ptr<platform::DisplayDevice> window_;
    platform::AcceleratedDisplay* accelerated_ = nullptr;
};

}  // namespace pimbley
