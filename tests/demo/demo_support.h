#pragma once
// The demo game (demo/) for the demo tests: a fresh copy of its content tree
// per run, the built program played on it headless, and what the run left
// behind (trace, saved game, screenshots) read back.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/temp_folder_support.h"
#include "support/trace_support.h"

namespace pimbley::testing {

// A program folder staged from demo/ by tools/stage-demo.sh, as tools/play.sh
// stages it: the game writes its settings, saved game and illness-script
// variants into the program folder, and the demo in the source tree must stay
// as generated. Where PIMBLEY_STAGED_DEMO names a folder the script staged
// beforehand (tools/test-windows.sh does, for the Windows build), it is copied
// instead.
class DemoFolder : public TempFolder {
  public:
    DemoFolder();
};

struct DemoRun {
    int exitCode = -1;
    std::string err;                 // what the program wrote to stderr
    std::vector<std::string> trace;  // the trace file's lines
};

// The seed the demo runs use, so that they repeat: its first draw chooses the
// third reminder screen.
inline constexpr std::uint32_t kDemoSeed = 7;

// Runs the built program headless on the program folder `folder` with the input script file
// `input`, a trace, `output` as the screenshot folder and `--seed seed`.
DemoRun PlayDemo(const TempFolder& folder, const std::filesystem::path& input,
                 const std::filesystem::path& output, std::uint32_t seed = kDemoSeed);
// The same with the input script given as text.
DemoRun PlayDemoScript(const TempFolder& folder, const std::string& script,
                       const std::filesystem::path& output, std::uint32_t seed = kDemoSeed);

// As PlayDemo and PlayDemoScript, with another program: `program` is the
// start of the command that runs it ({"wine", ".../pimbley.exe"}).
DemoRun PlayDemoWith(const std::vector<std::string>& program, const TempFolder& folder,
                     const std::filesystem::path& input, const std::filesystem::path& output,
                     std::uint32_t seed = kDemoSeed);
DemoRun PlayDemoScriptWith(const std::vector<std::string>& program, const TempFolder& folder,
                           const std::string& script, const std::filesystem::path& output,
                           std::uint32_t seed = kDemoSeed);

// The texts of the trace lines of one kind ("screen", "message", ...), in
// order, without their time: "1500 screen elevator" gives "elevator".
std::vector<std::string> TraceTexts(const std::vector<std::string>& trace, std::string_view kind);

// One object's record in the saved game, with its children.
struct SavedObject {
    std::string name;
    std::string state;
    std::string x;
    std::string y;
    std::string visible;
    std::vector<SavedObject> children;
};

// Reads a saved game ("begin", one record per screen, "end") into its screen
// records. nullopt, with `why` set, when the text is not one.
std::optional<std::vector<SavedObject>> ReadSavedGame(const std::string& text, std::string& why);
// The record of `object` anywhere in the tree of the screen `screen`, or null.
const SavedObject* FindSaved(const std::vector<SavedObject>& screens, std::string_view screen,
                             std::string_view object);

// One object of a "tree" dump: its path under the screen, kind, place, size,
// visibility and state.
struct TreeObject {
    std::string path, kind, state;
    int x = 0, y = 0, w = 0, h = 0;
    bool visible = false;
};

// The objects of the last "tree" in a trace.
std::vector<TreeObject> LastTree(const std::vector<std::string>& trace);
// The object at `path` in `tree`, or null.
const TreeObject* FindTreeObject(const std::vector<TreeObject>& tree, std::string_view path);
// Whether (x, y) lies strictly inside the object's box.
bool Inside(const TreeObject& o, int x, int y);

// Compares two PNG pictures (their bytes) pixel for pixel. Empty when they show the same
// picture; otherwise what differs (size, or how many pixels and the first).
std::string ComparePictures(const std::string& expectedPng, const std::string& actualPng);

// The demo's playthrough up to (not including) the line `line`; empty when
// it has no such line.
std::string PlaythroughUntil(const std::string& line);

// The hand from the bag (scrolled to its start: the newest tools show), then
// the hand on Pip's head or arm.
inline constexpr const char* kHand = "click 35 540\nwait 300\nclick 100 540\nwait 300\n";
inline constexpr const char* kPipHead = "click 479 263\n";
inline constexpr const char* kPipArm = "click 525 335\n";
// The PLAY button of the Bobbler and the Shooter; the Breaker's PLAY and
// AGAIN buttons share a place lower down.
inline constexpr const char* kPlay = "click 400 300\n";
inline constexpr const char* kAgain = "click 400 465\n";

// The demo's light lab solved: the two mirrors dragged from their corner onto
// the board, GO, and a click on the invention that appears.
// Cells are 48 pixels from (123, 90): the mirrors wait on cells (10, 0) and
// (11, 0) and belong on (4, 2) and (4, 6).
inline constexpr const char* kSolveLightLab =
    "wait 1000\n"
    "message cs_puzzlescreen1\n"
    "wait 2000\n"
    // A screen changed by a message, not by a click, lets the next click pass by.
    "click 60 40\n"
    "click 620 110\n"
    "move 330 200\n"
    "click 330 200\n"
    "click 670 110\n"
    "move 330 390\n"
    "click 330 390\n"
    "click 750 125\n"
    "wait 6000\n"
    "tree\n"
    "click 752 286\n"
    "wait 2000\n";

// Clicks that catch every germ (`bad`) of a Bobbler round and no friendly cell
// (`good`); none, with the germ that cannot be reached in `unreachable`, when
// friendly cells cover one.
std::optional<std::string> GermClicks(const std::vector<TreeObject>& good,
                                      const std::vector<TreeObject>& bad, std::string& unreachable);

// Copies everything under the folder `from` into the folder `to` (made when
// missing), entry by entry: std::filesystem::copy of MinGW's library cannot
// copy into a folder that already exists. False, with `ec` set, on a failure.
bool CopyTree(const std::filesystem::path& from, const std::filesystem::path& to,
              std::error_code& ec);

// The bytes of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);

}  // namespace pimbley::testing
