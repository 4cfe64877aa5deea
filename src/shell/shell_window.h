#pragma once
// The launcher's windows as plain data: size, colours, picture buttons, labels,
// frames and option buttons, laid out in pixels (15 twips to a pixel). The
// chrome every dialog shares (bevel frame, title-bar buttons, hover pictures)
// works on this model; drawing it is shell_painter's job, showing it the
// platform's.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text_renderer.h"
#include "platform/video/surface.h"
#include "program/maker_info.h"

namespace pimbley {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// A colour written as the window toolkit writes it: &H00BBGGRR&.
constexpr Rgb ToolkitColour(std::uint32_t bgr) {
    return Rgb{static_cast<std::uint8_t>(bgr & 0xff), static_cast<std::uint8_t>((bgr >> 8) & 0xff),
               static_cast<std::uint8_t>((bgr >> 16) & 0xff)};
}

inline constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

inline constexpr Rgb kLightGreen = ToolkitColour(0x0080FF80);
inline constexpr Rgb kLightOrange = ToolkitColour(0x0080C0FF);
inline constexpr Rgb kDarkBlue = ToolkitColour(0x00800000);
inline constexpr Rgb kBarBlue = ToolkitColour(0x00FF0000);
inline constexpr Rgb kKeyGrey{200, 200, 200};

// The window names, as traces and tests use them.
inline constexpr const char* kRoleModel = "RoleModel";
inline constexpr const char* kLauncherWindow = "PimbleyPrompt";
inline constexpr const char* kSafeModeWindow = "frmSafeMode";
inline constexpr const char* kDifficultyWindow = "frmDifficultyMenu";
inline constexpr const char* kOptionsWindow = "frmOptionsMenu";
inline constexpr const char* kProgressWindow = "frmProgressBar";
inline constexpr const char* kMessageWindow = "MessageBox";
inline constexpr const char* kGameWindow = "Zandor_Game_Screen";

struct PictureButton {
    int index = 0;  // 1-based, as in the window's picture array
    platform::Rect rect;
    bool visible = true;
    std::string face;  // the button's face picture and input name ("play", "ok")
};

struct Label {
    std::string name;
    std::string text;
    platform::FontSpec font;
    Rgb colour = kDarkBlue;
    platform::Rect rect;
    bool link = false;  // a link label: underlined and italic while hot
    bool hot = false;
    bool centred = false;
};

struct Frame {
    std::string caption;
    platform::Rect rect;
    platform::FontSpec font;
};

struct OptionButton {
    std::string name;
    std::string caption;
    platform::Rect rect;
    platform::FontSpec font;
    int group = 0;  // the frame it sits in: one selected per group
    bool selected = false;
};

struct BevelLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;  // the end point is not drawn, as with the toolkit's lines
    int y2 = 0;
    Rgb colour;
};

struct ProgressBarShape {
    platform::Rect rect;  // width follows the percentage
    Rgb fill = kBarBlue;
    Rgb border = kDarkBlue;
};

class ShellWindow {
  public:
    std::string name;
    std::string caption;
    std::string title;  // what the window system shows for it (title bar, task bar)
    int width = 0;
    int height = 0;
    Rgb back;
    int left = 0;
    int top = 0;
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    std::vector<PictureButton> pictures;
    std::vector<Label> labels;
    std::vector<Frame> frames;
    std::vector<OptionButton> options;
    std::vector<BevelLine> lines;
    std::optional<ProgressBarShape> bar;
    // Keyboard focus, shown by a dotted ring: a picture button (its normal
    // picture's index) or an option button (its name); neither when both are
    // empty.
    int focusPicture = 0;
    std::string focusOption;

    PictureButton* Picture(int index);
    const PictureButton* Picture(int index) const;
    // The visible picture at a point, or null.
    const PictureButton* PictureAt(int x, int y) const;
    // The normal picture (odd index) of the button with this face, or 0.
    int PictureIndexOf(const std::string& face) const;
    Label* FindLabel(const std::string& labelName);
    OptionButton* FindOption(const std::string& optionName);
    const OptionButton* OptionAt(int x, int y) const;
    // Selects an option button and clears the others of its group. False
    // when the window has no such button.
    bool Select(const std::string& optionName);
    bool Selected(const std::string& optionName) const;
};

// The keys a window answers.
enum class DialogKey { kEnter, kEscape, kTab, kBackTab, kSpace, kLeft, kRight, kUp, kDown };

// Tab order: each group of option buttons is one stop (its selected button),
// then the large picture buttons, then the title-bar buttons. Moves the focus
// one stop on (or back); the first call of a window without focus finds its
// first stop.
void MoveFocus(ShellWindow& form, bool backwards);
// Within the focused option group: the next (or previous) button is
// focused and selected, wrapping round. False when the focus is on no option.
bool MoveFocusInGroup(ShellWindow& form, bool backwards);

// The shared chrome.
void LoadBorders(ShellWindow& form);
void PlaceTitleButtons(ShellWindow& form, int a, int b, int c);
void PairHoverPictures(ShellWindow& form, int first, int last);
void ShowHover(ShellWindow& form, int i);

// The maker's name and web address, as the link labels show them.
std::string MakerLine(const MakerInfo& maker);

// The windows, laid out and with their chrome loaded; all hidden.
ShellWindow MakeLauncherWindow(const MakerInfo& maker);
ShellWindow MakeSafeModeWindow();
ShellWindow MakeDifficultyWindow();
ShellWindow MakeOptionsWindow(const MakerInfo& maker);
ShellWindow MakeProgressWindow(const MakerInfo& maker);
ShellWindow MakeRoleModelWindow(int width, int height);
// A "Pimbley"-titled message in the dialog chrome, with its OK button. The
// box grows with its text up to `maxWidth` x `maxHeight` (the screen).
ShellWindow MakeMessageWindow(const std::string& text, platform::TextRenderer& text_renderer,
                              int maxWidth = 1 << 14, int maxHeight = 1 << 14);

}  // namespace pimbley

namespace pimbley {
// Breaks `text` into lines that fit `width` pixels, at blanks and at its own
// line breaks; a word wider than a line is broken at any character.
std::vector<std::string> WrapText(const std::string& text, int width,
                                  const platform::FontSpec& font, platform::TextRenderer& renderer);
}  // namespace pimbley
