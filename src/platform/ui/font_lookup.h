#pragma once
// Where the dialogs' font lies: Liberation Sans, whose metrics the launcher's
// layout was made with.
#include <array>
#include <string>

namespace pimbley::platform {

inline constexpr const char* kDialogFontFamily = "Liberation Sans";

// The font files of the four faces, in the order regular, bold, italic, bold
// italic; a face that is not found is empty.
std::array<std::string, 4> DialogFontFiles();

}  // namespace pimbley::platform
