#pragma once
// The record of a session in the window (--record FILE): what the game
// handled, written as an input script of the headless runner, so that
// `pimbley --headless --seed N --input FILE` on a copy of the program folder
// as it was when the game started plays the same session again. The window's
// clock moves in steps (platform/system/paced_timer_service.h); each run of
// steps between two inputs becomes one "wait", each input one line ("move",
// "click", "key escape", "deactivate", "activate", "close"), with the game
// time at which the game handled it as a comment. Every line is written out
// at once, so that a game that crashes or is killed leaves its record up to
// that point.
#include <cstdint>
#include <fstream>
#include <string>

namespace pimbley {

class InputRecorder {
  public:
    // Starts the record at `path`, replacing the file; its first line names
    // the seed. False, with the reason in `problem`, when it cannot be written.
    bool Open(const std::string& path, std::uint32_t seed, std::string& problem);
    bool IsOpen() const { return out_.is_open(); }

    // The game clock moved by `ms`.
    void Waited(std::int64_t ms);
    // An input the game handled at game time `nowMs`, as a script command.
    void Input(const std::string& command, std::int64_t nowMs);

  private:
    std::ofstream out_;
    std::int64_t pendingWaitMs_ = 0;
};

}  // namespace pimbley
