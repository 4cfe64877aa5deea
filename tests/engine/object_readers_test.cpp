// The state, animation, frame, region and sound files: the fixture patient in
// full, every placement form, 'stable+0', global sounds, and faulty records.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation_frame.h"
#include "engine/animation_state.h"
#include "engine/core_object.h"
#include "engine/obj_state.h"
#include "engine/object_kinds.h"
#include "engine/region.h"
#include "engine/registries.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "script/script_state.h"
#include "sound/sound_state.h"
#include "support/core_object_peer.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

// Copies each entry's key in iteration order, so comparing the result with a literal vector checks
// two things: which records were kept, and that they stay in file order with their original
// spelling (for example "Two" stays capitalised even though Find("two") reaches it).
std::vector<std::string> Keys(const auto& collection) {
    std::vector<std::string> keys;
    for (const auto& entry : collection) keys.push_back(entry.key);
    return keys;
}

// EnumerateAllFrames fills an out-vector with every frame name named by every frame set of the
// state, so the result can be longer than GetNumFrames(): the nurse's "waving" gives five names
// but three frames.
std::vector<std::string> AllFrames(const AnimationState& animation) {
    std::vector<std::string> names;
    animation.EnumerateAllFrames(names);
    return names;
}

// The dynamic_cast on a reference throws std::bad_cast if the program state carries any other
// message box service; the returned list holds every box shown so far under the current program
// state.
const std::vector<platform::RecordedMessageBox>& Boxes() {
    return dynamic_cast<platform::RecordingMessageBoxService&>(*Program().services.messageBoxes)
        .Shown();
}

// ---- the fixture patient ----

class NurseFixtureTest : public ::testing::Test {
  protected:
    // Loads the fixture patient once per test from the fixtures folder, with the object acting as
    // its own derived object.
    void SetUp() override {
        program->settings.AppPath = PIMBLEY_FIXTURES;
        std::int16_t width = 0;
        std::int16_t height = 0;
        // width and height are out-parameters filled while loading; they are copied into fields so
        // the test can check that the first frame sized the object.
        nurse->LoadObject("patient", "nurse",
                          program->settings.AppPath + "\\alive\\nurse\\nursedata.txt", 0, nullptr,
                          width, height, "nothing", nurse.get(), "state_default", nullptr);
        loadedWidth = width;
        loadedHeight = height;
    }

    // Declared first, so the program state is built before the patient and destroyed after it; the
    // load in SetUp reads its settings.
    ScopedProgramState program;
    std::shared_ptr<PatientObject> nurse = std::make_shared<PatientObject>();
    // Bound during construction, after nurse because it is declared after it; it stays valid only
    // as long as nurse holds the patient.
    CoreGameObject& core = nurse->core();
    std::int16_t loadedWidth = 0;
    std::int16_t loadedHeight = 0;
};

