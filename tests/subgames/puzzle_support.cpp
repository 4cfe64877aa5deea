/*
 * Builds a throwaway program folder for puzzle tests and loads puzzle objects from it. The
 * constructor points the program at the temporary folder, routes its trace hook into the trace
 * list and writes the shared piece data, where every kind in PieceKinds gets a state block and an
 * animation block on one 48 x 48 tile, plus the board object's sound file. BoardText turns
 * PieceSpec lists into board text, WriteBoard stores it, and Load writes the board object's data
 * file before loading a PuzzleObject under the recording parent and switching it on. Beeps and
 * Highlights then count matching trace entries.
 */
#include "subgames/puzzle_support.h"

#include <fstream>
#include <iterator>

#include "base/text_compare.h"
#include "support/bmp_fixture_support.h"

namespace pimbley::testing {

namespace {

// Ends every line, the last included, with CRLF; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Reads the whole file as raw bytes; a file that can't be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Built once on the first call, so the returned reference stays valid for the whole run; the
// constructor writes one state block and one animation block per entry.
const std::vector<std::string>& PieceKinds() {
    static const std::vector<std::string> kinds = {"light",
                                                   "matter",
                                                   "lpipe",
                                                   "reverselpipe",
                                                   "spipe",
                                                   "leftmirror",
                                                   "rightmirror",
                                                   "solidtoliquidpipe",
                                                   "liquidtogaspipe",
                                                   "gastoliquidpipe",
                                                   "liquidtosolidpipe",
                                                   "solidobstacle",
                                                   "solidliquidobstacle",
                                                   "allobstacle",
                                                   "BlueBlocker",
                                                   "YellowBlocker",
                                                   "RedBlocker",
                                                   "AllBlocker",
                                                   "obstacle",
                                                   "obstaclerock",
                                                   "BlueAdder",
                                                   "RedSubtractor",
                                                   "goal",
                                                   "saltfactory",
                                                   "waterfactory",
                                                   "saltfilter",
                                                   "wall"};
    return kinds;
}

// The six header lines are fixed; each piece then adds a block that ends with "nothing" after
// "endlayers", and the list closes with "end" and "endobjectdefinitions".
std::string BoardText(const std::vector<PieceSpec>& pieces) {
    std::vector<std::string> lines = {"test board", "version 1", "8", "12", "nothing", "nothing"};
    // Pieces are numbered from 1 in their "piece N" lines, in list order.
    int n = 0;
    for (const PieceSpec& p : pieces) {
        lines.push_back("piece " + std::to_string(++n));
        lines.push_back("definition");
        lines.push_back(p.kind);
        lines.push_back(std::to_string(p.vx));
        lines.push_back(std::to_string(p.vy));
        lines.push_back("0");
        lines.push_back("0");
        lines.push_back("1");
        lines.push_back(p.movable ? "True" : "False");
        // Pixel positions are written at 48 per cell, the size of the piece tile, next to the raw
        // column and row: column 2, row 1 gives 144 and 48.
        lines.push_back(std::to_string(48 * (p.column + 1)));
        lines.push_back(std::to_string(48 * p.row));
        lines.push_back(std::to_string(p.column));
        lines.push_back(std::to_string(p.row));
        lines.push_back("20");
        lines.push_back(p.state);
        lines.push_back("True");
        lines.push_back(p.subType);
        lines.push_back("0");
        lines.push_back("0");
        lines.push_back("tag");
        lines.push_back("nothing");
        // Layers go in as given, one per line; an empty list puts "endlayers" straight after the
        // tag lines.
        for (const std::string& layer : p.layers) lines.push_back(layer);
        lines.push_back("endlayers");
        lines.push_back("nothing");
    }
    lines.push_back("end");
    lines.push_back("endobjectdefinitions");
    return Join(lines);
}

PuzzleWorld::PuzzleWorld() {
    program->settings.AppPath = folder_.str();
    // Records every trace call as a (kind, text) pair; Beeps and Highlights count from this list.
    program->diagnostics.trace = [this](const std::string& kind, const std::string& text) {
        trace.emplace_back(kind, text);
    };

    // The shared piece data: every kind shows the same opaque 48 x 48 tile.
    const std::string pieces = "Info/GlobalReferences/PuzzlePieces/";
    Write(pieces + "piecedata.txt",
          Join({"<CurrentDirectory>\\states.txt", "<CurrentDirectory>\\anim.txt", "nothing",
                "nothing", "nothing"}));
    // anim begins with the picture and frame-list paths; each kind then appends six lines to
    // states and six to anim, and every animation uses the single "tile" frame.
    std::vector<std::string> states,
        anim = {"<CurrentDirectory>\\pieces.bmp", "<CurrentDirectory>\\frames.txt"};
    for (const std::string& kind : PieceKinds()) {
        for (const char* line :
             {kind.c_str(), "nothing", kind.c_str(), "nothing", "nothing", "nothing"}) {
            states.push_back(line);
        }
        for (const char* line : {kind.c_str(), "100", "nonloop", "nothing", "tile", "statedone"}) {
            anim.push_back(line);
        }
    }
    Write(pieces + "states.txt", Join(states));
    Write(pieces + "anim.txt", Join(anim));
    Write(pieces + "frames.txt",
          Join({"tile", "nothing", "stable", "stable", "0", "0", "48", "48", "nothing"}));
    Write(pieces + "pieces.bmp", Bmp24Bytes(SolidPixels(48, 48, 0x3366CC)));

    // The puzzle's own sound.
    Write("Info/Objects/board/sounds.txt",
          Join({"highlight2", "<CurrentDirectory>\\highlight2.wav", "noloop", "nothing"}));
    // Copies a stored silent sound from the fixtures folder; if it can't be read the file is
    // written empty.
    Write("Info/Objects/board/highlight2.wma",
          ReadBytes(std::filesystem::path(PIMBLEY_FIXTURES) / "sounds" / "silence_1s.wma"));
}

PuzzleWorld::~PuzzleWorld() {
    // The hook captures this, and members are destroyed after this body with trace going before
    // program, so the hook is cleared first to keep program from writing into a destroyed list.
    program->diagnostics.trace = nullptr;
}

void PuzzleWorld::Write(const std::string& relative, const std::string& text) {
    folder_.Write(relative, text);
}

void PuzzleWorld::WriteBoard(const std::string& name, const std::vector<PieceSpec>& pieces) {
    Write("Info/Boards/" + name + ".txt", BoardText(pieces));
}

std::shared_ptr<PuzzleObject> PuzzleWorld::Load(const std::string& name,
                                                const std::string& sixthLine) {
    // Each call rewrites the one data file, so a later Load replaces the sixth line that an
    // earlier puzzle read.
    Write("Info/Objects/board/data.txt",
          Join({"nothing", "nothing", "<CurrentDirectory>\\sounds.txt", "nothing", "nothing",
                sixthLine}));
    auto puzzle = std::make_shared<PuzzleObject>();
    std::int16_t width = 0, height = 0;
    // The data path is built with backslashes on top of AppPath; width and height start at 0 and
    // aren't read afterwards.
    puzzle->LoadObject("puzzle", name,
                       program->settings.AppPath + "\\Info\\Objects\\board\\data.txt", 0, &parent,
                       width, height, "nothing", puzzle.get(), "", nullptr);
    puzzle->TurnOn();
    return puzzle;
}

std::shared_ptr<PuzzleObject> PuzzleWorld::LoadBoard(const std::vector<PieceSpec>& pieces,
                                                     const std::string& name) {
    WriteBoard(name, pieces);
    // The sixth line names the board through the object-name placeholder, so the board must be
    // written under the same name that is passed to Load.
    return Load(name, "\\Info\\Boards\\<objectname>.txt");
}

platform::VirtualTimerService& PuzzleWorld::Clock() {
    // Throws std::bad_cast if the program's timer service is not a VirtualTimerService.
    return dynamic_cast<platform::VirtualTimerService&>(*program->services.timers);
}

int PuzzleWorld::Beeps() const {
    int n = 0;
    // Each comparison adds 1 when true and 0 when false.
    for (const auto& [kind, text] : trace) n += kind == "beep";
    return n;
}

int PuzzleWorld::Highlights() const {
    int n = 0;
    for (const auto& [kind, text] : trace) {
        // Matches "highlight2" anywhere in the text, ignoring case.
        n += kind == "sound" && ContainsIgnoreCase(text, "highlight2");
    }
    return n;
}

}  // namespace pimbley::testing
