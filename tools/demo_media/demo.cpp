// Writes the demo content tree: every text file, picture and synthesised sound,
// plus the list of lines that the shell script speaks with espeak-ng.
//
//   pimbley_demo_media <demo folder> <work folder>
//
// The demo: Doctor Poppy's clinic with two floors joined by an elevator, a
// tool room, and two patients (Pip the bear cub with a sore arm, Lulu the
// bunny with a fever) who get better one treatment step at a time.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "art.h"
#include "audio.h"
#include "cell_games.h"
#include "content.h"
#include "shell/illness_script_names.h"
#include "subgames.h"

namespace demo {
namespace {

// ------------------------------------------------------------ names

// Tools on the tool room shelves, and every cursor the player can hold.
const std::vector<std::string> kShelfTools = {"stethoscope", "thermometer", "bandage", "icepack",
                                              "medicine"};
// Every entry but "hand" gets a doctor branch and needs a matching "<tool>info" line in
// kDoctorLines. Each entry also becomes a bag object "<tool>tool", a cursor object "cursor<tool>"
// and a quit-dialog branch, so adding a name here reaches all of them.
const std::vector<std::string> kCursors = {"hand",    "medicalbook", "stethoscope", "thermometer",
                                           "bandage", "icepack",     "medicine"};

// Voices (espeak-ng): name, words per minute, pitch.
struct Voice {
    // Passed unchanged to ContentTree::Speech with each spoken text.
    const char* name;
    int speed, pitch;
};
// The doctor's voice speaks her states, the opening welcome and the tip voices. Each patient
// speaks with its own voice below.
constexpr Voice kDoctorVoice{"en-us+f3", 140, 58};
constexpr Voice kPipVoice{"en-us+m4", 150, 82};
constexpr Voice kLuluVoice{"en-us+f4", 145, 90};

// state names the object state and also the sound file "<state>.wma" beside it, so it must be
// unique within one object. text is what gets spoken.
struct Line {
    std::string state, text;
};

// The doctor's spoken states: the one-time help the game asks for, what each
// tool is for, and a hint for every step of every patient. The words are also
// written into the state file, beside the state's name.
const std::vector<Line> kDoctorLines = {
    {"hello", "Hi! I am Doctor Poppy. Let's help our friends feel better!"},
    {"helpmedicalbook",
     "Welcome to the clinic! At the bottom is your doctor's bag. The red book is your medical "
     "book. Click it, then click on a tool or on a patient, and I will help you."},
    {"helppatientroom",
     "Here is a patient who needs your help. Click on the patient with your hand to say hello. "
     "If you are not sure what to do, use the medical book."},
    {"helptoolroom", "This is the tool room. Click on a tool to put it in your bag."},
    {"helptoolitem",
     "You got a new tool! Click on it in your bag, then click on the patient where it hurts."},
    {"helpelevator", "This is the elevator. Press a number to go to that floor."},
    {"alreadyhaveone", "You already have one of those in your bag."},
    {"toomany", "Your bag is full! You cannot carry any more tools."},
    {"startover", "Oh no, that hurt! Let's start again from the beginning."},
    {"tryagain", "Oops! That was not quite right. Let's try again."},
    {"floordone",
     "Hooray! Everyone on this floor feels better. Click the gold star for a healthy tip!"},
    {"handinfo", "This is your hand. Use it to open doors, and to say hello."},
    {"medicalbookinfo",
     "This is your medical book. Click it on a patient, and I will tell you what to do next."},
    {"stethoscopeinfo",
     "This is a stethoscope. It lets you listen to a heart beating, or to a grumbly tummy."},
    {"thermometerinfo",
     "This is a thermometer. Put it on a patient's head to see if they have a fever."},
    {"bandageinfo", "This is a bandage. It covers a sore spot and helps it heal."},
    {"icepackinfo", "This is an ice pack. It is cold, and it makes a bump feel better."},
    {"medicineinfo",
     "This is medicine. It helps sick patients get well. Only take medicine from a doctor or a "
     "grown-up."},
    {"defaultpip",
     "Pip fell down and hurt his arm. First, listen to his chest with the "
     "stethoscope."},
    {"better1pip", "Pip's heart sounds strong! Now put the ice pack on his sore arm."},
    {"better2pip", "The swelling is going down. Now wrap Pip's arm with a bandage."},
    {"curedpip",
     "Pip feels all better. Great job, doctor! Click on Pip with your hand, and you can play a "
     "game together."},
    {"defaultlulu", "Lulu feels hot and tired. Check her head with the thermometer."},
    {"better1lulu",
     "Lulu has a fever, and her tummy hurts. Listen to her tummy with the stethoscope."},
    {"better2lulu", "Now give Lulu some medicine. Click the medicine on her head."},
    {"curedlulu",
     "Lulu feels all better. Great job, doctor! Click on Lulu with your hand, and you can play "
     "a game together."},
};

// One treatment step: the right tool on the right region moves the patient on.
struct Step {
    // region is matched as the prefix of a click action in normal mode, e.g. "chest" in
    // "chestmouseclickstethoscope". script is the base name of a global illness script; only names
    // listed in pimbley::kIllnessScriptBaseNames ever get a file written.
    std::string region, tool, script;
};

// Each patient is written into its own folder by PatientObject, and its three steps fill
// usedIllness_ for IllnessScripts.
struct Patient {
    std::string name;
    // 1 draws with art::Pip and gets the Bobbler and Breaker games; any other number draws with
    // art::Lulu and gets the Shooter and Bobbler games.
    int number;  // 1 Pip, 2 Lulu
    Voice voice;
    // Read by index 0 to 2, so exactly three steps are needed; the last one leads to "cured".
    std::vector<Step> steps;  // from "default", "better1", "better2"
    // Names may repeat: Lulu has two "arm" boxes, and a click in either one produces the same
    // "arm" action prefix.
    std::vector<RegionRec> regions;
    // Each state here must be one of the "<stage>talk" names, or "ow", which the states built in
    // PatientObject play as sounds.
    std::vector<Line> talk;  // <state>talk, and "ow"
    // After a round of a game: "curedwon" and "curedlost", spoken once the
    // card that ends the round has gone.
    std::vector<Line> afterGame;
};

// Regions are measured on the patients' 110 x 140 drawing grid.
std::vector<RegionRec> Scaled(std::vector<RegionRec> regions) {
    // Rounds each corner to the nearest pixel. For a scale of 2, Pip's arm box 78,78,104,122 would
    // become 156,156,208,244. The vector is taken by value, so the caller's list stays unscaled.
    for (RegionRec& r : regions) {
        // Pointers let one loop rewrite all four corners in place.
        for (int* v : {&r.x1, &r.y1, &r.x2, &r.y2}) {
            *v = static_cast<int>(std::lround(*v * art::kPatientScale));
        }
    }
    return regions;
}

// Built on first call and kept for the program's life; callers get a reference and must not hold
// copies that they expect to change.
const std::vector<Patient>& Patients() {
    static const std::vector<Patient> patients = {
        {"pip",
         1,
         kPipVoice,
         {{"chest", "stethoscope", "AirBobblerpatientillnessstate"},
          {"arm", "icepack", "SolidFactoryBlinkerpatientsecondtolastillnessstate"},
          {"arm", "bandage", "ArmsFactoryShooterpatientillnessstate"}},
         Scaled({{"head", 24, 10, 86, 78}, {"chest", 30, 78, 80, 134}, {"arm", 78, 78, 104, 122}}),
         {{"defaulttalk", "Ouch! My arm hurts. Can you help me?"},
          {"better1talk", "My heart goes thump, thump! But my arm is still sore."},
          {"better2talk", "Brr! The ice is cold. My arm feels a little better."},
          {"curedtalk", "Thank you, doctor! My arm feels great!"},
          {"ow", "Ow! Ow!"}},
         {{"curedwon", "Yay! We did it! That was fun, doctor!"},
          {"curedlost", "Oh, that was a tricky one! Never mind. Let's try again!"}}},
        {"lulu",
         2,
         kLuluVoice,
         {{"head", "thermometer", "WaterVaporBobblerpatientillnessstate"},
          {"tummy", "stethoscope",
           "PasteurizationFilterFactoryShooterpatientsecondtolastillnessstate"},
          {"head", "medicine", "BodyFactoryShooterpatientillnessstate"}},
         Scaled({{"head", 24, 0, 86, 84},
                 {"tummy", 30, 84, 80, 134},
                 {"arm", 17, 86, 36, 118},
                 {"arm", 74, 86, 93, 118}}),
         {{"defaulttalk", "I feel hot and sleepy."},
          {"better1talk", "My tummy is grumbly."},
          {"better2talk", "My tummy feels better, but my head is still hot."},
          {"curedtalk", "Hooray! I feel all better. Thank you, doctor!"},
          {"ow", "Owie!"}},
         {{"curedwon", "Hooray! We won! You are a super doctor!"},
          {"curedlost", "Oops, the germs got away this time. We can play again!"}}},
    };
    // Pip comes first, then Lulu; Writer::All writes them in this order.
    return patients;
}

// Index is the stage number passed to art::Pip and art::Lulu; indices 0 to 2 pair with a patient's
// three steps, and index 3 is the cured stage, which has no ouch frames.
const std::vector<std::string> kStages = {"default", "better1", "better2", "cured"};

// How long the card that ends a round of a game plays its tune, and so how
// long a patient's words after the game wait.
constexpr int kAfterCardMs = 2600;

// ------------------------------------------------------------ helpers

const std::string kInfo = "\\Info\\";
// Folder for per-object data.
const std::string kObjects = "\\Info\\Objects\\";
// Each screen gets its own folder under this one, named after the screen.
const std::string kScreens = "\\Info\\Screens\\";
// Files here are referred to in the content as <GlobalDirectory>.
const std::string kGlobal = "\\Info\\GlobalReferences\\";

std::string Cur(const std::string& file) {
    // Marks a path as relative to the folder of the file that names it, so one data file can be
    // copied between objects.
    return "<CurrentDirectory>\\" + file;
}

// A plain one-state-per-frame object: states default/highlight on frames
// `normal`/`lit` of its picture.
std::vector<StateRec> HoverStates(const std::string& script, const std::string& idle = "normal") {
    // Record order is name, sound, animation, script. Neither state plays a sound, and both run
    // the same script, so the script keeps getting hover actions while the object is lit.
    return {{"default", "nothing", idle, script}, {"highlight", "nothing", "lit", script}};
}

// Each name becomes a one-frame, non-looping animation of the frame with the same name, held for
// 1000.
std::vector<AnimState> Stills(const std::vector<std::string>& names) {
    std::vector<AnimState> out;
    // Nested braces make a single sequence that holds the one frame.
    for (const std::string& n : names) out.push_back({n, 1000, false, {{n}}});
    return out;
}

// The hover lines every clickable prop shares: light up while the pointer is on it.
Lines HoverBranches() {
    // Starts with "elseif", so it only works spliced after an "if" branch, as ClickScript does.
    return {"elseif action = mouseover*", "change highlight", "elseif action = notmouseover*",
            "change default"};
}

// For {"mtp cs_elevator"} the result is: begin, "if action = mouseclick*", "mtp cs_elevator", the
// four hover lines, endif, end. The click lines must not close the if themselves.
Lines ClickScript(const Lines& onClick) {
    Lines s{"begin", "if action = mouseclick*"};
    // The click branch comes first, so a click with any cursor runs the caller's lines before the
    // hover checks are tried.
    s.insert(s.end(), onClick.begin(), onClick.end());
    Lines hover = HoverBranches();
    s.insert(s.end(), hover.begin(), hover.end());
    // One endif closes the whole if/elseif chain.
    s.insert(s.end(), {"endif", "end"});
    return s;
}

// Writes every object, screen and list into one ContentTree. It gathers global sounds, scripts,
// objects, hot spots, screens and used illness steps in its fields along the way, and Lists then
// writes them out.
class Writer {
  public:
    // Holds a reference only; the tree must outlive the Writer.
    explicit Writer(ContentTree& tree) : t_(tree) {}

