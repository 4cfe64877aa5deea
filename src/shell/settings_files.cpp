/*
 * Keeps the launcher's options in one-line text files beside the program. Each read takes only the
 * first line of a file and matches it without regard to case, and each write replaces the file
 * with one line. LoadSettingsFiles fills the shared settings from these files, SaveOptions writes
 * three of them back, and the GameRunning.txt marker is written before and after a game run.
 */
#include "shell/settings_files.h"

#include <memory>

#include "base/text_compare.h"
#include "content/text_file.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// The first line of a settings file, or empty when it is missing or empty.
std::string FirstLine(const std::string& name) {
    std::string path = ProgramFile(name);
    // A missing file, a stream that fails to open and an empty file all give the empty string. No
    // caller's comparison accepts an empty string, so each setting falls back to its default.
    if (!FileExists(path)) return {};
    auto stream = OpenTextFile(path, TextStream::kRead, false);
    if (!stream || stream->AtEndOfStream()) return {};
    return stream->ReadLine();
}

void WriteSingleLine(const std::string& name, const std::string& line) {
    auto stream = OpenTextFile(ProgramFile(name), TextStream::kWrite, true);
    // A file that cannot be opened is left as it was, and no error is reported.
    if (!stream) return;
    stream->WriteLine(line);
    stream->Close();
}

}  // namespace

std::string ProgramFile(const std::string& name) {
    return Program().settings.AppPath + "\\" + name;
}

void LoadSettingsFiles() {
    ProgramState& p = Program();
    p.settings.SafeMode = false;
    p.settings.PersonalizeOn = EqualsIgnoreCase(FirstLine("Personalize.txt"), "on");

    std::string difficulty = FirstLine("DifficultyLevel.txt");
    if (EqualsIgnoreCase(difficulty, "Easy")) {
        p.settings.DifficultyLevel = "Easy";
    } else if (EqualsIgnoreCase(difficulty, "Hard")) {
        p.settings.DifficultyLevel = "Hard";
    } else {
        // Any other first line, including none, becomes "normal", which SaveOptions writes back as
        // "Normal".
        p.settings.DifficultyLevel = "normal";
    }

    // Only an exact "16" gives 16-bit colour; a missing file or any other text gives 32.
    p.settings.ColorDepth = FirstLine("GraphicsMode.txt") == "16" ? 16 : 32;

    // A missing file is first created with "Normal", so the read below finds it and leaves
    // SafeMode off.
    if (!FileExists(ProgramFile("GameMode.txt"))) WriteSingleLine("GameMode.txt", "Normal");
    p.settings.SafeMode = EqualsIgnoreCase(FirstLine("GameMode.txt"), "Safe");
}

void SaveOptions() {
    ProgramState& p = Program();
    WriteSingleLine("personalize.txt", p.settings.PersonalizeOn ? "On" : "Off");
    WriteSingleLine("GraphicsMode.txt", p.settings.ColorDepth == 32 ? "32" : "16");
    std::string difficulty = "Normal";
    if (EqualsIgnoreCase(p.settings.DifficultyLevel, "Easy")) difficulty = "Easy";
    if (EqualsIgnoreCase(p.settings.DifficultyLevel, "Hard")) difficulty = "Hard";
    WriteSingleLine("DifficultyLevel.txt", difficulty);
}

void ProcessGameState() {
    SaveOptions();
    ProgramState& p = Program();
    if (p.settings.SafeMode) p.settings.DifficultyLevel = "Easy";
    p.settings.UseDirectX = true;
    p.settings.FullScreen = true;
}

void WriteCrashMarker(bool running) {
    WriteSingleLine("GameRunning.txt", running ? "On" : "Off");
}

bool LastGameEndedUncleanly() {
    return EqualsIgnoreCase(FirstLine("GameRunning.txt"), "on");
}

}  // namespace pimbley
