// The demo's light lab solved by the built program, headless, on the virtual
// clock: the two mirrors dragged from their corner onto the board, GO, the
// light reaches the goal, the invention appears and earns a point.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_support.h"

namespace pimbley {
namespace {

using testing::ContainsInOrder;
using testing::DemoFolder;
using testing::DemoRun;
using testing::kSolveLightLab;
using testing::TempFolder;
using testing::TraceTexts;

TEST(DemoPuzzleTest, TheLightLabIsSolvedByMovingTwoMirrors) {
    DemoFolder folder;
    TempFolder output;
    const DemoRun run = PlayDemoScript(folder, kSolveLightLab, output.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(TraceTexts(run.trace, "messagebox").empty()) << run.err;

    // The light turned at both mirrors, then reached the goal: a beep for the
    // stop, the highlight for the success, and the GO button hidden.
    std::string why;
    const std::vector<std::string> sounds = TraceTexts(run.trace, "sound");
    const std::string highlight = "\\Info\\Objects\\puzzle\\sounds\\highlight2.wma";
    EXPECT_TRUE(ContainsInOrder(sounds, {highlight, highlight, highlight}, why)) << why;
    EXPECT_EQ(TraceTexts(run.trace, "beep").size(), 1u);
    EXPECT_TRUE(ContainsInOrder(TraceTexts(run.trace, "message"), {"hideobj_start"}, why)) << why;

    // The board has hidden itself and its pieces; the invention shows.
    const std::vector<std::string> objects = TraceTexts(run.trace, "object");
    const auto visibility = [&objects](const std::string& path) {
        for (const std::string& line : objects) {
            if (line.rfind(path + " ", 0) != 0) continue;
            std::istringstream in(line);
            std::vector<std::string> words{std::istream_iterator<std::string>(in),
                                           std::istream_iterator<std::string>()};
            return words.size() >= 7 ? words[6] : std::string("?");
        }
        return std::string("missing");
    };
    EXPECT_EQ(visibility("puzzlescreen1/Puzzle1"), "False");
    EXPECT_EQ(visibility("puzzlescreen1/start"), "False");
    EXPECT_EQ(visibility("puzzlescreen1/invention1"), "True");
    EXPECT_EQ(visibility("puzzlescreen1/reset"), "True");

    // The lab said what to do as it opened, and the doctor cheered at the goal.
    EXPECT_TRUE(ContainsInOrder(sounds,
                                {"\\Info\\Screens\\puzzlescreen1\\sounds\\instruction.wma",
                                 highlight, "\\Info\\Objects\\doctor\\sounds\\better1lab1.wma"},
                                why))
        << why;

    // The invention is worth a point and leads to the next lab.
    EXPECT_EQ(TraceTexts(run.trace, "points"), std::vector<std::string>{"inventions 1"});
    EXPECT_TRUE(
        ContainsInOrder(TraceTexts(run.trace, "screen"), {"puzzlescreen1", "puzzlescreen2"}, why))
        << why;
}

TEST(DemoPuzzleTest, GoWithTheMirrorsLeftAsideStopsTheLightAndAgainShowsTheCardWithAHint) {
    DemoFolder folder;
    TempFolder output;
    // GO at once: the light meets the rock; then AGAIN.
    const DemoRun run = PlayDemoScript(folder,
                                       "wait 1000\nmessage cs_puzzlescreen1\nwait 2000\n"
                                       "click 60 40\nclick 750 125\nwait 6000\ntree\n"
                                       "click 750 195\nwait 1000\ntree\nwait 7000\ntree\n",
                                       output.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The stop is a beep; the hint names what went wrong.
    EXPECT_EQ(TraceTexts(run.trace, "beep").size(), 1u);
    std::string why;
    EXPECT_TRUE(ContainsInOrder(TraceTexts(run.trace, "sound"),
                                {"\\Info\\Objects\\doctor\\sounds\\hintlab1.wma"}, why))
        << why;
    EXPECT_TRUE(TraceTexts(run.trace, "points").empty());
    // With the hint, AGAIN shows the "TRY AGAIN!" card over the board for a
    // while: nothing before AGAIN, the card (400 x 200) just after, nothing
    // again once it is over.
    std::vector<std::string> card;
    for (const std::string& line : run.trace) {
        std::istringstream in(line);
        std::string time, word, path, kind, x, y, w, h, visible, state;
        if (in >> time >> word >> path >> kind >> x >> y >> w >> h >> visible >> state &&
            word == "object" && path == "puzzlescreen1/tryagain")
            card.push_back(w + "x" + h + " " + visible + " " + state);
    }
    EXPECT_EQ(card, (std::vector<std::string>{"1x1 True default", "400x200 True shown",
                                              "1x1 True default"}));
}

}  // namespace
}  // namespace pimbley