    // Every hand-built script goes through here so CheckScript sees it; this method writes the
    // lines once the check has run.
    void Script(const std::string& path, const Lines& lines) {
        // Any outcome of the check is left to CheckScript and the tree; this method goes on to
        // write regardless.
        CheckScript(t_, path, lines);
        t_.Text(path, lines);
    }

    // Order matters. The subgames come first because Doctor, Screens and Lists read subgames_.
    // Globals runs before Doors because DoorSheet fills doorFrames_. Each PatientObject runs
    // before IllnessScripts, which reads usedIllness_. Lists runs last, after every list has been
    // filled.
    void All() {
        // Its doctorLines, screens and globalObjects are read later by Doctor, Screens and Lists.
        subgames_ = WriteSubgames(t_);
        Globals();
        Doctor();
        IntroDoctor();
        RoleModel();
        LauncherFaces();
        for (const Patient& p : Patients()) PatientObject(p);
        Tools();
        Doors();
        Props();
        Voices();
        Screens();
        IllnessScripts();
        // Background music file in the Info folder, synthesised by MakeMusic.
        t_.Effect(kInfo + "doodle.wma", MakeMusic());
        Lists();
    }

  private:
    // -------------------------------------------------------- global references
    void Globals() {
        // Each entry pairs the sound's name with a maker function; the name becomes both the file
        // name and the "globalsound_<name>" that objects refer to.
        const std::vector<std::pair<std::string, Sound (*)()>> sounds = {
            {"click", MakeClick},     {"scroll", MakeScroll},  {"pickup", MakePickup},
            {"arrive", MakeArrive},   {"ding", MakeDing},      {"chime", MakeChime},
            {"fanfare", MakeFanfare}, {"twinkle", MakeTwinkle}};
        // Eight sounds; their count also sets the progress ticks in Lists.
        for (const auto& [name, make] : sounds) {
            t_.Effect(kGlobal + "sounds\\" + name + ".wma", make());
            // Recorded in this order for globalsoundstates.txt.
            globalSounds_.push_back({name, "<GlobalDirectory>\\sounds\\" + name + ".wav"});
        }
        // DoorSheet also fills doorFrames_ as a side effect, which Doors needs later.
        t_.Picture(kGlobal + "pictures\\door.bmp", DoorSheet());

        // Scripts many objects share. <objectname> and <rootobjectname> make
        // one script serve every tool and every door.
        Script(kGlobal + "scripts\\door.txt", ClickScript({"mtp cs_<objectname>"}));
        // Sends tool_<objectname>, e.g. tool_bandage from the shelf bandage. What happens to the
        // tool after that is decided by that message.
        Script(kGlobal + "scripts\\shelftool.txt", ClickScript({"mtp tool_<objectname>"}));
        // Adds the bag object "<objectname>tool" to the tools overlay, e.g. bandage becomes
        // bandagetool, the name Tools gives the bag objects.
        Script(kGlobal + "scripts\\toolwon.txt",
               {"begin", "runsound pickup", "mtp toscreen_tools_addglobalobj_<objectname>tool",
                "end"});
        // With the medical book as cursor, a click on a bag tool asks the doctor for that tool's
        // info state and then selects the tool. Any other cursor only selects it. "select" is the
        // sound name given in the bag's sounds.txt.
        Script(kGlobal + "scripts\\bartool.txt",
               {"begin", "if action = mouseclickmedicalbook", "runsound select",
                "mtp toobj_doctor_runstate_<rootobjectname>info", "mtp cursor_<rootobjectname>",
                "elseif action = mouseclick*", "runsound select", "mtp cursor_<rootobjectname>",
                "elseif action = mouseover*", "change highlight", "elseif action = notmouseover*",
                "change default", "endif", "end"});
        // The medical book's own bag object always shows the book's info and selects the book,
        // whatever the current cursor.
        Script(kGlobal + "scripts\\booktool.txt",
               ClickScript({"runsound select", "mtp toobj_doctor_runstate_medicalbookinfo",
                            "mtp cursor_medicalbook"}));
        // These names must match the files written just above; objects refer to them as
        // "globalscript_<name>".
        for (const char* s : {"door", "shelftool", "toolwon", "bartool", "booktool"}) {
            globalScripts_.push_back({s, "<GlobalDirectory>\\scripts\\" + std::string(s) + ".txt"});
        }
    }

    // Frame "normal" shows the closed door and "lit" the open one, so a door opens under the
    // pointer through the hover states.
    Image DoorSheet() {
        Sheet s;
        s.Add("closed", art::Door(false));
        s.Add("open", art::Door(true));
        s.Pack();
        // Kept for Doors, which writes these frames next to the global picture.
        doorFrames_ = {s.Frame("normal", "closed"), s.Frame("lit", "open")};
        return s.image();
    }

