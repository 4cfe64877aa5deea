// The demo played whole by the built program, headless, with the demo's own
// session script (demo/playthrough.txt): intro, tool room, Pip cured, a
// healthy tip, the elevator, Lulu cured after a wrong tool, the quit dialog.
// The run happens once; each test reads one part of what it left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/headless_runner.h"
#include "base/text_compare.h"
#include "demo/demo_support.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::ContainsInOrder;
using testing::DemoFolder;
using testing::DemoRun;
using testing::FindSaved;
using testing::ReadBytes;
using testing::SavedObject;
using testing::TempFolder;
using testing::TraceTexts;

const fs::path kPlaythrough = fs::path(PIMBLEY_DEMO) / "playthrough.txt";

// The names of the demo's patients: every object file under Info/Objects
// whose kind (line 1) is "patient".
std::vector<std::string> PatientNames(const fs::path& info) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(info / "Objects")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        const std::string text = ReadBytes(entry.path()).value_or("");
        const std::size_t first = text.find('\n');
        if (first == std::string::npos) continue;
        std::string kind = text.substr(0, first);
        if (!kind.empty() && kind.back() == '\r') kind.pop_back();
        if (!EqualsIgnoreCase(kind, "patient")) continue;
        const std::size_t second = text.find('\n', first + 1);
        std::string name = text.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        names.push_back(name);
    }
    return names;
}

void CheckCleanEnd(const DemoRun& run, const TempFolder& folder) {
    SCOPED_TRACE("the end");
    EXPECT_EQ(run.exitCode, 0);
    // Message boxes and missing sounds would both have been printed.
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(TraceTexts(run.trace, "messagebox").empty());
    EXPECT_TRUE(TraceTexts(run.trace, "beep").empty());
    const std::vector<std::string> messages = TraceTexts(run.trace, "message");
    ASSERT_FALSE(messages.empty());
    // PLAY first takes the dialog away, the second Escape and BYE end the game.
    std::string why;
    EXPECT_TRUE(ContainsInOrder(
        messages, {"exitondemand", "endexitondemand", "exitondemand", "exitgame"}, why))
        << why;
    EXPECT_EQ(messages.back(), "exitgame");
    EXPECT_EQ(folder.Read("GameRunning.txt"), "Off\r\n");
}

void CheckScreens(const DemoRun& run) {
    SCOPED_TRACE("the screens");
    const std::vector<std::string> expected = {
        "introscreen",     "floor1hall1", "floor1emptyroom", "floor1hall1",
        "floor1door1room", "floor1hall1", "reminderscreen3", "floor1hall1",
        "elevator",        "floor2hall1", "floor2door1room",
    };
    EXPECT_EQ(TraceTexts(run.trace, "screen"), expected);
}

void CheckToolsAndCures(const DemoRun& run) {
    SCOPED_TRACE("the tools and the cures");
    const std::vector<std::string> messages = TraceTexts(run.trace, "message");
    std::string why;
    EXPECT_TRUE(ContainsInOrder(messages,
                                {"tool_yes_stethoscope", "tool_alreadyhavetool", "tool_yes_icepack",
                                 "tool_yes_bandage", "tool_yes_thermometer", "tool_yes_medicine"},
                                why))
        << why;
    // Pip: stethoscope, ice pack, bandage. Lulu: bandage (wrong), then
    // thermometer, stethoscope, medicine. A floor is done once per cure.
    EXPECT_TRUE(ContainsInOrder(
        messages,
        {"cs_floor1door1room", "cursor_stethoscope", "cursor_icepack", "cursor_bandage",
         "playfloordone", "cs_floor2door1room", "cursor_bandage", "cursor_thermometer",
         "cursor_stethoscope", "cursor_medicine", "playfloordone"},
        why))
        << why;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "playfloordone"), 2);

    // Each good step chimes, a cure plays the fanfare, a wrong tool hurts
    // and the doctor says to start over.
    const std::string shared = "\\Info\\GlobalReferences\\sounds\\";
    EXPECT_TRUE(ContainsInOrder(
        TraceTexts(run.trace, "sound"),
        {shared + "chime.wma", shared + "chime.wma", shared + "fanfare.wma",
         "\\Info\\Objects\\lulu\\sounds\\ow.wma", "\\Info\\Objects\\doctor\\sounds\\startover.wma",
         shared + "chime.wma", shared + "chime.wma", shared + "fanfare.wma"},
        why))
        << why;
}

