/*
 * Writes a windowed session out as a headless input script. Open truncates the file and writes the
 * seed header. Waited adds clock steps to a pending total. Input writes that total as one "wait"
 * line ahead of the command, then clears it. Input writes nothing until Open has opened the file.
 */
#include "app/input_recorder.h"

namespace pimbley {

bool InputRecorder::Open(const std::string& path, std::uint32_t seed, std::string& problem) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        problem = "cannot write the record '" + path + "'";
        return false;
    }
    out_ << "# seed " << seed << "\n"
         << "# Recorded in the game's window. Replay it on a copy of the program folder as it\n"
         << "# was when this game started (its settings files and saved game):\n"
         << "#   pimbley --headless --seed " << seed << " --program-folder DIR --input FILE\n"
         << "# Each comment after a command is the game time (ms) at which the game handled it.\n";
    out_.flush();
    return static_cast<bool>(out_);
}

void InputRecorder::Waited(std::int64_t ms) {
    // Zero or negative steps are dropped, so a wait line only stands for time that moved.
    if (ms > 0) pendingWaitMs_ += ms;
}

void InputRecorder::Input(const std::string& command, std::int64_t nowMs) {
    if (!out_.is_open()) return;
    if (pendingWaitMs_ > 0) out_ << "wait " << pendingWaitMs_ << "\n";
    pendingWaitMs_ = 0;
    out_ << command << "  # " << nowMs << "\n";
    out_.flush();
}

}  // namespace pimbley