// One test walks the whole fixture: states, picture, animation states, frames, regions, sounds,
// script states and the initial size and state.
TEST_F(NurseFixtureTest, LoadsEveryRecordWithoutComplaint) {
    // The streamed message is built only on failure, so front() is read only when there is an
    // error to show.
    EXPECT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    EXPECT_TRUE(Boxes().empty());

    EXPECT_EQ(Keys(CoreObjectPeer(core).ObjStates()),
              (std::vector<std::string>{"default", "talk", "wave", "default-owww", "better1",
                                        "better1-owww", "frozen"}));
    // Find matches names without regard to case ("TALK" finds "talk") and returns a pointer to the
    // stored shared pointer, hence the double dereference.
    const ObjState& talk = **CoreObjectPeer(core).ObjStates().Find("TALK");
    EXPECT_EQ(talk.Name, "talk");
    EXPECT_EQ(talk.SoundState, "speech");
    EXPECT_EQ(talk.AnimationState, "talking");
    EXPECT_EQ(talk.ScriptState, "nothing");
    // Special words such as "unchanged" and "terminate" are stored verbatim as names; they only
    // take effect when the state is entered.
    EXPECT_EQ((*CoreObjectPeer(core).ObjStates().Find("wave"))->SoundState, "unchanged");
    EXPECT_EQ((*CoreObjectPeer(core).ObjStates().Find("frozen"))->AnimationState, "terminate");

    // The picture line's "<rootobjectname>" became the object's root name.
    EXPECT_EQ(core.PictureName(), "\\alive\\nurse\\nurse.bmp");
    EXPECT_FALSE(CoreObjectPeer(core).NoPicture());
    EXPECT_NE(core.PictureHandle(), nullptr);

    EXPECT_EQ(Keys(CoreObjectPeer(core).AnimationStates()),
              (std::vector<std::string>{"idle", "talking", "waving", "owww"}));
    // "waving" steps through three frames, but its frame sets name five frames, including "stand"
    // and "mouth1" from other sets.
    const AnimationState& waving = **CoreObjectPeer(core).AnimationStates().Find("waving");
    EXPECT_EQ(waving.Name(), "waving");
    EXPECT_EQ(waving.Interval(), 100);
    EXPECT_FALSE(waving.GetLoopState());
    EXPECT_EQ(waving.GetNumFrames(), 3);
    EXPECT_EQ(AllFrames(waving),
              (std::vector<std::string>{"wave1", "wave2", "wave3", "stand", "mouth1"}));
    EXPECT_TRUE((*CoreObjectPeer(core).AnimationStates().Find("talking"))->GetLoopState());
    EXPECT_EQ((*CoreObjectPeer(core).AnimationStates().Find("owww"))->Interval(), 50);

    // Frame names are trimmed; a frame with a region file names its own list.
    EXPECT_EQ(Keys(core.Frames()), (std::vector<std::string>{"stand", "mouth1", "mouth2", "wave1",
                                                             "wave2", "wave3", "ow1", "ow2"}));
    // "stand" names a region file, so its RegionName is its own frame name; "mouth2" has none and
    // keeps the word "nothing".
    const AnimationFrame& stand = **core.Frames().Find("stand");
    EXPECT_EQ(stand.RegionName, "stand");
    EXPECT_EQ(stand.textureX, 0);
    EXPECT_EQ(stand.width, 20);
    EXPECT_EQ(stand.height, 30);
    const AnimationFrame& mouth2 = **core.Frames().Find("mouth2");
    EXPECT_EQ(mouth2.RegionName, "nothing");
    EXPECT_EQ(mouth2.textureX, 40);
    // Only frames with a region file get a list, so the fixture has exactly one list, stored under
    // "stand".
    ASSERT_EQ(core.RegionLists().Size(), 1u);
    const std::vector<Region>& regions = *core.RegionLists().Find("stand");
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].Name, "arm");
    // Coordinates are compared in the order X1, Y1, X2, Y2.
    EXPECT_EQ((std::vector<int>{regions[0].X1, regions[0].Y1, regions[0].X2, regions[0].Y2}),
              (std::vector<int>{0, 10, 8, 20}));
    EXPECT_EQ(regions[1].Name, "head");

    EXPECT_EQ(Keys(CoreObjectPeer(core).SoundStates()),
              (std::vector<std::string>{"speech", "ouch"}));
    const SoundState& speech = **CoreObjectPeer(core).SoundStates().Find("speech");
    EXPECT_EQ(speech.Name(), "speech");
    // A sound path from the file is joined onto AppPath.
    EXPECT_EQ(speech.Sound(), program->settings.AppPath + "\\sounds\\tone_2s.wma");
    EXPECT_EQ(speech.ParentObject(), &core);
    EXPECT_TRUE(speech.Available());
    // "ouch" has no "load" directive, so it is read but not loaded.
    EXPECT_TRUE(speech.Loaded());  // its directive asks for "load"
    const SoundState& ouch = **CoreObjectPeer(core).SoundStates().Find("ouch");
    EXPECT_EQ(ouch.Sound(), program->settings.AppPath + "\\sounds\\tone_500ms.wma");
    EXPECT_FALSE(ouch.Loaded());
    // Loading sounds gives the object its own player.
    EXPECT_NE(CoreObjectPeer(core).OwnPlayer(), nullptr);

    ASSERT_EQ(core.ScriptStates().size(), 1u);
    EXPECT_EQ(core.ScriptStates()[0]->Name(), "defaultscript");

    // The first frame sizes the object.
    EXPECT_EQ(loadedWidth, 20);
    EXPECT_EQ(loadedHeight, 30);
    EXPECT_EQ(core.CurrentState(), "default");
}

