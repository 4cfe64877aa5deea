// What a player sees while an object loads faulty files: every report and
// message, in the order the object meets the faults. The readers' own reports
// (records they cannot read) and the object's (names used twice, paths, missing
// files) come line by line, interleaved, not the readers' first.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core_object.h"
#include "engine/registries.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "sound/sound_state.h"
#include "support/core_object_peer.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

class ObjectLoadingOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program->settings.AppPath = folder.str();
        core.SetObjectName("box");
        // No folder above it: "<PreviousDirectory>\" cannot be expanded.
        CoreObjectPeer(core).SetCurrentDirectory("");
    }

    // Writes a content file (lines joined with CRLF) and returns its full path.
    std::string Write(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        folder.Write(name, text);
        return folder.str() + "\\" + name;
    }

    void WritePicture() {
        std::ifstream in(std::string(PIMBLEY_FIXTURES) + "/alive/nurse/nurse.bmp",
                         std::ios::binary);
        folder.Write("pic.bmp", std::string(std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()));
    }

    // Every message shown so far, as "<file>, line <n>" for a content error
    // (its wording is the readers' tests' business) and whole otherwise, with
    // the program folder left out.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        const auto& boxes =
            dynamic_cast<platform::RecordingMessageBoxService&>(*program->services.messageBoxes)
                .Shown();
        for (const platform::RecordedMessageBox& box : boxes) {
            std::string text = box.text;
            for (std::size_t at; (at = text.find(folder.str())) != std::string::npos;)
                text.erase(at, folder.str().size());
            const std::size_t expected = text.find(": expected ");
            shown.push_back(expected == std::string::npos ? text : text.substr(0, expected));
        }
        return shown;
    }

    testing::TempFolder folder;
    ScopedProgramState program;
    CoreGameObject core;
};

TEST_F(ObjectLoadingOrderTest, AnimationFrameAndRegionFiles) {
    WritePicture();
    Write("r.txt", {"arm", "1", "x", "3", "4"});
    struct Frame {
        const char* name;
        const char* regionFile;
        const char* width;
    };
    std::vector<std::string> frames;
    for (const Frame& f : {Frame{"a", "\\missing.txt", "3"},  // line 1
                           Frame{"b", "nothing", "wide"},     // 10
                           Frame{"a", "nothing", "3"},        // 19
                           Frame{"c", "\\r.txt", "3"}}) {
        frames.insert(frames.end(), {f.name, f.regionFile, "0", "0", "1", "2", f.width, "4", "-"});
    }
    Write("frames.txt", frames);
    core.LoadAnimationFile(Write("anim.txt", {"\\pic.bmp", "\\frames.txt",
                                              // 3
                                              "one", "soon", "loop", "<PreviousDirectory>\\x",
                                              "nosuch", "   ", "a", "statedone",
                                              // 11
                                              "two", "10", "loop", "nothing", "c", "statedone",
                                              // 17
                                              "two", "10", "loop", "nothing", "c", "statedone",
                                              // 23
                                              "three", "10", "loop", "nothing", "zzz"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "File \\missing.txt not found",
                           "\\frames.txt, line 16",  // the width of 'b'
                           "\\frames.txt, line 19",  // 'a' again
                           "\\r.txt, line 3",
                           "<PreviousDirectory>\\x, line 0",  // the directive of 'one'
                           "\\anim.txt, line 4",              // its interval
                           "\\anim.txt, line 7",              // a frame that is not there
                           "\\anim.txt, line 8",              // a line without frames
                           "\\anim.txt, line 17",             // 'two' again
                           "\\anim.txt, line 27",
                           "\\anim.txt, line 28",  // no "statedone"
                       }));
}

TEST_F(ObjectLoadingOrderTest, StateFile) {
    core.LoadStateFile(Write("states.txt", {"one", "s", "a", "x", "-", "-",  // 1
                                            "",                              // 7
                                            "ONE", "s", "a", "x", "-", "-",  // 8
                                            "bad", "s", "",  "x", "-", "-",  // 14
                                            "z",   "s", "a", "x", "-", "-"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"\\states.txt, line 7", "\\states.txt, line 8",
                                                 "\\states.txt, line 16"}));
}

TEST_F(ObjectLoadingOrderTest, SoundFile) {
    program->registries().globalSoundStates.Add("slam", std::make_shared<SoundState>());
    core.LoadSoundFile(Write("sounds.txt", {"a", "globalsound_slam", "-", "-",       // 1
                                            "A", "globalsound_slam", "-", "-",       // 5
                                            "bang", "globalsound_nosuch", "-", "-",  // 9
                                            "cut", "x"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"\\sounds.txt, line 5", "\\sounds.txt, line 10",
                                                 "\\sounds.txt, line 15"}));
}

TEST_F(ObjectLoadingOrderTest, DataFileAndChildrenFile) {
    core.LoadDataFile(
        Write("data.txt", {"<PreviousDirectory>\\s.txt", "\\nosuch.txt", "nothing", "nothing"}));
    // Not there yet: its own message.
    core.LoadChildrenObjects("\\children.txt", nullptr);
    Write("children.txt",
          {"GlobalObject visible_on", "", "<PreviousDirectory>\\x.txt", "globalobject_"});
    core.LoadChildrenObjects("\\children.txt", nullptr);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"\\data.txt, line 1", "File \\nosuch.txt not found",
                                        "\\data.txt, line 5",  // no fifth line
                                        "File \\children.txt not found", "\\children.txt, line 1",
                                        "\\children.txt, line 3", "\\children.txt, line 4"}));
}

}  // namespace
}  // namespace pimbley