    // -------------------------------------------------------- the doctor
    Sheet DoctorSheet() {
        using art::Arm;
        using art::DoctorPose;
        using art::Mouth;
        // Doctor, IntroDoctor and RoleModel each build this sheet and take frames from it, but
        // only Doctor writes the picture. The other two point at doctor.bmp, which only works
        // while all three build the same adds in the same order.
        Sheet s;
        // Default pose; the other calls set mouth, a flag, arm and walk step. The walk poses use
        // steps 1 to 4.
        s.Add("stand", art::Doctor({}));
        s.Add("blink", art::Doctor({Mouth::kSmile, true, Arm::kDown, 0}));
        s.Add("talk1", art::Doctor({Mouth::kOpen, false, Arm::kDown, 0}));
        s.Add("talk2", art::Doctor({Mouth::kOh, false, Arm::kDown, 0}));
        s.Add("wave1", art::Doctor({Mouth::kSmile, false, Arm::kWave1, 0}));
        s.Add("wave2", art::Doctor({Mouth::kOpen, false, Arm::kWave2, 0}));
        for (int i = 1; i <= 4; ++i) {
            s.Add("walk" + std::to_string(i), art::Doctor({Mouth::kSmile, false, Arm::kDown, i}));
        }
        s.Pack();
        return s;
    }

    // Writes the doctor's picture, frames, animations, one state and sound per spoken line, and
    // the click script. It then writes doctorobj.txt, which is registered as a global object.
    void Doctor() {
        const std::string dir = kObjects + "doctor\\";
        Sheet sheet = DoctorSheet();
        t_.Picture(dir + "doctor.bmp", sheet.image());
        std::vector<FrameRec> frames;
        // The walk frames stay in the picture but are left out here; only the intro doctor uses
        // them.
        for (const char* f : {"stand", "blink", "talk1", "talk2", "wave1", "wave2"}) {
            frames.push_back(sheet.Frame(f, f));
        }
        t_.Text(dir + "frames.txt", FrameFile(frames));
        // Nine stand frames then a blink at 220 each: one blink every 2200.
        std::vector<std::string> idle(9, "stand");
        idle.push_back("blink");
        t_.Text(
            dir + "anim.txt",
            AnimFile(Cur("doctor.bmp"), Cur("frames.txt"),
                     {{"idle", 220, true, {idle}},
                      {"talk", 150, true, {{"talk1", "talk2", "talk1", "stand", "talk2", "stand"}}},
                      {"wave", 220, true, {{"wave1", "wave2"}}}}));
        std::vector<StateRec> states{{"default", "nothing", "idle", "doctor"}};
        std::vector<SoundRec> sounds;
        // A copy, so the subgame's lines can be appended without touching kDoctorLines.
        std::vector<Line> lines = kDoctorLines;
        for (const auto& [state, text] : subgames_.doctorLines) lines.push_back({state, text});
        for (const Line& l : lines) {
            // Only the greeting and the floor-done cheer wave; every other line uses the talk
            // animation.
            const bool cheer = l.state == "hello" || l.state == "floordone";
            // Each state plays the sound with its own name and keeps its words in the state file;
            // the state runs no script.
            states.push_back({l.state, l.state, cheer ? "wave" : "talk", "nothing", l.text});
            sounds.push_back({l.state, Cur("sounds\\" + l.state + ".wav")});
            Say(dir + "sounds\\" + l.state + ".wma", kDoctorVoice, l.text);
        }
        t_.Text(dir + "states.txt", StateFile(states));
        t_.Text(dir + "sounds.txt", SoundFile(sounds));
        // A click on the doctor: the hand says hello, a tool gets explained.
        Lines script{"begin", "if action = mouseclickhand", "runstate hello"};
        for (const std::string& tool : kCursors) {
            if (tool == "hand") continue;
            script.push_back("elseif action = mouseclick" + tool);
            script.push_back("runstate " + tool + "info");
        }
        // Closes the chain built from kCursors.
        script.insert(script.end(), {"endif", "end"});
        Script(dir + "doctor.txt", script);
        t_.Text(dir + "scripts.txt", ScriptList({{"doctor", Cur("doctor.txt")}}));
        t_.Text(dir + "data.txt", DataFile(Cur("states.txt"), Cur("anim.txt"), Cur("sounds.txt"),
                                           Cur("scripts.txt")));
        // Halls, rooms and space load the doctor from this file as a child of
        // their own. A global object has one place for every screen that
        // shows it: the saved state of a screen, taken while another screen
        // has moved her, would keep that other place. Only the labs show the
        // global doctor (the puzzle asks the global one about its pieces),
        // and all three put her in the same place.
        t_.Text(dir + "doctorobj.txt",
                ObjectFile("doctor", "doctor", Cur("data.txt"), "nothing", ""));
        // The object file's path is queued for globalgameobjects.txt.
        globalObjects_.push_back(dir + "doctorobj.txt");
    }

    // The doctor walking in on the intro screen: a first frame at x 0, then
    // frames that move the figure 8 pixels right on every tick, then a wave.
    void IntroDoctor() {
        // Has frames and animation but no picture of its own: it reads doctor.bmp from the
        // doctor's folder.
        const std::string dir = kObjects + "introdoctor\\";
        Sheet sheet = DoctorSheet();
        std::vector<FrameRec> frames;
        FrameRec start = sheet.Frame("start", "walk2");
        // Absolute x, so replaying the walk always restarts from the left edge.
        start.hplace = std::to_string(0);  // absolute: the walk always starts at x 0
        frames.push_back(start);
        for (int i = 1; i <= 4; ++i) {
            FrameRec f = sheet.Frame("step" + std::to_string(i), "walk" + std::to_string(i));
            // Each step frame is placed 8 further right than the one before it.
            f.hplace = "stable+8";
            frames.push_back(f);
        }
        for (const char* f : {"stand", "wave1", "wave2"}) frames.push_back(sheet.Frame(f, f));
        t_.Text(dir + "frames.txt", FrameFile(frames));
        std::vector<std::string> walk{"start"};
        // Sixty steps cycle step1 to step4 fifteen times: 60 × 8 = 480 pixels from x 0, at 90 per
        // frame.
        for (int i = 0; i < 60; ++i) walk.push_back("step" + std::to_string(i % 4 + 1));
        walk.push_back("stand");
        // Four wave pairs, then the last stand frame; the animation does not loop, so the figure
        // stays standing there.
        for (int i = 0; i < 4; ++i) walk.insert(walk.end(), {"wave1", "wave2"});
        walk.push_back("stand");
        t_.Text(dir + "anim.txt", AnimFile("<PreviousDirectory>\\doctor\\doctor.bmp",
                                           Cur("frames.txt"), {{"walkin", 90, false, {walk}}}));
        // No sound and no script: the intro doctor only plays its walk.
        t_.Text(dir + "states.txt", StateFile({{"default", "nothing", "walkin", "nothing"}}));
        t_.Text(dir + "data.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", "nothing"));
        t_.Text(dir + "introdoctor.txt",
                ObjectFile("button", "introdoctor", Cur("data.txt"), "nothing", ""));
    }

    // The picture buttons of the launcher and its dialogs.
    void LauncherFaces() {
        // Each face gets a normal picture and a "_hover" picture: 8 faces, 16 files.
        const std::string dir = kInfo + "launcher\\";
        for (const char* face :
             {"play", "productpage", "website", "options", "minimize", "beep", "close", "ok"}) {
            t_.Picture(dir + face + ".bmp", art::LauncherFace(face, false));
            t_.Picture(dir + face + "_hover.bmp", art::LauncherFace(face, true));
        }
    }

    // The figure beside the launcher.
    void RoleModel() {
        // The launcher's figure reuses the doctor's picture from Objects, reached from the Info
        // folder through <PreviousDirectory>.
        const std::string dir = kInfo + "rolemodel\\";
        Sheet sheet = DoctorSheet();
        t_.Text(dir + "frames.txt",
                FrameFile({sheet.Frame("stand", "stand"), sheet.Frame("blink", "blink"),
                           sheet.Frame("wave1", "wave1"), sheet.Frame("wave2", "wave2")}));
        // A looping 10-frame greeting at 250 per frame: it waves twice, rests, blinks once, then
        // repeats.
        t_.Text(dir + "anim.txt",
                AnimFile("<PreviousDirectory>\\Objects\\doctor\\doctor.bmp", Cur("frames.txt"),
                         {{"greet",
                           250,
                           true,
                           {{"wave1", "wave2", "wave1", "wave2", "stand", "stand", "blink", "stand",
                             "stand", "stand"}}}}));
        t_.Text(dir + "states.txt", StateFile({{"default", "nothing", "greet", "nothing"}}));
        t_.Text(dir + "data.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", "nothing"));
        // Written as a "patient" object named rolemodel.
        t_.Text(dir + "patientobj.txt",
                ObjectFile("patient", "rolemodel", Cur("data.txt"), "nothing", ""));
    }