// Encoding seen in the table: -1 is 'stable', 'stable+N' is stored as -N, and a second piece after
// '\' gives the frame-set size (0 when there is none). For 'A+B' the pieces are added, so '40 +
// 10' becomes 50.
TEST_F(NurseFixtureTest, EveryPlacementFormOfTheFixture) {
    struct Case {
        const char* frame;
        std::int32_t screenX, frameSetWidth, screenY, frameSetHeight;
    };
    const Case cases[] = {
        {"stand", 100, 0, 50, 0},    // absolute
        {"mouth1", -1, 0, -1, 0},    // 'stable'
        {"wave1", -1, 0, -1, 0},     // 'stable+1' is 'stable'
        {"wave2", -4, 0, -1, 0},     // 'stable+4'
        {"wave3", -1, 120, -1, 90},  // 'stable/120'
        {"ow1", 100, 60, 50, 30},    // 'A\B'
        {"ow2", 100, 0, 50, 0},      // 'A+B', '40 + 10'
    };
    // SCOPED_TRACE labels each failure with the frame it came from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const AnimationFrame& frame = **core.Frames().Find(c.frame);
        EXPECT_EQ(frame.ScreenX, c.screenX);
        EXPECT_EQ(frame.FrameSetWidth, c.frameSetWidth);
        EXPECT_EQ(frame.ScreenY, c.screenY);
        EXPECT_EQ(frame.FrameSetHeight, c.frameSetHeight);
    }
}

// ---- files written per test ----

class ObjectReadersTest : public ::testing::Test {
  protected:
    // Each test gets an empty temporary folder as AppPath and a core object named "box". The name
    // is what "<objectname>" expands to in sound paths.
    void SetUp() override {
        program->settings.AppPath = folder.str();
        core.SetObjectName("box");
        core.SetObjectType("button");
        // With current directory "\\", paths written as "<CurrentDirectory>\\file" resolve inside
        // the temporary folder, the same as plain "\\file".
        CoreObjectPeer(core).SetCurrentDirectory("\\");
        CoreObjectPeer(core).SetDerivedObject(&core);
    }

    // Writes a content file (lines joined with CRLF) and returns its full path.
    std::string Write(const std::string& name, const std::vector<std::string>& lines) {
        // Every line, the last one included, ends in CRLF, so a file's line N is lines[N-1].
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        folder.Write(name, text);
        // Backslash-joined like the paths the readers build, so a report's file name can be
        // matched against this string.
        return program->settings.AppPath + "\\" + name;
    }

    // A picture-less animation file is no use for frames, so animation tests
    // name a picture that exists.
    void WritePicture() {
        // Binary mode copies the fixture bitmap byte for byte.
        const std::string fixture = std::string(PIMBLEY_FIXTURES) + "/alive/nurse/nurse.bmp";
        std::ifstream in(fixture, std::ios::binary);
        folder.Write("pic.bmp", std::string(std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()));
    }

    // Loads an animation file with the given frame file lines and animation records.
    void LoadAnimation(const std::vector<std::string>& frames,
                       std::vector<std::string> records = {}) {
        // An animation file starts with its picture line and its frame-file line; the animation
        // records follow. Line numbers in reports on frames.txt therefore count only the frame
        // lines given here.
        WritePicture();
        Write("frames.txt", frames);
        records.insert(records.begin(),
                       {"<CurrentDirectory>\\pic.bmp", "<CurrentDirectory>\\frames.txt"});
        core.LoadAnimationFile(Write("anim.txt", records));
    }

    // Member order: folder is created before program (SetUp reads folder.str()), and core is
    // destroyed first, before the program state and the folder go away.
    testing::TempFolder folder;
    ScopedProgramState program;
    CoreGameObject core;
};

// The nine lines of a frame with the two given placement lines.
std::vector<std::string> Frame(const std::string& name, const std::string& line3,
                               const std::string& line4,
                               const std::string& regionFile = "nothing") {
    return {name, regionFile, line3, line4, "1", "2", "3", "4", "-"};
}

