#pragma once
// Which font file the launcher, its dialogs and the message boxes draw with.
// Each system has its own body: fontconfig on POSIX systems, the font shipped
// beside the program on Windows.
#include <string>

namespace pimbley::platform {

// The font file to draw dialog text with: Liberation Sans where it is
// installed (Arial's metrics), else any scalable sans-serif face the system
// has; empty when it has none at all.
std::string FindDialogFontFile();

}  // namespace pimbley::platform
