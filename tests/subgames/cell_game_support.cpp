/*
 * Writes a small cell-game content tree into a temporary folder and builds a test world around it.
 * `WriteCellGameContent` writes the shared art under `Info/cellart` first, then copies three of
 * those files into the screen's own folder, so the pictures must exist before the copies are read.
 * `CellGameWorld` points the program at that folder, reseeds its random source and records every
 * trace line. `TakeSounds` then reads and empties that record. `Load` gives a play area an 800 x
 * 600 space on the recording screen.
 */
#include "subgames/cell_game_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/text_compare.h"
#include "support/bmp_fixture_support.h"

namespace pimbley::testing {

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last one included, ends in CRLF: {"a", "b"} gives "a\r\nb\r\n".
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// One picture with its frame and animation files: frame "f" of w x h.
void WritePicture(const TempFolder& folder, const std::string& name, int w, int h,
                  std::uint32_t rgb) {
    const std::string dir = "Info/cellart/";
    folder.Write(dir + name + ".bmp", Bmp24Bytes(SolidPixels(w, h, rgb)));
    // One frame named "f" that covers the whole w x h picture.
    folder.Write(dir + name + "frames.txt", Lines({"f", "nothing", "stable", "stable", "0", "0",
                                                   std::to_string(w), std::to_string(h), "-"}));
    // Both states, "default" and "bad", show the same single frame, so a state change never
    // changes the picture.
    folder.Write(
        dir + name + "anim.txt",
        Lines({"\\Info\\cellart\\" + name + ".bmp", "\\Info\\cellart\\" + name + "frames.txt",
               "default", "100", "nonloop", "nothing", "f", "statedone", "bad", "100", "nonloop",
               "nothing", "f", "statedone"}));
    // The data file ties together the shared states and sounds files and this picture's own
    // animation file.
    folder.Write(dir + name + "data.txt",
                 Lines({"\\Info\\cellart\\states.txt", "\\Info\\cellart\\" + name + "anim.txt",
                        "\\Info\\cellart\\sounds.txt", "nothing", "nothing"}));
}

}  // namespace

void WriteCellGameContent(const TempFolder& folder, const CellGameContent& content) {
    const std::string art = "Info/cellart/";
    folder.Write(art + "states.txt", Lines({"default", "nothing", "default", "nothing", "-", "-",
                                            "bad", "nothing", "bad", "nothing", "-", "-"}));
    std::vector<std::string> sounds;
    // All four sounds get the same fixture tone, so only their file names tell them apart.
    const std::filesystem::path tone =
        std::filesystem::path(PIMBLEY_FIXTURES) / "sounds" / "tone_500ms.wma";
    std::string toneBytes;
    {
        std::ifstream in(tone, std::ios::binary);
        toneBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const char* name : {"hit", "owww", "bounce", "fire"}) {
        sounds.insert(sounds.end(), {name, "\\Info\\cellart\\sounds\\" + std::string(name) + ".wav",
                                     "noloop", "nothing"});
        folder.Write(art + "sounds/" + name + ".wma", toneBytes);
    }
    folder.Write(art + "sounds.txt", Lines(sounds));
    // The "cell" picture also writes `Info/cellart/celldata.txt`, which is read back further down.
    WritePicture(folder, "cell", 20, 20, 0xC03030);
    WritePicture(folder, "ball", 10, 10, 0x3030C0);
    WritePicture(folder, "paddle", 100, 20, 0x30C030);

    const std::string screen = "Info/" + content.screen + "/";
    const std::string cellData = folder.Read(art + "celldata.txt");
    // Every cell kind, good or numbered, loads the same 20 x 20 cell data.
    for (const char* file : {"gooddata.txt", "cell1data.txt", "cell2data.txt", "cell3data.txt",
                             "cell4data.txt", "cell5data.txt", "cell6data.txt"})
        folder.Write(screen + file, cellData);
    folder.Write(screen + "balldata.txt", folder.Read(art + "balldata.txt"));
    folder.Write(screen + "paddledata.txt", folder.Read(art + "paddledata.txt"));

    // The play area itself: no picture of its own.
    folder.Write(screen + "playarea.txt", Lines({"nothing", "nothing", "nothing", "nothing",
                                                 "nothing", "<CurrentDirectory>\\settings.txt"}));
    folder.Write(screen + "settings.txt",
                 Lines({"cells", "3", "1", "<CurrentDirectory>\\cells.txt", "nothing", "nothing"}));
    folder.Write(screen + "cells.txt",
                 Lines({"<CurrentDirectory>\\cell1data.txt", "<CurrentDirectory>\\cell2data.txt",
                        "<CurrentDirectory>\\cell3data.txt", "<CurrentDirectory>\\balldata.txt"}));
    // The whole `levels` string becomes a single line.
    folder.Write("Info/shooterdata.txt", content.levels + "\r\n");
}

CellGameWorld::CellGameWorld(const CellGameContent& content, std::uint32_t seed)
    : screen(std::make_shared<RecordingScreen>(content.screen)) {
    WriteCellGameContent(folder, content);
    // Content paths are resolved from `AppPath`, so the play area reads this folder.
    program->settings.AppPath = folder.str();
    // A fixed seed makes brick layouts and other draws the same on every run.
    program->random.Reseed(seed);
    program->diagnostics.trace = [this](const std::string& kind, const std::string& text) {
        traced.emplace_back(kind, text);
    };
}

CellGameWorld::~CellGameWorld() {
    // The hook captures `this`, so it is removed before the world's members are destroyed.
    program->diagnostics.trace = nullptr;
}

void CellGameWorld::Load(GameObject& area) {
    std::int16_t width = 800;
    std::int16_t height = 600;
    area.LoadObject("playarea", "playarea",
                    folder.str() + "\\Info\\" + screen->ObjectName() + "\\playarea.txt", 1,
                    screen.get(), width, height, "nothing", &area, "", nullptr);
}

platform::VirtualTimerService& CellGameWorld::clock() {
    // Assumes the program's timer service is the virtual one, so `Advance` can drive ticks.
    return static_cast<platform::VirtualTimerService&>(*program->services.timers);
}

std::vector<std::string> CellGameWorld::TakeSounds() {
    std::vector<std::string> sounds;
    for (const auto& [kind, text] : traced) {
        if (kind != "sound") continue;
        // Keeps only the file name: a sound traced as `...\sounds\bounce.wma` is returned as
        // "bounce.wma".
        const std::size_t slash = text.find_last_of("\\/");
        sounds.push_back(slash == std::string::npos ? text : text.substr(slash + 1));
    }
    // Non-sound entries are dropped as well, so each call sees only what happened since the
    // previous one.
    traced.clear();
    return sounds;
}

}  // namespace pimbley::testing