// Concatenates the parts in order, so line numbers of later parts shift by the sizes of earlier
// ones.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Worked cases: "100+20" sums to 120, "stable+20" stores -20, and "/" splits like "\\". "STABLE"
// and "Stable" are read without regard to case. "stable+0" is accepted vertically as 0, "2.5"
// rounds half to even to 2, and a plain "40000" fits because plain values are 32-bit.
TEST_F(ObjectReadersTest, PlacementForms) {
    struct Case {
        const char* horizontal;
        const char* vertical;
        std::int32_t screenX, frameSetWidth, screenY, frameSetHeight;
    };
    const Case cases[] = {
        {"250", "-4", 250, 0, -4, 0},
        {"120\\300", "7\\8", 120, 300, 7, 8},
        {"120 \\300", "0\\0", 120, 300, 0, 0},
        {"120/300", "stable/40", 120, 300, -1, 40},
        {"STABLE/300", "Stable", -1, 300, -1, 0},
        {"100+20", "stable+20", 120, 0, -20, 0},
        {"stable+1", "stable+1", -1, 0, -1, 0},
        {"stable", "stable+0", -1, 0, 0, 0},  // 'stable+0' below: the screen's top edge
        {"40000", "2.5", 40000, 0, 2, 0},     // a plain value is 32-bit; halves go to even
    };
    std::vector<std::string> lines;
    // Frame i is named "f<i>" so the loop below can find each case's frame again.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto frame = Frame("f" + std::to_string(i), cases[i].horizontal, cases[i].vertical);
        lines.insert(lines.end(), frame.begin(), frame.end());
    }
    LoadAnimation(lines);
    EXPECT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    // Every case must have loaded, one frame per row.
    ASSERT_EQ(core.Frames().Size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.horizontal) + " / " + c.vertical);
        const AnimationFrame& frame = **core.Frames().Find("f" + std::to_string(i));
        EXPECT_EQ(frame.ScreenX, c.screenX);
        EXPECT_EQ(frame.FrameSetWidth, c.frameSetWidth);
        EXPECT_EQ(frame.ScreenY, c.screenY);
        EXPECT_EQ(frame.FrameSetHeight, c.frameSetHeight);
        // The Frame helper always writes 1, 2, 3, 4, so odd placement lines must not shift the
        // numbers that follow.
        EXPECT_EQ((std::vector<int>{frame.textureX, frame.textureY, frame.width, frame.height}),
                  (std::vector<int>{1, 2, 3, 4}));
    }
}

