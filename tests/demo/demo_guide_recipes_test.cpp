// The content guide's recipes, followed to the letter on a copy of the demo:
// the steps and file listings are read out of docs/content.md itself, so the
// guide cannot drift from what works. After each recipe the content checker
// must find no problem.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "support/bmp_fixture_support.h"
#include "support/process_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::DemoFolder;
using testing::ReadBytes;
using testing::RunToFiles;
using testing::TempFolder;

const fs::path kGuide = fs::path(PIMBLEY_DEMO).parent_path() / "docs" / "content.md";

// The text of the guide's section whose heading starts with `heading`, up to
// the next heading of the same or a higher level.
std::string Section(const std::string& guide, const std::string& heading) {
    const std::size_t at = guide.find("\n" + heading);
    if (at == std::string::npos) return "";
    const std::size_t end = guide.find("\n### ", at + 1);
    const std::size_t chapter = guide.find("\n## ", at + 1);
    return guide.substr(at + 1, std::min(end, chapter) - at - 1);
}

// A content path of the guide (backslashes, relative to the program folder)
// inside the program folder `root`.
fs::path Native(const fs::path& root, std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return root / path;
}

struct Outcome {
    int steps = 0;
    std::vector<std::string> errors;
};

// The texts between backticks in `line`, in order.
std::vector<std::string> Quoted(const std::string& line) {
    std::vector<std::string> quoted;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = line.find('`', at);
        if (open == std::string::npos) break;
        const std::size_t close = line.find('`', open + 1);
        if (close == std::string::npos) break;
        quoted.push_back(line.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return quoted;
}

// Carries out a recipe's steps in the program folder `root`, each written on
// one line of the recipe:
//   Copy the folder `A` to `B`.        Delete `A`.
//   File `A`, whole:  + a listing      Add to `A` ... + a listing
//   Picture `A`: W × H.                in `A`, replace `x` with `y`.
Outcome Follow(const std::string& recipe, const fs::path& root) {
    Outcome out;
    std::istringstream in(recipe);
    std::string line;
    // A listing waits for its fenced block: the file and whether it is appended to.
    fs::path pending;
    bool appending = false, inBlock = false;
    std::vector<std::string> block;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t text = line.find_first_not_of(' ');
        std::string trimmed = text == std::string::npos ? "" : line.substr(text);
        if (trimmed.rfind("```", 0) == 0) {
            if (!inBlock) {
                inBlock = true;
                block.clear();
                continue;
            }
            inBlock = false;
            if (pending.empty()) continue;
            std::string bytes;
            if (appending) {
                bytes = ReadBytes(pending).value_or("");
                if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
            }
            for (const std::string& l : block) bytes += l + "\r\n";
            fs::create_directories(pending.parent_path());
            std::ofstream(pending, std::ios::binary) << bytes;
            pending.clear();
            ++out.steps;
            continue;
        }
        if (inBlock) {
            // The listing is indented with its list item; its lines keep the rest.
            block.push_back(line.size() > 3 && line.rfind("   ", 0) == 0 ? line.substr(3)
                                                                         : trimmed);
            continue;
        }
        // A numbered step: "1. Copy the folder ...".
        const std::size_t dot = trimmed.find(". ");
        if (dot != std::string::npos && dot > 0 && dot < 3 &&
            trimmed.find_first_not_of("0123456789") == dot)
            trimmed = trimmed.substr(dot + 2);
        const std::vector<std::string> q = Quoted(trimmed);
        std::error_code error;
        auto starts = [&trimmed](const char* words) { return trimmed.rfind(words, 0) == 0; };
        if (starts("Copy the folder `") && q.size() >= 2) {
            fs::copy(Native(root, q[0]), Native(root, q[1]), fs::copy_options::recursive, error);
            if (error) out.errors.push_back(line + ": " + error.message());
            ++out.steps;
        } else if (starts("Delete `") && q.size() == 1) {
            if (!fs::remove(Native(root, q[0]), error))
                out.errors.push_back(line + ": no such file");
            ++out.steps;
        } else if (starts("File `") && trimmed.find("`, whole:") != std::string::npos) {
            pending = Native(root, q[0]);
            appending = false;
        } else if (starts("Add to `")) {
            pending = Native(root, q[0]);
            appending = true;
        } else if (starts("Picture `") && q.size() == 1) {
            // "Picture `A`: 800 × 600."
            std::istringstream size(trimmed.substr(trimmed.find("`:") + 2));
            int width = 0, height = 0;
            std::string times;
            size >> width >> times >> height;
            if (width <= 0 || height <= 0) {
                out.errors.push_back(line + ": no size");
                continue;
            }
            const fs::path file = Native(root, q[0]);
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                << testing::Bmp24Bytes(testing::SolidPixels(width, height, 0x60A0D0));
            ++out.steps;
        } else if (trimmed.find("n `") != std::string::npos &&
                   trimmed.find("`, replace `") != std::string::npos && q.size() == 3) {
            const fs::path file = Native(root, q[0]);
            std::string bytes = ReadBytes(file).value_or("");
            const std::size_t at = bytes.find(q[1]);
            if (at == std::string::npos) {
                out.errors.push_back(line + ": the text is not in the file");
            } else {
                bytes.replace(at, q[1].size(), q[2]);
                std::ofstream(file, std::ios::binary) << bytes;
            }
            ++out.steps;
        }
    }
    if (!pending.empty()) out.errors.push_back("a listing for " + pending.string() + " is missing");
    return out;
}

