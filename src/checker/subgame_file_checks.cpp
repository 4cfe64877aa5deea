// The files of the sub-games, which the game reads only when one is played:
// the cell games' settings file, cell list, level file and cell data files,
// and the puzzle's boards, for the normal game and the easy one. Each kind
// checks its own files through the kind-check hook.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checker/reference_walk.h"
#include "content/content_number.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "program/program_state.h"
#include "subgames/cellgames/shooter_levels.h"
#include "subgames/puzzle/puzzle_file.h"

namespace pimbley {
namespace checker {

namespace {

// Every puzzle piece of every kind loads this one data file.
constexpr const char* kPieceDataFile = "\\Info\\GlobalReferences\\PuzzlePieces\\piecedata.txt";

std::optional<std::string> Expanded(const KindFileContext& object, const std::string& written) {
    return TryExpandObjectPath(object.currentDirectory, object.name, object.kind, written);
}

// The sixth line of the object's data file, which names the sub-game's own
// file; null when the data file has no sixth line.
std::optional<std::string> SixthLine(const KindFileContext& object) {
    Lines data;
    if (!object.readFile(object.dataFile, data) || data.size() < 6) return std::nullopt;
    return data[5];
}

// A play area's settings file: six lines, a number on the second. Returns
// its fourth line, expanded (the Shooter's cell list), or empty.
std::string CheckSettingsFile(const KindFileContext& object) {
    const std::optional<std::string> sixth = SixthLine(object);
    if (!sixth || Is(*sixth, "nothing")) return std::string();
    const std::optional<std::string> path = Expanded(object, *sixth);
    if (!path) {
        object.report(object.dataFile, 6, NoParentFolderExpectation());
        return std::string();
    }
    object.refer(*path, object.dataFile, 6);
    Lines lines;
    if (!object.readFile(*path, lines)) {
        object.report(object.dataFile, 6, "a settings file that exists, not " + Quoted(*path));
        return std::string();
    }
    static const char* const kExpected[] = {"the settings text",
                                            "the settings number",
                                            "the settings flag (1 or 0)",
                                            "the settings path",
                                            "a fifth line (not used, but present)",
                                            "a sixth line (not used, but present)"};
    if (lines.size() < 6) {
        const auto line = static_cast<std::int32_t>(lines.size());
        object.report(*path, line + 1, std::string(kExpected[line]) + ", but the file ends");
    }
    if (lines.size() >= 2 &&
        !ParseContentNumber(lines[1], RoundMode::HalfEven, NumberRange::Int16)) {
        object.report(*path, 2, ExpectedNumberText(NumberRange::Int16));
    }
    if (lines.size() < 4 || Is(lines[3], "nothing")) return std::string();
    const std::optional<std::string> fourth = Expanded(object, lines[3]);
    if (!fourth) {
        object.report(*path, 4, NoParentFolderExpectation());
        return std::string();
    }
    object.refer(*fourth, *path, 4);
    return *fourth;
}

// A cell's data file, named by the game from the play area's screen: it has
// no line of its own to mend, so a missing one is reported against the play
// area's object file.
void CheckCellFile(const KindFileContext& object, const std::string& file, const char* kind,
                   const std::string& name) {
    const std::string path = "\\Info\\" + object.parentName + file;
    Lines lines;
    if (!object.readFile(path, lines)) {
        object.report(object.objectFile, 1,
                      "a cell data file " + Quoted(path) + ", which the " + object.kind +
                          " on screen " + Quoted(object.parentName) +
                          " reads (the cells' data files are found by the screen's name)");
        return;
    }
    object.checkObjectData(path, kind, name);
}

void CheckBobbler(const KindFileContext& object) {
    CheckSettingsFile(object);
    if (object.parentName.empty()) return;
    CheckCellFile(object, "\\gooddata.txt", "good", "cell1");
    for (int n = 1; n <= 6; ++n) {
        CheckCellFile(object, "\\cell" + std::to_string(n) + "data.txt", "bad",
                      "cell" + std::to_string(n));
    }
}

void CheckBreaker(const KindFileContext& object) {
    CheckSettingsFile(object);
    if (object.parentName.empty()) return;
    for (int n = 1; n <= 5; ++n) {
        CheckCellFile(object, "\\cell" + std::to_string(n) + "data.txt", "cell1",
                      "cell" + std::to_string(n));
    }
    CheckCellFile(object, "\\balldata.txt", "shot", "shot1");
    CheckCellFile(object, "\\paddledata.txt", "paddle", "paddle1");
}

void CheckShooter(const KindFileContext& object) {
    const std::string cellList = CheckSettingsFile(object);
    const std::optional<std::string> sixth = SixthLine(object);
    if (!sixth || Is(*sixth, "nothing")) {
        object.report(object.dataFile, 6,
                      "a settings file, whose fourth line names the cell list (the Shooter has "
                      "no cells without it)");
    } else if (!cellList.empty()) {
        Lines lines;
        if (!object.readFile(cellList, lines)) {
            // The settings file's line 4 names it; the missing file says so.
        } else if (lines.size() < 3) {
            object.report(cellList, static_cast<std::int32_t>(lines.size()) + 1,
                          "at least three lines: the cannon's data file, the enemies' data "
                          "files, the shots' data file");
        } else {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const auto line = static_cast<std::int32_t>(i + 1);
                const std::optional<std::string> cell = Expanded(object, lines[i]);
                if (!cell) {
                    object.report(cellList, line, NoParentFolderExpectation());
                    continue;
                }
                Lines data;
                if (!object.readFile(*cell, data)) {
                    object.report(cellList, line,
                                  "a cell data file that exists, not " + Quoted(*cell));
                    continue;
                }
                const bool cannon = i == 0;
                const bool shot = i + 1 == lines.size();
                object.checkObjectData(*cell,
                                       cannon ? "cell1"
                                       : shot ? "shot"
                                              : "cell" + std::to_string(line),
                                       cannon ? "cell111"
                                       : shot ? "shot1"
                                              : "cell" + std::to_string(line) + "1");
            }
        }
    }
    const std::string levelFile = "\\Info\\shooterdata.txt";
    Lines levels;
    if (!object.readFile(levelFile, levels)) {
        object.report(object.objectFile, 1,
                      "the Shooter's level file \\Info\\shooterdata.txt, which every Shooter "
                      "reads");
        return;
    }
    std::string text;
    for (std::size_t i = 0; i < levels.size(); ++i) text += (i == 0 ? "" : "\n") + levels[i];
    const ShooterLevels parsed = ParseShooterLevels(text);
    for (const ShooterLevelProblem& problem : parsed.problems)
        object.report(levelFile, problem.line, problem.expected);
}

// The board of one difficulty: `line` is the data file's sixth line as the
// game reads it for that difficulty.
void CheckPuzzleBoard(const KindFileContext& object, const std::string& line, const char* game) {
    const std::optional<std::string> path =
        TryExpandDirectoryMacros(ObjectDirectory(object.dataFile), line);
    if (!path) {
        object.report(object.dataFile, 6, NoParentFolderExpectation());
        return;
    }
    object.refer(*path, object.dataFile, 6);
    const std::string full = Program().settings.AppPath + *path;
    if (!FileExists(full)) {
        object.report(
            object.dataFile, 6,
            std::string("a puzzle board for the ") + game + " game, not found: " + Quoted(*path));
        return;
    }
    // The reader reports what is wrong inside the board with its line.
    LoadPuzzleFile(full, 75, 90);
    // Each piece shows the state of the pieces' shared data file that its
    // kind names; a kind without one is an empty square on the board.
    Lines board;
    if (!object.readFile(*path, board)) return;
    const std::vector<std::string> kinds = object.statesOf(kPieceDataFile);
    if (kinds.empty()) return;
    // After the six header lines, each definition: a line not used, a line
    // that ends the list ("endobjectdefinitions") or begins a definition, the
    // kind, ... "endlayers" and a closing line.
    std::size_t at = 6;
    while (at + 2 < board.size() && !Is(board[at + 1], "endobjectdefinitions")) {
        const std::string& kind = board[at + 2];
        bool known = false;
        for (const std::string& state : kinds) known = known || EqualsIgnoreCase(state, kind);
        if (!known) {
            object.report(*path, static_cast<std::int32_t>(at + 3),
                          "a piece kind that the pieces' data file " +
                              Quoted(std::string(kPieceDataFile)) + " has a state for, not " +
                              Quoted(kind));
        }
        at += 3;
        while (at < board.size() && !Is(board[at], "endlayers")) ++at;
        at += 2;
    }
}

void CheckPuzzle(const KindFileContext& object) {
    std::optional<std::string> sixth = SixthLine(object);
    if (!sixth) return;
    std::string line = *sixth;
    if (Is(line, "nothing") || Is(line, "unused")) return;
    line = SF_replace(line, "<objectname>", object.name);
    CheckPuzzleBoard(object, line, "normal");
    // "Easy" reads its boards from a parallel folder.
    CheckPuzzleBoard(object, SF_replace(line, "Info", "InfoEasy"), "\"Easy\"");
}

}  // namespace

void Walker::RunKindChecks(const Instance& instance) {
    const ObjectInfo& object = *instance.info;
    const std::string parent = instance.parent != nullptr ? instance.parent->info->name : "";
    const KindFileCheck* check = kindChecks_.Find(object.kind);
    if (check != nullptr &&
        kindChecked_.insert(FoldedCopy(object.objectFile) + "\n" + FoldedCopy(parent)).second) {
        KindFileContext context;
        context.objectFile = object.objectFile;
        context.currentDirectory = object.directory;
        context.dataFile = object.dataFile;
        context.name = object.name;
        context.kind = object.kind;
        context.parentName = parent;
        context.readFile = [this](const std::string& path, Lines& lines) {
            return Read(path, lines);
        };
        context.report = [this](const std::string& file, std::int32_t line,
                                const std::string& expected) { Problem(file, line, expected); };
        context.refer = [this](const std::string& path, const std::string& file,
                               std::int32_t line) { Refer(path, file, line); };
        context.checkObjectData = [this](const std::string& dataFile, const std::string& kind,
                                         const std::string& name) {
            CheckObjectData(dataFile, kind, name);
        };
        context.statesOf = [this](const std::string& dataFile) {
            std::vector<std::string> names;
            if (!Exists(dataFile)) return names;
            CheckObjectData(dataFile, "puzzlepiece", "puzzlepiece");
            if (const auto found = objects_.find("data\n" + FoldedCopy(dataFile));
                found != objects_.end() && found->second) {
                for (const StateRecord& state : found->second->states) names.push_back(state.name);
            }
            return names;
        };
        (*check)(context);
    }
    for (const std::unique_ptr<Instance>& child : instance.children) RunKindChecks(*child);
}

void Walker::CheckObjectData(const std::string& dataFile, const std::string& kind,
                             const std::string& name) {
    const std::string key = "data\n" + FoldedCopy(dataFile);
    if (objects_.count(key) != 0) return;
    auto object = std::make_unique<ObjectInfo>();
    object->objectFile = dataFile;
    object->dataFile = dataFile;
    object->kind = kind;
    object->name = name;
    object->directory = ObjectDirectory(dataFile);
    LoadDataFile(*object, dataFile);
    CheckObject(*object);
    CheckFrames(*object);
    objects_[key] = std::move(object);
}

}  // namespace checker

KindFileChecks KindFileChecks::OfTheSubGames() {
    KindFileChecks checks;
    checks.Register("playareabobbler", &checker::CheckBobbler);
    checks.Register("playareablinker", &checker::CheckBreaker);
    checks.Register("playareashooter", &checker::CheckShooter);
    checks.Register("puzzle", &checker::CheckPuzzle);
    return checks;
}

void KindFileChecks::Register(const std::string& kind, KindFileCheck check) {
    if (check) {
        checks_[FoldedCopy(kind)] = std::move(check);
    } else {
        checks_.erase(FoldedCopy(kind));
    }
}

const KindFileCheck* KindFileChecks::Find(const std::string& kind) const {
    const auto found = checks_.find(FoldedCopy(kind));
    return found == checks_.end() ? nullptr : &found->second;
}

}  // namespace pimbley
