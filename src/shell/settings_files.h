#pragma once
// The small settings files in the program folder, read into and written from
// the program-wide settings. Reading looks at the first line only and compares
// without regard to case; writing replaces the whole file.
#include <string>

namespace pimbley {

// The launcher's reading: Personalize.txt, DifficultyLevel.txt and
// GraphicsMode.txt into the settings; GameMode.txt created with "Normal" when
// missing, and "Safe" on its first line turns SafeMode on.
void LoadSettingsFiles();

// Writes personalize.txt, GraphicsMode.txt and DifficultyLevel.txt, in that order.
void SaveOptions();

// The hand-over to the game without its windows: SaveOptions, "Easy" when
// SafeMode is on (after writing, so the file keeps the player's choice), then
// UseDirectX and FullScreen true.
void ProcessGameState();

// The crash marker "GameRunning.txt": "On" while a game runs, "Off" after a
// clean end.
void WriteCrashMarker(bool running);
// True when the marker exists and its first line is "on".
bool LastGameEndedUncleanly();

// The full path of a file in the program folder.
std::string ProgramFile(const std::string& name);

}  // namespace pimbley