void CheckSavedGame(const TempFolder& folder) {
    SCOPED_TRACE("the saved game");
    std::string why;
    const auto saved = testing::ReadSavedGame(folder.Read("userdata.txt"), why);
    ASSERT_TRUE(saved) << why;

    const std::vector<std::string> patients = PatientNames(folder.path() / "Info");
    ASSERT_GE(patients.size(), 2u);
    for (const std::string& patient : patients) {
        const SavedObject* found = nullptr;
        for (const SavedObject& screen : *saved) {
            if ((found = FindSaved(*saved, screen.name, patient)) != nullptr) break;
        }
        ASSERT_NE(found, nullptr) << patient << " is not in the saved game";
        EXPECT_EQ(found->state, "cured") << patient;
        EXPECT_EQ(found->visible, "True") << patient;
    }

    for (const char* tool :
         {"stethoscopetool", "thermometertool", "bandagetool", "icepacktool", "medicinetool"}) {
        const SavedObject* inBag = FindSaved(*saved, "tools", tool);
        ASSERT_NE(inBag, nullptr) << tool << " is not in the bag";
        EXPECT_EQ(inBag->visible, "True") << tool;
    }
}

void CheckScreenshots(const fs::path& shots) {
    SCOPED_TRACE("the screenshots");
    const HeadlessScript script = ParseHeadlessScript(ReadBytes(kPlaythrough).value_or(""));
    ASSERT_TRUE(script.errors.empty()) << script.errors.front().text;
    int taken = 0;
    for (const HeadlessCommand& command : script.commands) {
        if (command.kind != HeadlessCommand::Kind::kScreenshot) continue;
        ++taken;
        const std::optional<std::string> png = ReadBytes(shots / command.text);
        ASSERT_TRUE(png) << command.text;
        const auto picture = platform::DecodePng(*png, platform::PixelFormat::XRGB8888);
        ASSERT_NE(picture, nullptr) << command.text;
        EXPECT_EQ(picture->Width(), 800) << command.text;
        EXPECT_EQ(picture->Height(), 600) << command.text;
    }
    EXPECT_GT(taken, 0);
}

void CheckNextGame(const TempFolder& folder) {
    SCOPED_TRACE("the next game");
    // The next start on the folder the playthrough left: straight to Pip,
    // whose cured state answers the hand with its own line.
    TempFolder again;
    std::error_code copied;
    ASSERT_TRUE(testing::CopyTree(folder.path(), again.path(), copied)) << copied.message();
    TempFolder shots;
    const DemoRun run = testing::PlayDemoScript(again,
                                                "wait 7000\n"
                                                "click 400 520\n"  // START
                                                "wait 14000\n"
                                                "click 225 360\n"  // Pip's door
                                                "wait 3000\n"
                                                "click 480 340\n"  // the hand on Pip
                                                "wait 500\n",
                                                shots.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> screens = {"introscreen", "floor1hall1", "floor1door1room"};
    EXPECT_EQ(TraceTexts(run.trace, "screen"), screens);
    const std::vector<std::string> sounds = TraceTexts(run.trace, "sound");
    EXPECT_NE(
        std::find(sounds.begin(), sounds.end(), "\\Info\\Objects\\pip\\sounds\\curedtalk.wma"),
        sounds.end());
}

// One run of the whole session (several seconds under the sanitizers), read
// part by part, then the next start on what it left.
TEST(DemoPlaythrough, PlaysFromTheIntroToEveryPatientCured) {
    DemoFolder folder;
    TempFolder shots;
    const DemoRun run = testing::PlayDemo(folder, kPlaythrough, shots.path());
    CheckCleanEnd(run, folder);
    CheckScreens(run);
    CheckToolsAndCures(run);
    CheckSavedGame(folder);
    CheckScreenshots(shots.path());
    CheckNextGame(folder);
}

}  // namespace
}  // namespace pimbley
