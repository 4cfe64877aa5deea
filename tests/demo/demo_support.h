#pragma once
// The demo game (demo/) for the demo tests: a fresh copy of its content tree
// per run, the built program played on it headless, and what the run left
// behind (trace, saved game, screenshots) read back.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder_support.h"
#include "support/trace_support.h"

namespace pimbley::testing {

// A program folder holding a copy of demo/Info: the game writes its settings,
// saved game and illness-script variants into the program folder, and the
// demo in the source tree must stay as generated.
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

// Compares two PNG files pixel for pixel. Empty when they show the same
// picture; otherwise what differs (size, or how many pixels and the first).
std::string ComparePictures(const std::string& expectedPng, const std::string& actualPng);

// The bytes of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);

}  // namespace pimbley::testing
