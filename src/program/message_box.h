#pragma once
// The game's message boxes and beep, through the program's message box service
// (real with a display, recorded when headless). Titles are always "Pimbley".
#include <string>

namespace pimbley {

// Shows an OK message box titled "Pimbley" and returns when it is dismissed.
void ShowMessageBox(const std::string& text);
// The system beep.
void Beep();

}  // namespace pimbley