struct Check {
    int status = -1;
    std::string report;
};

// The checker run as a program (no shell between: the paths are arguments as
// they stand), its output and errors kept as the report.
Check RunChecker(const fs::path& folder) {
    TempFolder log;
    Check check;
    check.status = RunToFiles({PIMBLEY_CHECKER, folder.string()}, log.path() / "out.txt",
                              log.path() / "err.txt");
    check.report = ReadBytes(log.path() / "out.txt").value_or("") +
                   ReadBytes(log.path() / "err.txt").value_or("");
    return check;
}

struct Recipe {
    const char* heading;
    int steps;           // how many steps the test must have found in it
    const char* screen;  // the screen it adds, which must then be listed
};

class GuideRecipe : public ::testing::TestWithParam<Recipe> {};

TEST_P(GuideRecipe, FollowedToTheLetterLeavesNoProblemForTheChecker) {
    const std::string guide = ReadBytes(kGuide).value_or("");
    ASSERT_FALSE(guide.empty()) << kGuide;
    const std::string recipe = Section(guide, GetParam().heading);
    ASSERT_FALSE(recipe.empty()) << GetParam().heading;

    DemoFolder folder;
    // The demo as it stands is clean, so whatever the checker finds comes from
    // the recipe.
    const Check before = RunChecker(folder.path());
    ASSERT_EQ(before.status, 0) << before.report;

    const Outcome outcome = Follow(recipe, folder.path());
    for (const std::string& error : outcome.errors) ADD_FAILURE() << error;
    EXPECT_EQ(outcome.steps, GetParam().steps);
    EXPECT_NE(folder.Read("Info/screens.txt").find(GetParam().screen), std::string::npos);

    const Check after = RunChecker(folder.path());
    EXPECT_EQ(after.status, 0) << after.report;
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideRecipe,
                         ::testing::Values(
                             // copy, 2 deletes, object file, picture, anim, frames, children,
                             // screen list, door, hall's children
                             Recipe{"### 16.1 Add a room", 11,
                                    "\\Info\\Screens\\floor2door2room\\floor2door2room.txt"},
                             // copy, 2 deletes, copy, object file, picture, anim, frames, screen
                             // list, Lulu's script
                             Recipe{"### 16.9 Add a Breaker screen", 10,
                                    "\\Info\\Screens\\breakergame2\\breakergame2.txt"}));

}  // namespace
}  // namespace pimbley