    // -------------------------------------------------------- patients
    static Lines IllnessScript(const Step& step, bool last, bool easy) {
        // Easy: the right tool works anywhere on the patient. Normal: only on
        // the right region; anywhere else it hurts.
        Lines s{"begin", "if action = not*"};
        // For Pip's first step this gives "chestmouseclickstethoscope" in normal mode and
        // "*mouseclickstethoscope" in easy mode.
        s.push_back("elseif action = " + (easy ? "*" : step.region) + "mouseclick" + step.tool);
        if (last) {
            // "runstate <currentstate>yay" follows the change, and the yay states PatientObject
            // writes exist only for better1, better2 and cured, the states a change here reaches.
            s.insert(s.end(), {"change cured", "runstate <currentstate>yay", "mtp playfloordone"});
        } else {
            // <incrementstate> moves default to better1 and better1 to better2. The final step
            // sets cured by name instead.
            s.insert(s.end(), {"change <incrementstate>", "runstate <currentstate>yay"});
        }
        // Hand and medical book branches come after the treatment branch, and neither is in
        // kShelfTools, so they never reach the ow branches.
        s.insert(s.end(), {"elseif action = *mouseclickhand", "runstate <currentstate>talk",
                           "elseif action = *mouseclickmedicalbook",
                           "mtp toobj_doctor_runstate_<currentstate><objectname>"});
        // In normal mode the right tool on the wrong region passes the treatment branch and lands
        // here. Example: the stethoscope on Pip's arm matches "*mouseclickstethoscope" and runs
        // default-owww. In easy mode the right tool is skipped here because the wildcard treatment
        // branch already takes it.
        for (const std::string& tool : kShelfTools) {
            if (easy && tool == step.tool) continue;
            s.push_back("elseif action = *mouseclick" + tool);
            // The "-owww" states exist for stages default to better2, the only ones that run
            // illness scripts.
            s.push_back("runstate <currentstate>-owww");
        }
        s.insert(s.end(), {"endif", "end"});
        return s;
    }

    // A patient who is well, or one whose illness script this demo does not
    // use: the hand says hello, the medical book asks the doctor for a hint.
    static Lines CalmScript() {
        // Same hand and medical book branches as IllnessScript, with no treatment branch and no ow
        // branches, so no tool changes the patient.
        return {"begin",
                "if action = not*",
                "elseif action = *mouseclickhand",
                "runstate <currentstate>talk",
                "elseif action = *mouseclickmedicalbook",
                "mtp toobj_doctor_runstate_<currentstate><objectname>",
                "endif",
                "end"};
    }

    // A cured patient plays: the hand on the head starts one game, on an arm
    // another (Pip: the Bobbler and the Breaker; Lulu: the Shooter and the
    // Bobbler); anywhere else the patient talks. Back from a game, the card
    // shows how the round ended, then the patient cheers after a win or has a
    // kind word after a loss. The floor stays done: the doctor's "floor done"
    // line, kept from the game screen (it would speak over the game), plays
    // when the child next changes screen.
    static Lines CuredScript(const std::string& headGame, const std::string& armGame) {
        // The head and arm branches must come before "*mouseclickhand", or the wildcard would
        // catch them and the patient would only talk.
        return {"begin",
                "if action = not*",
                "elseif action = headmouseclickhand",
                "mtp subgame_" + headGame,
                "elseif action = armmouseclickhand",
                "mtp subgame_" + armGame,
                "elseif action = *mouseclickhand",
                "runstate <currentstate>talk",
                "elseif action = gamewon",
                "mtp toobj_result_runstate_won",
                "runstate curedwon",
                "mtp playfloordone",
                "elseif action = gamelost",
                "mtp toobj_result_runstate_lost",
                "runstate curedlost",
                "mtp playfloordone",
                "elseif action = *mouseclickmedicalbook",
                "mtp toobj_doctor_runstate_<currentstate><objectname>",
                "endif",
                "end"};
    }

    // Draws the patient at every stage, writes frames, regions, animations, states, sounds and
    // scripts, and records its steps in usedIllness_ for IllnessScripts.
    void PatientObject(const Patient& p) {
        const std::string dir = kObjects + p.name + "\\";
        // Picks the drawing function once by patient number, so the loops below stay the same for
        // both patients.
        auto draw = [&p](int stage, art::Face face) {
            return p.number == 1 ? art::Pip(stage, face) : art::Lulu(stage, face);
        };
        Sheet sheet;
        // 4 stages × 3 faces, plus 2 ouch faces for the first 3 stages, plus the hop: 19 pictures
        // in one sheet.
        for (int st = 0; st < 4; ++st) {
            const std::string& s = kStages[st];
            sheet.Add(s + "face", draw(st, art::Face::kBase));
            sheet.Add(s + "blink", draw(st, art::Face::kBlink));
            sheet.Add(s + "mouth", draw(st, art::Face::kTalk));
            if (st < 3) {
                sheet.Add(s + "ouch1", draw(st, art::Face::kOuch1));
                sheet.Add(s + "ouch2", draw(st, art::Face::kOuch2));
            }
        }
        sheet.Add("curedhop", draw(3, art::Face::kHop));
        sheet.Pack(1440);
        t_.Picture(dir + p.name + ".bmp", sheet.image());

        std::vector<FrameRec> frames;
        std::vector<AnimState> anims;
        std::vector<StateRec> states;
        // The frame list repeats the picture list, so each frame name matches the picture name it
        // shows.
        for (int st = 0; st < 4; ++st) {
            const std::string& s = kStages[st];
            for (const char* part : {"face", "blink", "mouth", "ouch1", "ouch2"}) {
                // The cured stage has no ouch pictures, so it gets no ouch frames.
                if (st == 3 && std::string(part).starts_with("ouch")) continue;
                // Each frame carries regions.txt, so head, chest and arm hits work on every frame.
                frames.push_back(sheet.Frame(s + part, s + part, Cur("regions.txt")));
            }
            // Seven face frames, then a blink at 200 each: one blink every 1600.
            std::vector<std::string> idle(7, s + "face");
            idle.push_back(s + "blink");
            anims.push_back({s + "idle", 200, true, {idle}});
            anims.push_back(
                {s + "talking",
                 170,
                 true,
                 {{s + "mouth", s + "face", s + "mouth", s + "face", s + "mouth", s + "blink"}}});
            // The stage's base state runs the script named "<patient><stage>", e.g. "pipdefault",
            // which the ScriptRec list below binds to a file.
            states.push_back({s, "nothing", s + "idle", p.name + s});
            // Plays the sound "<stage>talk" from p.talk; the state runs no script.
            states.push_back({s + "talk", s + "talk", s + "talking", "nothing"});
            if (st < 3) {
                anims.push_back({s + "ouch", 110, true, {{s + "ouch1", s + "ouch2"}}});
                // Every ouch state plays the patient's single "ow" sound.
                states.push_back({s + "-owww", "ow", s + "ouch", "nothing"});
            }
            // Celebrations loop, so they last exactly as long as their sound:
            // leaving a state stops its sound, and a shorter animation would
            // cut the chime off.
            if (st == 1 || st == 2) {
                // The "better" sound maps to the global chime below.
                anims.push_back({s + "yay", 160, true, {{s + "mouth", s + "face"}}});
                states.push_back({s + "yay", "better", s + "yay", "nothing"});
            }
        }
        frames.push_back(sheet.Frame("curedhop", "curedhop", Cur("regions.txt")));
        // Cured celebration: the hop and cured face alternate to the fanfare.
        anims.push_back({"curedyay", 170, true, {{"curedhop", "curedface"}}});
        states.push_back({"curedyay", "cured", "curedyay", "nothing"});
        // afterGame is read by index: entry 0 must be the won text and entry 1 the lost text.
        // curedwon reuses the hop animation, and curedlost uses the talking face.
        states.push_back({"curedwon", "curedwon", "curedyay", "nothing", p.afterGame[0].text});
        states.push_back(
            {"curedlost", "curedlost", "curedtalking", "nothing", p.afterGame[1].text});

        t_.Text(dir + "frames.txt", FrameFile(frames));
        t_.Text(dir + "regions.txt", RegionFile(p.regions));
        t_.Text(dir + "anim.txt", AnimFile(Cur(p.name + ".bmp"), Cur("frames.txt"), anims));
        t_.Text(dir + "states.txt", StateFile(states));

        // "better" and "cured" point at global sounds rather than files in this folder.
        std::vector<SoundRec> sounds{{"better", "globalsound_chime"},
                                     {"cured", "globalsound_fanfare"}};
        for (const Line& l : p.talk) {
            sounds.push_back({l.state, Cur("sounds\\" + l.state + ".wav")});
            Say(dir + "sounds\\" + l.state + ".wma", p.voice, l.text);
        }
        // The words after a game wait until the card's tune is over.
        for (const Line& l : p.afterGame) {
            sounds.push_back({l.state, Cur("sounds\\" + l.state + ".wav")});
            // Same voice as the other lines, plus a delay of kAfterCardMs before the words.
            t_.Speech(dir + "sounds\\" + l.state + ".wma", p.voice.name, p.voice.speed,
                      p.voice.pitch, l.text, kAfterCardMs);
        }
        t_.Text(dir + "sounds.txt", SoundFile(sounds));

        std::vector<ScriptRec> scripts;
        // Only stages 0 to 2 bind to shared global illness scripts; cured gets the patient's own
        // cured.txt.
        for (int st = 0; st < 3; ++st) {
            const Step& step = p.steps[st];
            scripts.push_back(
                {p.name + kStages[st], "<GlobalDirectory>\\scripts\\" + step.script + ".txt"});
            // Keyed by script name, so a second patient using the same script would replace the
            // first patient's entry. The flag is true only for the third step.
            usedIllness_[step.script] = {step, st == 2};
        }
        // The game names follow the "subgame_" message used in CuredScript.
        Script(dir + "cured.txt", p.number == 1 ? CuredScript("bobblergame", "breakergame")
                                                : CuredScript("shootergame", "bobblergame"));
        scripts.push_back({p.name + "cured", Cur("cured.txt")});
        t_.Text(dir + "scripts.txt", ScriptList(scripts));
        t_.Text(dir + "data.txt", DataFile(Cur("states.txt"), Cur("anim.txt"), Cur("sounds.txt"),
                                           Cur("scripts.txt")));
        t_.Text(dir + p.name + "obj.txt",
                ObjectFile("patient", p.name, Cur("data.txt"), "nothing", ""));
    }