// Only the horizontal 'stable+0' is fatal; the vertical one loads above as 0.
TEST_F(ObjectReadersTest, StableZeroAsHorizontalPlacementEndsTheGameAsAFatalError) {
    int shutdowns = 0;
    // Replaces the shutdown hook with a counter so the test can see exactly one call.
    program->shutDownGame = [&shutdowns] { ++shutdowns; };
    std::vector<std::string> logged;
    program->diagnostics.logEvent = [&logged](const std::string& line) { logged.push_back(line); };
    LoadAnimation(
        Join({Frame("a", "10", "10"), Frame("b", "stable+0", "10"), Frame("c", "10", "10")}),
        {"walk", "100", "loop", "nothing", "a", "statedone"});

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Error: Cannot have the line 'stable+0'");
    // The box keeps its exact words; the log names the file and line.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("frames.txt, line 12: expected a horizontal placement other than "
                             "'stable+0'"),
              std::string::npos)
        << logged[0];
    // The box shows the program's name as its title.
    EXPECT_EQ(Boxes()[0].title, "Pimbley");
    EXPECT_EQ(shutdowns, 1);
    EXPECT_TRUE(program->shutdownRequested);
    EXPECT_TRUE(program->fatalEnd);
    // Loading stops where the line stood.
    EXPECT_EQ(Keys(core.Frames()), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(CoreObjectPeer(core).AnimationStates().Empty());
    // After the fatal end, a later sound file loads nothing and adds no report.
    core.LoadSoundFile(Write("sounds.txt", {"s", "\\s.wma", "noloop", "nothing"}));
    EXPECT_TRUE(CoreObjectPeer(core).SoundStates().Empty());
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

// An animation record is a name, an interval, a loop word (case-insensitive, "nonloop" is false)
// and a fourth line, then frame-set lines up to "statedone". Here the fourth line names a file
// that does not exist and still causes no report.
TEST_F(ObjectReadersTest, AnimationStatesAndTheirFrameSets) {
    LoadAnimation(Join({Frame("a", "0", "0"), Frame("b", "0", "0"), Frame("c", "0", "0"),
                        Frame("x", "0", "0"), Frame("y", "0", "0")}),
                  {"Two", "80", "LOOP", "<CurrentDirectory>\\whatever.txt", "a  b c", "x y",
                   "StateDone", "one", "40", "nonloop", "nothing", "c", "statedone"});
    EXPECT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    ASSERT_EQ(Keys(CoreObjectPeer(core).AnimationStates()),
              (std::vector<std::string>{"Two", "one"}));
    const AnimationState& two = **CoreObjectPeer(core).AnimationStates().Find("two");
    EXPECT_TRUE(two.GetLoopState());
    EXPECT_EQ(two.Interval(), 80);
    // "Two" has sets "a  b c" (three words, split on runs of spaces) and "x y" (two). GetNumFrames
    // gives 3, AllFrames gives all five names, and the current position holds the first frame of
    // each set, {"a", "x"}.
    EXPECT_EQ(two.GetNumFrames(), 3);
    EXPECT_EQ(AllFrames(two), (std::vector<std::string>{"a", "b", "c", "x", "y"}));
    EXPECT_EQ(two.GetCurrAnimationPos(), (std::vector<std::string>{"a", "x"}));
    EXPECT_FALSE((*CoreObjectPeer(core).AnimationStates().Find("one"))->GetLoopState());
}

// A picture line of "Nothing" (any case) stops the file there: the missing frame file is never
// opened, so no box appears.
TEST_F(ObjectReadersTest, PictureNothingReadsNoFurther) {
    core.LoadAnimationFile(Write("anim.txt", {"Nothing", "\\missing.txt", "walk", "100"}));
    EXPECT_TRUE(CoreObjectPeer(core).NoPicture());
    EXPECT_TRUE(core.Frames().Empty());
    EXPECT_TRUE(CoreObjectPeer(core).AnimationStates().Empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ObjectReadersTest, RegionFiles) {
    // r1 holds one full name-and-four-numbers record followed by a lone name.
    Write("r1.txt", {"arm", "1", "2", "3", "4", "trailing"});
    // r2 starts with "nothing"; the record after it is not loaded.
    Write("r2.txt", {"nothing", "leg", "1", "2", "3", "4"});
    LoadAnimation(Join({Frame("a", "0", "0", "<CurrentDirectory>\\r1.txt"),
                        Frame("b", "0", "0", "<CurrentDirectory>\\r2.txt"), Frame("c", "0", "0")}));
    EXPECT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    // A complete record and a trailing name: exactly one region.
    const std::vector<Region>& a = *core.RegionLists().Find("a");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Name, "arm");
    EXPECT_EQ((std::vector<int>{a[0].X1, a[0].Y1, a[0].X2, a[0].Y2}),
              (std::vector<int>{1, 2, 3, 4}));
    // "nothing" gives an empty list, still stored under the frame's name.
    ASSERT_NE(core.RegionLists().Find("b"), nullptr);
    // A region file that yields no regions still creates a list, and the frame's RegionName
    // becomes its own name.
    EXPECT_TRUE(core.RegionLists().Find("b")->empty());
    EXPECT_EQ((*core.Frames().Find("b"))->RegionName, "b");
    // A frame whose region file is "nothing" keeps that word and gets no list at all.
    EXPECT_EQ((*core.Frames().Find("c"))->RegionName, "nothing");
    EXPECT_EQ(core.RegionLists().Find("c"), nullptr);
}

// A state record is six lines: name, sound, animation, script and two more.
TEST_F(ObjectReadersTest, StateFileEdges) {
    core.LoadStateFile(Write("s1.txt", {"default"}));
    EXPECT_TRUE(CoreObjectPeer(core).ObjStates().Empty());  // a name on the last line is dropped
    // A first line of "nothing" loads no states, though a full record's worth of lines follows.
    core.LoadStateFile(Write("s2.txt", {"nothing", "a", "b", "c", "d", "e"}));
    EXPECT_TRUE(CoreObjectPeer(core).ObjStates().Empty());
    // A trailing blank line after two complete records adds no state and no report.
    core.LoadStateFile(
        Write("s3.txt", {"one", "s", "a", "x", "-", "-", "two", "s2", "a2", "x2", "-", "-", ""}));
    EXPECT_EQ(Keys(CoreObjectPeer(core).ObjStates()), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

// A sound line "globalsound_<name>" aliases an entry in the global sound registry instead of
// loading a file.
TEST_F(ObjectReadersTest, GlobalSoundsAndAliases) {
    auto slam = std::make_shared<SoundState>();
    slam->SetName("slam");
    // The global record is built with no parent object; the checks below show that aliasing it
    // leaves it that way.
    slam->Initialize(std::string(PIMBLEY_FIXTURES) + "/sounds/tone_500ms.wma", true);
    program->registries().globalSoundStates.Add("slam", slam);
    // Record one keys the global "slam" under its own name "doorclose". Record two is named
    // "globalsound_SLAM" (matched without regard to case) and is keyed under the global's name,
    // with its other three lines ignored. Record three is an own sound whose path uses
    // "<objectname>".
    core.LoadSoundFile(Write("sounds.txt", {"doorclose", "globalsound_slam", "loop", "load",
                                            "globalsound_SLAM", "ignored", "x", "y", "own",
                                            "\\<objectname>.wav", "loop", "load_x keep", ""}));
    EXPECT_TRUE(program->diagnostics.contentErrors.empty())
        << program->diagnostics.contentErrors.front();
    EXPECT_EQ(Keys(CoreObjectPeer(core).SoundStates()),
              (std::vector<std::string>{"doorclose", "slam", "own"}));
    // Both forms share the global record; an alias keeps the global's name.
    EXPECT_EQ(*CoreObjectPeer(core).SoundStates().Find("doorclose"), slam);
    EXPECT_EQ(*CoreObjectPeer(core).SoundStates().Find("slam"), slam);
    EXPECT_EQ(core.QuerySoundState("slam"), slam);
    EXPECT_EQ(slam->ParentObject(), nullptr);
    const SoundState& own = **CoreObjectPeer(core).SoundStates().Find("own");
    // "\\<objectname>.wav" becomes "\\box.wma": the name is expanded and the extension comes out
    // as .wma.
    EXPECT_EQ(own.Sound(), program->settings.AppPath + "\\box.wma");
    EXPECT_TRUE(own.DoWeLoop());
    // The folder holds no box.wma, and the sound reports itself not available.
    EXPECT_FALSE(own.Available());
}

// Each faulty record is reported once, with its file and line, and skipped;
// the records around it still load.
TEST_F(ObjectReadersTest, FaultyRecordsAreReportedOnceAndSkipped) {
    // Each case names the kind of file, its lines, the line the single report must name, and the
    // keys that still load around the fault.
    enum Kind { kStates, kFrames, kAnimations, kSounds };
    struct Case {
        const char* what;
        Kind kind;
        std::vector<std::string> lines;
        int line;  // the line the report names
        std::vector<std::string> loaded;
    };
    const std::vector<std::string> okState = {"ok", "s", "a", "x", "-", "-"};
    const std::vector<std::string> okSound = {"ok", "\\ok.wma", "noloop", "nothing"};
    const std::vector<Case> cases = {
        {"state cut short", kStates, Join({okState, {"cut", "s", "a"}}), 10, {"ok"}},
        {"state name used twice",
         kStates,
         Join({okState, {"OK", "s", "a", "x", "-", "-"}, {"z", "-", "-", "-", "-", "-"}}),
         7,
         {"ok", "z"}},
        {"blank line where a state starts: reported there, the rest still lines up",
         kStates,
         Join({okState, {""}, {"two", "s", "a", "x", "-", "-"}}),
         7,
         {"ok", "two"}},
        {"blank animation line inside a state",
         kStates,
         Join({okState, {"bad", "s", "", "x", "-", "-"}, {"z", "s", "a", "x", "-", "-"}}),
         9,
         {"ok", "z"}},
        {"frame cut short",
         kFrames,
         Join({Frame("a", "0", "0"), {"b", "nothing", "0"}}),
         13,
         {"a"}},
        {"frame number not a number",
         kFrames,
         Join({Frame("a", "0", "0"),
               {"b", "nothing", "0", "0", "1", "two", "3", "4", "-"},
               Frame("c", "0", "0")}),
         15,
         {"a", "c"}},
        {"placement piece not a number",
         kFrames,
         Join({{"b", "nothing", "x\\300", "0", "1", "2", "3", "4", "-"}, Frame("c", "0", "0")}),
         3,
         {"c"}},
        {"placement without a second piece",
         kFrames,
         Join({{"b", "nothing", "0", "stable+", "1", "2", "3", "4", "-"}, Frame("c", "0", "0")}),
         4,
         {"c"}},
        {"placement beyond 16 bits",
         kFrames,
         Join({{"b", "nothing", "40000+1", "0", "1", "2", "3", "4", "-"}, Frame("c", "0", "0")}),
         3,
         {"c"}},
        {"frame name used twice",
         kFrames,
         Join({Frame("a", "0", "0"), Frame(" A", "0", "0"), Frame("c", "0", "0")}),
         10,
         {"a", "c"}},
        {"animation without statedone",
         kAnimations,
         {"one", "10", "loop", "nothing", "a", "statedone", "two", "10", "loop", "nothing", "a"},
         14,
         {"one"}},
        {"animation interval not a number",
         kAnimations,
         {"one", "soon", "loop", "nothing", "a", "statedone", "two", "10", "loop", "nothing", "a",
          "statedone"},
         4,
         {"two"}},
        {"animation cut short in its header",
         kAnimations,
         {"one", "10", "loop", "nothing", "a", "statedone", "two", "10"},
         11,
         {"one"}},
        {"animation name used twice",
         kAnimations,
         {"one", "10", "loop", "nothing", "a", "statedone", "ONE", "10", "loop", "nothing", "a",
          "statedone"},
         9,
         {"one"}},
        {"frame set line without words",
         kAnimations,
         {"one", "10", "loop", "nothing", "a", "   ", "a", "statedone"},
         8,
         {"one"}},
        {"frame set naming no frame",
         kAnimations,
         {"one", "10", "loop", "nothing", "a nosuch", "statedone"},
         7,
         {"one"}},
        {"sound cut short", kSounds, Join({okSound, {"cut", "\\x.wma"}}), 7, {"ok"}},
        {"sound name used twice",
         kSounds,
         Join({okSound, {"Ok", "\\y.wma", "noloop", "nothing"}}),
         5,
         {"ok"}},
        {"alias of no global sound",
         kSounds,
         Join({{"bang", "globalsound_nosuch", "x", "y"}, okSound}),
         2,
         {"ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own program state and object, so reports and loaded records cannot
        // carry over from an earlier case.
        ScopedProgramState fresh;
        fresh->settings.AppPath = folder.str();
        CoreGameObject object;
        object.SetObjectName("box");
        CoreObjectPeer(object).SetCurrentDirectory("\\");
        std::string file;
        std::vector<std::string> loaded;
        switch (c.kind) {
            case kStates:
                file = Write("states.txt", c.lines);
                object.LoadStateFile(file);
                loaded = Keys(CoreObjectPeer(object).ObjStates());
                break;
            case kFrames:
                // The frames case names the picture and frame file as plain "\\" paths.
                WritePicture();
                file = Write("frames.txt", c.lines);
                object.LoadAnimationFile(Write("anim.txt", {"\\pic.bmp", "\\frames.txt"}));
                loaded = Keys(object.Frames());
                break;
            case kAnimations:
                WritePicture();
                // The animation cases share a single frame "a" for their frame sets to name.
                Write("frames.txt", Frame("a", "0", "0"));
                file = Write("anim.txt", Join({{"\\pic.bmp", "\\frames.txt"}, c.lines}));
                object.LoadAnimationFile(file);
                loaded = Keys(CoreObjectPeer(object).AnimationStates());
                break;
            case kSounds:
                file = Write("sounds.txt", c.lines);
                object.LoadSoundFile(file);
                loaded = Keys(CoreObjectPeer(object).SoundStates());
                break;
        }
        // Missing sound files are the sound layer's own report, not the reader's.
        std::vector<std::string> errors;
        // Only reports that contain this case's file path are counted.
        for (const std::string& e : fresh->diagnostics.contentErrors) {
            if (e.find(file) != std::string::npos) errors.push_back(e);
        }
        // On a wrong count the message shows "no report" when there is none, otherwise the second
        // report.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no report" : errors[1]);
        EXPECT_NE(errors[0].find(", line " + std::to_string(c.line) + ":"), std::string::npos)
            << errors[0];
        EXPECT_EQ(loaded, c.loaded);
        // Unlike the horizontal 'stable+0', a faulty record never asks for shutdown.
        EXPECT_FALSE(fresh->shutdownRequested);
    }
}

// A missing file is shown in a box with its full path and is not added to the content errors.
TEST_F(ObjectReadersTest, MissingFilesKeepTheirOwnMessage) {
    core.LoadStateFile(program->settings.AppPath + "\\nosuch.txt");
    core.LoadAnimationFile(program->settings.AppPath + "\\nosuch2.txt");
    // Each missing file shows its own box, one for the state file and one for the animation file.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "File " + program->settings.AppPath + "\\nosuch.txt not found");
    EXPECT_TRUE(program->diagnostics.contentErrors.empty());
}

}  // namespace
}  // namespace pimbley
