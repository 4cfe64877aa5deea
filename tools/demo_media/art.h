#pragma once
// The demo's pictures: bright, round, simple shapes for young children.
#include <string>

#include "image.h"

namespace demo::art {

// --- the doctor (110 x 200) ---
enum class Mouth { kSmile, kOpen, kOh };
enum class Arm { kDown, kWave1, kWave2 };
struct DoctorPose {
    Mouth mouth = Mouth::kSmile;
    bool blink = false;
    Arm arm = Arm::kDown;
    int step = 0;  // 0 standing; 1..4 the four phases of a step
};
inline constexpr int kDoctorW = 110, kDoctorH = 200;
Image Doctor(const DoctorPose& pose);

// --- the patients (144 x 184) ---
enum class Face { kBase, kBlink, kTalk, kOuch1, kOuch2, kHop };
inline constexpr int kPatientW = 144, kPatientH = 184;
// Patients are drawn on a 110 x 140 grid and scaled up by this much.
inline constexpr double kPatientScale = 1.3;
// `stage`: 0 untreated, 1 and 2 on the way, 3 cured.
Image Pip(int stage, Face face);
Image Lulu(int stage, Face face);

// --- tools: icons (80 x 80), cursors (64 x 64, working end at (16, 8)) ---
inline constexpr int kIcon = 80, kCursor = 64;
Image ToolIcon(const std::string& tool, bool highlight);
Image ToolCursor(const std::string& tool);
Image PersonPortrait();  // the photo cursor, 80 x 86

// --- props ---
Image Door(bool open);                     // 110 x 190
Image ElevatorDoor(bool open);             // 150 x 200
Image FloorButton(int floor, bool lit);    // 100 x 100
Image StartButton(int variant);            // 240 x 110: 0 normal, 1 big, 2 lit
Image Star(int variant);                   // 90 x 90: 0, 1 twinkle, 2 lit
Image OkButton(bool lit);                  // 140 x 100
Image ScrollButton(bool right, bool lit);  // 40 x 80
Image QuitDialog();                        // 400 x 240
Image ToolTray();                          // 800 x 110

// The launcher's and its dialogs' picture buttons: "play", "options",
// "website", "productpage" and "ok" are 265 x 97; "minimize", "beep" and
// "close" 33 x 33. The key colour around them lets the window's own colour
// show through.
Image LauncherFace(const std::string& face, bool lit);

// --- screen backgrounds (800 x 600) ---
Image IntroScene();
Image HallScene(int floor);
Image PatientRoomScene(int patient);  // 1 Pip, 2 Lulu
Image ToolRoomScene();
Image ElevatorScene();
Image ReminderScene(int n);  // 1 hands, 2 teeth, 3 fruit

// --- the program's icon (128 x 128): the doctor's bag on a sky-blue tile ---
Image AppIcon();

}  // namespace demo::art