    void IllnessScripts() {
        const std::string dir = kGlobal + "scripts\\";
        // Every listed base name gets files, even those no patient uses. A Step whose script is
        // not in this list gets nothing written.
        for (std::string_view name : pimbley::kIllnessScriptBaseNames) {
            const std::string base(name);
            // Unused scripts keep the calm script in both variants.
            Lines easy = CalmScript(), normal = CalmScript();
            auto used = usedIllness_.find(base);
            if (used != usedIllness_.end()) {
                easy = IllnessScript(used->second.first, used->second.second, true);
                normal = IllnessScript(used->second.first, used->second.second, false);
            }
            // Both difficulty variants are kept beside the active file.
            Script(dir + base + "safemode.txt", easy);
            Script(dir + base + "normalmode.txt", normal);
            // The file in use starts as the normal variant; each game start
            // copies the variant for the chosen difficulty over it.
            Script(dir + base + ".txt", normal);
        }
    }

    // -------------------------------------------------------- tools and cursors
    void Tools() {
        const std::string dir = kObjects + "tools\\";
        // Every tool picture has the same layout, so one frame file serves all.
        Sheet::Cell icon{}, lit{}, cursor{};
        for (const std::string& tool : kCursors) {
            Sheet s;
            s.Add("icon", art::ToolIcon(tool, false));
            s.Add("lit", art::ToolIcon(tool, true));
            s.Add("cursor", art::ToolCursor(tool));
            s.Pack();
            icon = s.cell("icon");
            lit = s.cell("lit");
            cursor = s.cell("cursor");
            t_.Picture(dir + "pictures\\" + tool + ".bmp", s.image());
        }
        // The person portrait is a separate picture with a fixed 80 × 86 frame, set under the
        // cursors below.
        t_.Picture(dir + "pictures\\person.bmp", art::PersonPortrait());
        // Only the name and the source rectangle are set; the other FrameRec fields stay at their
        // defaults.
        auto frame = [](const std::string& name, const Sheet::Cell& c) {
            FrameRec f;
            f.name = name;
            f.tx = c.x;
            f.ty = c.y;
            f.w = c.w;
            f.h = c.h;
            return f;
        };
        // <rootobjectname> lets every tool object share this path and still load its own picture.
        const std::string picture = "<PreviousDirectory>\\pictures\\<rootobjectname>.bmp";

        // Tools in the bag (the tool bar): named <tool>tool, all global.
        {
            const std::string bar = dir + "bar\\";
            t_.Text(bar + "frames.txt", FrameFile({frame("normal", icon), frame("lit", lit)}));
            t_.Text(bar + "anim.txt",
                    AnimFile(picture, Cur("frames.txt"), Stills({"normal", "lit"})));
            t_.Text(bar + "states.txt", StateFile(HoverStates("bartool")));
            t_.Text(bar + "bookstates.txt", StateFile(HoverStates("booktool")));
            t_.Text(bar + "sounds.txt", SoundFile({{"select", "globalsound_click"}}));
            t_.Text(bar + "scripts.txt", ScriptList({{"globalscript_bartool", "nothing"}}));
            t_.Text(bar + "bookscripts.txt", ScriptList({{"globalscript_booktool", "nothing"}}));
            t_.Text(bar + "data.txt", DataFile(Cur("states.txt"), Cur("anim.txt"),
                                               Cur("sounds.txt"), Cur("scripts.txt")));
            t_.Text(bar + "bookdata.txt", DataFile(Cur("bookstates.txt"), Cur("anim.txt"),
                                                   Cur("sounds.txt"), Cur("bookscripts.txt")));
            for (const std::string& tool : kCursors) {
                // The medical book's bag object uses the booktool script; every other bag tool
                // uses bartool.
                const std::string data = tool == "medicalbook" ? "bookdata.txt" : "data.txt";
                // Object name "<tool>tool" is what the toolwon script adds to the tools screen.
                t_.Text(bar + tool + "tool.txt",
                        ObjectFile("tool", tool + "tool", Cur(data), "nothing", ""));
                globalObjects_.push_back(bar + tool + "tool.txt");
            }
        }
        // Cursors: "handcursor" at the start, "cursor" + tool after every change.
        {
            const std::string cur = dir + "cursors\\";
            t_.Text(cur + "frames.txt", FrameFile({frame("pointer", cursor)}));
            t_.Text(cur + "anim.txt", AnimFile(picture, Cur("frames.txt"), Stills({"pointer"})));
            t_.Text(cur + "states.txt", StateFile({{"default", "nothing", "pointer", "nothing"}}));
            t_.Text(cur + "data.txt",
                    DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", "nothing"));
            // handcursor is written besides cursorhand, which the loop below adds with the other
            // cursors.
            t_.Text(cur + "handcursor.txt",
                    ObjectFile("button", "handcursor", Cur("data.txt"), "nothing", ""));
            globalObjects_.push_back(cur + "handcursor.txt");
            // All cursor objects share one data file; each draws its picture through the root-name
            // path above.
            for (const std::string& tool : kCursors) {
                t_.Text(cur + "cursor" + tool + ".txt",
                        ObjectFile("button", "cursor" + tool, Cur("data.txt"), "nothing", ""));
                globalObjects_.push_back(cur + "cursor" + tool + ".txt");
            }
            t_.Text(cur + "personframes.txt",
                    FrameFile({{"photo", "nothing", "stable", "stable", 0, 0, 80, 86}}));
            t_.Text(cur + "personanim.txt",
                    AnimFile(picture, Cur("personframes.txt"), Stills({"photo"})));
            t_.Text(cur + "personstates.txt",
                    StateFile({{"default", "nothing", "photo", "nothing"}}));
            t_.Text(cur + "persondata.txt",
                    DataFile(Cur("personstates.txt"), Cur("personanim.txt"), "nothing", "nothing"));
            t_.Text(cur + "personcursor.txt",
                    ObjectFile("button", "personcursor", Cur("persondata.txt"), "nothing", ""));
            globalObjects_.push_back(cur + "personcursor.txt");
        }
        // Tools on the tool room shelves: named after the tool itself.
        {
            const std::string shelf = dir + "shelf\\";
            // The same icon and lit cells as the bag, but with shelf scripts and the pickup sound.
            t_.Text(shelf + "frames.txt", FrameFile({frame("normal", icon), frame("lit", lit)}));
            t_.Text(shelf + "anim.txt",
                    AnimFile(picture, Cur("frames.txt"), Stills({"normal", "lit"})));
            t_.Text(shelf + "states.txt", StateFile(HoverStates("shelftool")));
            t_.Text(shelf + "sounds.txt", SoundFile({{"pickup", "globalsound_pickup"}}));
            // The shelf object lists two shared scripts: shelftool handles the click and hover,
            // toolwon adds the tool to the bag.
            t_.Text(shelf + "scripts.txt", ScriptList({{"globalscript_shelftool", "nothing"},
                                                       {"globalscript_toolwon", "nothing"}}));
            t_.Text(shelf + "data.txt", DataFile(Cur("states.txt"), Cur("anim.txt"),
                                                 Cur("sounds.txt"), Cur("scripts.txt")));
            // Shelf objects are named after the tool alone, so toolwon's "<objectname>tool"
            // matches a bag object. Only the five shelf tools get one.
            for (const std::string& tool : kShelfTools) {
                t_.Text(shelf + tool + ".txt",
                        ObjectFile("tool", tool, Cur("data.txt"), "nothing", ""));
            }
        }
    }

    // -------------------------------------------------------- doors and props
    void Doors() {
        // A door is named after the screen it opens, so one script serves all.
        const std::string dir = kObjects + "doors\\";
        // These frames are the ones DoorSheet made when Globals ran.
        t_.Text(dir + "frames.txt", FrameFile(doorFrames_));
        t_.Text(dir + "anim.txt",
                AnimFile("globalpicture_door", Cur("frames.txt"), Stills({"normal", "lit"})));
        t_.Text(dir + "states.txt", StateFile(HoverStates("door")));
        t_.Text(dir + "scripts.txt", ScriptList({{"globalscript_door", "nothing"}}));
        t_.Text(dir + "data.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", Cur("scripts.txt")));
        // Each object name is a screen name, which the door script sends as cs_<name>.
        for (const char* target : {"floor1door1room", "floor1emptyroom", "floor2door1room",
                                   "floor1hall1", "floor2hall1", "puzzlescreen1"}) {
            t_.Text(dir + target + ".txt",
                    ObjectFile("button", target, Cur("data.txt"), "nothing", ""));
        }

        // The elevator door is a global hot-spot object shown in both halls.
        const std::string el = kObjects + "elevatordoor\\";
        // Writes the picture, frames and animation; PropData then adds states, scripts and data
        // for the "elevatordoor" script.
        TwoFrameProp(el, "elevatordoor", art::ElevatorDoor(false), art::ElevatorDoor(true));
        Script(el + "elevatordoor.txt", ClickScript({"mtp cs_elevator"}));
        PropData(el, "elevatordoor", "nothing");
        t_.Text(el + "elevatordoorobj.txt",
                ObjectFile("button", "elevatordoor", Cur("data.txt"), "nothing", ""));
        // Listed as a hot spot; the hall screens place it as "GlobalObject_elevatordoor".
        hotspotObjects_.push_back(el + "elevatordoorobj.txt");

        // Elevator buttons are named after the hall they lead to and share the door script.
        const std::string fb = kObjects + "floorbuttons\\";
        // Each button is named after the hall it opens, so the shared door script sends
        // cs_floor1hall1 or cs_floor2hall1.
        for (int floor : {1, 2}) {
            Sheet s;
            s.Add("normal", art::FloorButton(floor, false));
            s.Add("lit", art::FloorButton(floor, true));
            s.Pack();
            const std::string name = "floor" + std::to_string(floor) + "hall1";
            t_.Picture(fb + name + ".bmp", s.image());
            // Only the first sheet's frames are written, and both buttons use them, so both sheets
            // must pack the same way.
            if (floor == 1) {
                t_.Text(fb + "frames.txt",
                        FrameFile({s.Frame("normal", "normal"), s.Frame("lit", "lit")}));
            }
            // Refers to data.txt, which is written after the loop.
            t_.Text(fb + name + ".txt", ObjectFile("button", name, Cur("data.txt"), "nothing", ""));
        }
        t_.Text(fb + "anim.txt",
                AnimFile(Cur("<ObjectName>.bmp"), Cur("frames.txt"), Stills({"normal", "lit"})));
        t_.Text(fb + "states.txt", StateFile(HoverStates("door")));
        t_.Text(fb + "scripts.txt", ScriptList({{"globalscript_door", "nothing"}}));
        t_.Text(fb + "data.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", Cur("scripts.txt")));
    }

    // Writes <name>.bmp with frames "normal" and "lit", their frame file and a
    // still animation for each.
    void TwoFrameProp(const std::string& dir, const std::string& name, const Image& normal,
                      const Image& lit) {
        // Overwrites frames.txt and anim.txt in dir, so each folder can hold one such prop.
        Sheet s;
        s.Add("normal", normal);
        s.Add("lit", lit);
        s.Pack();
        t_.Picture(dir + name + ".bmp", s.image());
        t_.Text(dir + "frames.txt",
                FrameFile({s.Frame("normal", "normal"), s.Frame("lit", "lit")}));
        t_.Text(dir + "anim.txt",
                AnimFile(Cur(name + ".bmp"), Cur("frames.txt"), Stills({"normal", "lit"})));
    }

    // states.txt, scripts.txt and data.txt of a hover prop with its own script.
    void PropData(const std::string& dir, const std::string& script, const std::string& sounds,
                  const std::string& idle = "normal") {
        // The script name also names its file, "<script>.txt", which the caller writes with
        // Script.
        t_.Text(dir + "states.txt", StateFile(HoverStates(script, idle)));
        t_.Text(dir + "scripts.txt", ScriptList({{script, Cur(script + ".txt")}}));
        t_.Text(dir + "data.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), sounds, Cur("scripts.txt")));
    }

    void Props() {
        // Start button: pulses until the pointer is on it.
        {
            const std::string dir = kObjects + "startbutton\\";
            Sheet s;
            s.Add("normal", art::StartButton(0));
            s.Add("big", art::StartButton(1));
            s.Add("lit", art::StartButton(2));
            s.Pack();
            t_.Picture(dir + "startbutton.bmp", s.image());
            t_.Text(dir + "frames.txt", FrameFile({s.Frame("normal", "normal"),
                                                   s.Frame("big", "big"), s.Frame("lit", "lit")}));
            t_.Text(dir + "anim.txt", AnimFile(Cur("startbutton.bmp"), Cur("frames.txt"),
                                               {{"pulse", 450, true, {{"normal", "big"}}},
                                                {"lit", 1000, false, {{"lit"}}}}));
            // A click opens the first floor's hall.
            Script(dir + "startbutton.txt", ClickScript({"mtp cs_floor1hall1"}));
            PropData(dir, "startbutton", "nothing", "pulse");
            t_.Text(dir + "startbuttonobj.txt",
                    ObjectFile("button", "startbutton", Cur("data.txt"), "nothing", ""));
        }
        // The gold star in each hall opens a healthy-tip screen.
        {
            const std::string dir = kObjects + "valuestar\\";
            Sheet s;
            s.Add("normal", art::Star(0));
            s.Add("sparkle", art::Star(1));
            s.Add("lit", art::Star(2));
            s.Pack();
            t_.Picture(dir + "valuestar.bmp", s.image());
            t_.Text(dir + "frames.txt",
                    FrameFile({s.Frame("normal", "normal"), s.Frame("sparkle", "sparkle"),
                               s.Frame("lit", "lit")}));
            t_.Text(dir + "anim.txt", AnimFile(Cur("valuestar.bmp"), Cur("frames.txt"),
                                               {{"twinkle", 500, true, {{"normal", "sparkle"}}},
                                                {"lit", 1000, false, {{"lit"}}}}));
            Script(dir + "valuestar.txt", ClickScript({"mtp valuescreen"}));
            PropData(dir, "valuestar", "nothing", "twinkle");
            t_.Text(dir + "valuestarobj.txt",
                    ObjectFile("button", "valuestar", Cur("data.txt"), "nothing", ""));
        }
        // The OK button on the tip screens goes back and gives the tool back.
        {
            const std::string dir = kObjects + "okbutton\\";
            TwoFrameProp(dir, "okbutton", art::OkButton(false), art::OkButton(true));
            // Goes back to the previous screen, then sends subtoydone.
            Script(dir + "okbutton.txt", ClickScript({"mtp screenprevious", "mtp subtoydone"}));
            PropData(dir, "okbutton", "nothing");
            t_.Text(dir + "okbuttonobj.txt",
                    ObjectFile("button", "okbutton", Cur("data.txt"), "nothing", ""));
        }
        // The two arrows that scroll the bag.
        {
            const std::string dir = kObjects + "scrollbuttons\\";
            // Left is built first, and its sheet gives the shared frames.txt, so both arrows must
            // pack the same way.
            for (bool right : {false, true}) {
                const std::string name = right ? "scrollright" : "scrollleft";
                Sheet s;
                s.Add("normal", art::ScrollButton(right, false));
                s.Add("lit", art::ScrollButton(right, true));
                s.Pack();
                t_.Picture(dir + name + ".bmp", s.image());
                if (!right) {
                    t_.Text(dir + "frames.txt",
                            FrameFile({s.Frame("normal", "normal"), s.Frame("lit", "lit")}));
                }
                // Right raises the tool counter and left lowers it, each after the scroll sound.
                Script(dir + name + "script.txt",
                       ClickScript({"runsound scroll",
                                    right ? "mtp inctoolcounter" : "mtp dectoolcounter"}));
                t_.Text(dir + name + ".txt",
                        ObjectFile("button", name, Cur("data.txt"), "nothing", ""));
            }
            t_.Text(dir + "anim.txt", AnimFile(Cur("<ObjectName>.bmp"), Cur("frames.txt"),
                                               Stills({"normal", "lit"})));
            t_.Text(dir + "states.txt", StateFile(HoverStates("scroll")));
            t_.Text(dir + "sounds.txt", SoundFile({{"scroll", "globalsound_scroll"}}));
            // The single script entry resolves per object: scrollleft loads scrollleftscript.txt
            // and scrollright loads scrollrightscript.txt.
            t_.Text(dir + "scripts.txt", ScriptList({{"scroll", Cur("<objectname>script.txt")}}));
            t_.Text(dir + "data.txt", DataFile(Cur("states.txt"), Cur("anim.txt"),
                                               Cur("sounds.txt"), Cur("scripts.txt")));
        }
        // The quit dialog on the cursor layer. Its two buttons are regions.
        {
            const std::string dir = kObjects + "quitdialog\\";
            t_.Picture(dir + "quitdialog.bmp", art::QuitDialog());
            // Two boxes on the 400 × 240 panel: quit spans x 30 to 180 and play spans x 220 to
            // 370, both y 90 to 210.
            t_.Text(dir + "regions.txt",
                    RegionFile({{"quit", 30, 90, 180, 210}, {"play", 220, 90, 370, 210}}));
            t_.Text(dir + "frames.txt",
                    FrameFile({{"panel", Cur("regions.txt"), "stable", "stable", 0, 0, 400, 240}}));
            t_.Text(dir + "anim.txt",
                    AnimFile(Cur("quitdialog.bmp"), Cur("frames.txt"), Stills({"panel"})));
            // "Play" closes the dialog and hands the same cursor back, which
            // also keeps this click from reaching the screen underneath.
            Lines script{"begin", "if action = quitmouseclick*", "mtp exitgame"};
            // One play branch per cursor, so the same cursor can be given back; a cursor not in
            // kCursors gets no play branch.
            for (const std::string& tool : kCursors) {
                script.insert(script.end(),
                              {"elseif action = playmouseclick" + tool, "mtp hideobj_<objectname>",
                               "mtp endexitondemand", "mtp cursor_" + tool});
            }
            script.insert(script.end(), {"endif", "end"});
            Script(dir + "quitdialog.txt", script);
            t_.Text(dir + "states.txt", StateFile({{"default", "nothing", "panel", "quitdialog"}}));
            t_.Text(dir + "scripts.txt", ScriptList({{"quitdialog", Cur("quitdialog.txt")}}));
            t_.Text(dir + "data.txt",
                    DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", Cur("scripts.txt")));
            // Starts hidden; the cursors screen places it hidden as well.
            t_.Text(dir + "quitdialogobj.txt",
                    ObjectFile("dialog", "quitdialog", Cur("data.txt"), "nothing", "visible_off"));
        }
    }

    // Objects without a picture that speak once each time their screen opens.
    void Voices() {
        // Shared data for every voice object; the sound path uses <objectname>, so each object's
        // name must equal its .wav name.
        const std::string dir = kObjects + "voices\\";
        t_.Text(dir + "anim.txt", AnimFile("nothing", "nothing", {}));
        // The default state plays "speech"; there is no animation and no script.
        t_.Text(dir + "states.txt", StateFile({{"default", "speech", "nothing", "nothing"}}));
        t_.Text(dir + "sounds.txt", SoundFile({{"speech", Cur("sounds\\<objectname>.wav")}}));
        t_.Text(dir + "data.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), Cur("sounds.txt"), "nothing"));
        const std::vector<Line> voices = {
            {"welcomevoice",
             "Welcome to Pimbley Clinic! Our friends are not feeling well. Click the big green "
             "button, and let's go and help them!"},
            {"tiphands",
             "Remember to wash your hands with soap and water, before you eat and after you "
             "play!"},
            {"tipteeth",
             "Brush your teeth every morning and every night, to keep them strong "
             "and shiny!"},
            {"tipfruit", "Eat lots of fruit and vegetables. They help you grow big and strong!"},
        };
        // Four voices: the welcome and the three tips. Each gets a spoken file and an object file
        // with the same name.
        for (const Line& v : voices) {
            Say(dir + "sounds\\" + v.state + ".wma", kDoctorVoice, v.text);
            t_.Text(dir + v.state + ".txt",
                    ObjectFile("button", v.state, Cur("data.txt"), "nothing", ""));
        }
    }

    // -------------------------------------------------------- screens
    struct ScreenDef {
        // kind is the screen type written into its object file. arrive names a global sound
        // without its "globalsound_" prefix; empty means no arrival sound.
        std::string name, kind, arrive;
        // Each line is an object file path or global object name, optionally followed by placement
        // options such as "xpos_170 ypos_265".
        Lines children;
    };

    void Screen(const ScreenDef& s, const Image& picture) {
        const std::string dir = kScreens + s.name + "\\";
        // The background is split into tiles, with an atlas picture, a frame list and one
        // animation named "background".
        TiledPicture tiles = TileBackground(picture, "background");
        t_.Picture(dir + s.name + ".bmp", tiles.atlas);
        t_.Text(dir + "frames.txt", FrameFile(tiles.frames));
        t_.Text(dir + "anim.txt", AnimFile(Cur(s.name + ".bmp"), Cur("frames.txt"), {tiles.anim}));
        // The rest of the files are shared with the overlay screens, which have no tiled picture.
        ScreenFiles(s);
    }

    void ScreenFiles(const ScreenDef& s) {
        const std::string dir = kScreens + s.name + "\\";
        // Only screens with an arrival sound get a sounds.txt; the others point at "nothing".
        const std::string sound = s.arrive.empty() ? "nothing" : "arrive";
        // The cursors layer has no background animation; every other screen must have written an
        // anim.txt with "background".
        const std::string anim = s.name == "cursors" ? "nothing" : "background";
        t_.Text(dir + "states.txt", StateFile({{"default", sound, anim, "nothing"}}));
        std::string sounds = "nothing";
        if (!s.arrive.empty()) {
            t_.Text(dir + "sounds.txt", SoundFile({{"arrive", "globalsound_" + s.arrive}}));
            sounds = Cur("sounds.txt");
        }
        t_.Text(dir + "children.txt", s.children);
        t_.Text(dir + "data.txt", DataFile(Cur("states.txt"), Cur("anim.txt"), sounds, "nothing"));
        t_.Text(dir + s.name + ".txt",
                ObjectFile(s.kind, s.name, Cur("data.txt"), Cur("children.txt"), ""));
        // Every screen written here is queued for screens.txt.
        screenList_.push_back(dir + s.name + ".txt");
    }

    void Screens() {
        const std::string doors = kObjects + "doors\\";
        const std::string doctor = kObjects + "doctor\\doctorobj.txt";
        // The intro has no arrival sound, because arrive is empty.
        Screen({"introscreen",
                "hall",
                "",
                {kObjects + "introdoctor\\introdoctor.txt ypos_300",
                 kObjects + "startbutton\\startbuttonobj.txt xpos_280 ypos_465",
                 kObjects + "voices\\welcomevoice.txt"}},
               art::IntroScene());
        // The doctor is placed from her object file as an ordinary child here.
        Screen({"floor1hall1",
                "hall",
                "arrive",
                {doors + "floor1door1room.txt xpos_170 ypos_265",
                 doors + "floor1emptyroom.txt xpos_340 ypos_265",
                 "GlobalObject_elevatordoor xpos_610 ypos_255",
                 kObjects + "valuestar\\valuestarobj.txt xpos_479 ypos_244",
                 doctor + " xpos_20 ypos_278"}},
               art::HallScene(1));
        Screen({"floor2hall1",
                "hall",
                "arrive",
                // The wall keeps x = 400 to 510 free for one more door.
                {doors + "floor2door1room.txt xpos_150 ypos_265",
                 doors + "puzzlescreen1.txt xpos_280 ypos_265",
                 "GlobalObject_elevatordoor xpos_610 ypos_255",
                 kObjects + "valuestar\\valuestarobj.txt xpos_515 ypos_244",
                 doctor + " xpos_20 ypos_278"}},
               art::HallScene(2));
        // The result object shows the card the cured script asks for after a game.
        Screen({"floor1door1room",
                "hall",
                "arrive",
                {kObjects + "pip\\pipobj.txt xpos_408 ypos_206",
                 doors + "floor1hall1.txt xpos_670 ypos_265", doctor + " xpos_40 ypos_278",
                 kObjects + "result\\resultobj.txt xpos_150 ypos_120"}},
               art::PatientRoomScene(1));
        Screen({"floor2door1room",
                "hall",
                "arrive",
                {kObjects + "lulu\\luluobj.txt xpos_408 ypos_206",
                 doors + "floor2hall1.txt xpos_670 ypos_265", doctor + " xpos_40 ypos_278",
                 kObjects + "result\\resultobj.txt xpos_150 ypos_120"}},
               art::PatientRoomScene(2));
        const std::string shelf = kObjects + "tools\\shelf\\";
        // The five shelf tools in two rows, with a door back to the first-floor hall.
        Screen(
            {"floor1emptyroom",
             "hall",
             "arrive",
             {shelf + "stethoscope.txt xpos_200 ypos_135",
              shelf + "thermometer.txt xpos_340 ypos_135", shelf + "bandage.txt xpos_480 ypos_135",
              shelf + "icepack.txt xpos_270 ypos_285", shelf + "medicine.txt xpos_410 ypos_285",
              doors + "floor1hall1.txt xpos_670 ypos_265", doctor + " xpos_40 ypos_278"}},
            art::ToolRoomScene());
        Screen({"elevator",
                "hall",
                "ding",
                {kObjects + "floorbuttons\\floor2hall1.txt xpos_500 ypos_160",
                 kObjects + "floorbuttons\\floor1hall1.txt xpos_500 ypos_320",
                 doctor + " xpos_220 ypos_300"}},
               art::ElevatorScene());
        // Screens from WriteSubgames are written the same way as the demo's own.
        for (const SubgameScreen& s : subgames_.screens) {
            Screen({s.name, s.kind, s.arrive, s.children}, s.picture);
        }
        // Screen n speaks tips[n - 1]: reminderscreen1 speaks tiphands, 2 tipteeth, 3 tipfruit.
        const char* tips[] = {"tiphands", "tipteeth", "tipfruit"};
        for (int n = 1; n <= 3; ++n) {
            Screen({"reminderscreen" + std::to_string(n),
                    "hall",
                    "twinkle",
                    {kObjects + "voices\\" + tips[n - 1] + ".txt",
                     kObjects + "okbutton\\okbuttonobj.txt xpos_640 ypos_480"}},
                   art::ReminderScene(n));
        }

        // The three cell games, started by cured patients.
        for (const std::string& screen : WriteCellGames(t_)) screenList_.push_back(screen);

        // The tool bar: the bag is a second sub-animation at an absolute
        // position, so the screen itself stays at (0, 0) and the tools that
        // it lays out land where the bag is drawn.
        {
            const std::string dir = kScreens + "tools\\";
            t_.Picture(dir + "tools.bmp", art::ToolTray());
            t_.Text(dir + "frames.txt",
                    FrameFile({{"anchor", "nothing", "stable/800", "stable/600", 0, 0, 1, 1},
                               {"bag", "nothing", "0", "490", 0, 0, 800, 110}}));
            t_.Text(dir + "anim.txt",
                    AnimFile(Cur("tools.bmp"), Cur("frames.txt"),
                             {{"background", 1000, false, {{"anchor"}, {"bag"}}}}));
            // The overlay starts with the hand and medical book in the bag; tools picked up later
            // are added by toolwon.
            ScreenFiles({"tools",
                         "overlay",
                         "",
                         {"GlobalObject_handtool", "GlobalObject_medicalbooktool",
                          kObjects + "scrollbuttons\\scrollleft.txt",
                          kObjects + "scrollbuttons\\scrollright.txt"}});
        }
        // The cursor layer: no picture of its own; the quit dialog waits hidden.
        {
            const std::string dir = kScreens + "cursors\\";
            t_.Text(dir + "anim.txt", AnimFile("nothing", "nothing", {}));
            // The cursors layer holds only the hidden quit dialog.
            ScreenFiles(
                {"cursors",
                 "overlay",
                 "",
                 {kObjects + "quitdialog\\quitdialogobj.txt xpos_200 ypos_140 visible_off"}});
        }
    }

    // -------------------------------------------------------- lists
    void Lists() {
        t_.Text(kInfo + "screens.txt", screenList_);
        // Subgame objects come after the demo's own, and their number adds to the progress ticks
        // below.
        globalObjects_.insert(globalObjects_.end(), subgames_.globalObjects.begin(),
                              subgames_.globalObjects.end());
        t_.Text(kInfo + "globalgameobjects.txt", globalObjects_);
        t_.Text(kInfo + "globalHotspotobjects.txt", hotspotObjects_);
        // One record of three lines: name, path, and "nothing".
        t_.Text(kInfo + "globalpictures.txt",
                {"door", "<GlobalDirectory>\\pictures\\door.bmp", "nothing"});
        Lines sounds;
        for (const auto& [name, path] : globalSounds_) {
            // Four lines per sound: name, path, "noloop", and "nothing".
            sounds.insert(sounds.end(), {name, path, "noloop", "nothing"});
        }
        t_.Text(kInfo + "globalsoundstates.txt", sounds);
        std::vector<ScriptRec> scripts;
        for (const auto& [name, path] : globalScripts_) scripts.push_back({name, path});
        t_.Text(kInfo + "globalscriptstates.txt", ScriptList(scripts));

        // One percentage per progress tick of the start-up: one at the start,
        // one per global sound and one after them, one after the global
        // scripts, one after the global pictures, one per global object and one
        // after them, one per global hot-spot object.
        const size_t ticks = 1 + (globalSounds_.size() + 1) + 1 + 1 + (globalObjects_.size() + 1) +
                             hotspotObjects_.size();
        Lines percent;
        for (size_t i = 1; i <= ticks; ++i) {
            // Rounds 100·i/ticks half up in whole numbers. With 40 ticks, i = 1 gives (200 + 40) /
            // 80 = 3, which is 2.5 rounded up. The last tick always gives 201·ticks / (2·ticks) =
            // 100.
            percent.push_back(std::to_string((200 * i + ticks) / (2 * ticks)));
        }
        t_.Text(kInfo + "TimeToLoad.txt", percent);
    }

    // Speaks with no delay; the after-game lines call Speech directly to add one.
    void Say(const std::string& path, const Voice& v, const std::string& text) {
        t_.Speech(path, v.name, v.speed, v.pitch, text);
    }

    ContentTree& t_;
    // Empty until DoorSheet runs in Globals.
    std::vector<FrameRec> doorFrames_;
    // Pairs of name and <GlobalDirectory> path, kept in the order they were written.
    std::vector<std::pair<std::string, std::string>> globalSounds_, globalScripts_;
    Lines globalObjects_, hotspotObjects_, screenList_;
    // Illness script base name mapped to its step and whether it is the last step, filled by
    // PatientObject.
    std::map<std::string, std::pair<Step, bool>> usedIllness_;
    SubgameContent subgames_;
};

}  // namespace
}  // namespace demo

int main(int argc, char** argv) {
    // The program's icon, drawn in the demo's style; the build installs it.
    if (argc == 3 && std::string_view(argv[1]) == "--icon") {
        if (demo::WritePng(argv[2], demo::art::AppIcon())) return 0;
        std::cerr << "pimbley_demo_media: cannot write " << argv[2] << "\n";
        return 1;
    }
    if (argc != 3) {
        std::cerr << "usage: pimbley_demo_media <demo folder> <work folder>\n"
                     "       pimbley_demo_media --icon FILE.png\n";
        // Wrong argument count exits with 2, separate from the 1 used for content problems.
        return 2;
    }
    demo::ContentTree tree(argv[1], argv[2]);
    // Writes the whole tree before checking for problems, so a failing run still leaves every file
    // it could write.
    demo::Writer(tree).All();
    // The count comes from the tree and includes whatever problems it recorded during All.
    if (tree.failures() > 0) {
        std::cerr << tree.failures() << " problem(s) in the demo content\n";
        return 1;
    }
    return 0;
}
