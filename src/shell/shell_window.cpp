/*
 * Builds the launcher's windows as plain ShellWindow data and supplies the focus and hover rules
 * applied to them. Picture buttons live in pairs in a vector numbered from 1: AddPair puts a
 * normal face at an odd number and its hover twin at the next even one. PairHoverPictures then
 * moves each twin one pixel right and down of its normal, and ShowHover decides which picture of
 * each pair is visible. Tab order comes from TabStops: each option group once, then large buttons
 * top to bottom, then small ones left to right. LoadBorders must run after width and height are
 * set, because its bevel lines span the whole window.
 */
#include "shell/shell_window.h"

#include <algorithm>

namespace pimbley {

namespace {

using platform::FontSpec;
using platform::Rect;

constexpr int kLargeWidth = TwipsToPixels(3975);   // 265
constexpr int kLargeHeight = TwipsToPixels(1455);  // 97
constexpr int kSmallSize = TwipsToPixels(495);     // 33

constexpr FontSpec kTitleFont{20.25, true, false, false};
constexpr FontSpec kLinkFont{9.0, true, false, false};
constexpr FontSpec kLinkFontLarger{9.75, true, false, false};
constexpr FontSpec kLargeOptionFont{24.0, false, false, false};
constexpr FontSpec kSmallFont{9.75, false, false, false};

bool Inside(const Rect& r, int x, int y) {
    // The right and bottom edges are exclusive: a rect at x 10 with width 5 holds x 10 to 14.
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// A pair of pictures: the normal face at `index` (odd) and its highlighted
// twin at index + 1, placed over it by PairHoverPictures.
void AddPair(ShellWindow& form, int index, Rect rect, const std::string& face) {
    // The vector grows to index + 1 entries. Slots skipped over keep their default value until
    // another AddPair fills them, as in the launcher, which adds pair 13 before pair 3.
    if (form.pictures.size() < static_cast<std::size_t>(index + 1)) {
        form.pictures.resize(static_cast<std::size_t>(index + 1));
    }
    // Slot index - 1 holds picture number index, so Picture(i) can look a button up by its number.
    form.pictures[static_cast<std::size_t>(index - 1)] = PictureButton{index, rect, true, face};
    form.pictures[static_cast<std::size_t>(index)] = PictureButton{index + 1, rect, true, face};
}

Label MakeLabel(std::string name, std::string text, FontSpec font, Rect rect, bool centred) {
    Label label;
    label.name = std::move(name);
    label.text = std::move(text);
    label.font = font;
    label.rect = rect;
    label.centred = centred;
    return label;
}

OptionButton MakeOption(std::string name, std::string caption, Rect rect, FontSpec font,
                        int group) {
    OptionButton option;
    option.name = std::move(name);
    option.caption = std::move(caption);
    option.rect = rect;
    option.font = font;
    option.group = group;
    return option;
}

// The three question dialogs: OK and the title-bar buttons, light orange.
ShellWindow QuestionDialog(std::string name, std::string caption, int widthTwips, int heightTwips,
                           int okTop) {
    ShellWindow form;
    form.name = std::move(name);
    form.caption = std::move(caption);
    form.width = TwipsToPixels(widthTwips);
    form.height = TwipsToPixels(heightTwips);
    form.back = kLightOrange;
    // OK is centred across the dialog at okTop; PlaceTitleButtons later moves the three title-bar
    // buttons to the top right.
    AddPair(form, 1, Rect{(form.width - kLargeWidth) / 2, okTop, kLargeWidth, kLargeHeight}, "ok");
    AddPair(form, 3, Rect{0, 0, kSmallSize, kSmallSize}, "minimize");
    AddPair(form, 5, Rect{0, 0, kSmallSize, kSmallSize}, "beep");
    AddPair(form, 7, Rect{0, 0, kSmallSize, kSmallSize}, "close");
    LoadBorders(form);
    PlaceTitleButtons(form, 3, 5, 7);
    PairHoverPictures(form, 1, 8);
    // With -1, every normal face is shown and every twin hidden.
    ShowHover(form, -1);
    form.focusPicture = 1;  // OK, the default button
    return form;
}

}  // namespace

PictureButton* ShellWindow::Picture(int index) {
    // Numbering starts at 1; 0, negative numbers and numbers past the end give nullptr.
    if (index < 1 || static_cast<std::size_t>(index) > pictures.size()) return nullptr;
    return &pictures[static_cast<std::size_t>(index - 1)];
}

const PictureButton* ShellWindow::Picture(int index) const {
    return const_cast<ShellWindow*>(this)->Picture(index);
}

const PictureButton* ShellWindow::PictureAt(int x, int y) const {
    // The later picture lies above the earlier one.
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        if (it->visible && Inside(it->rect, x, y)) return &*it;
    }
    return nullptr;
}

int ShellWindow::PictureIndexOf(const std::string& face) const {
    for (const PictureButton& picture : pictures) {
        // Only normal (odd) pictures count, so the number returned is always a pair's first; 0
        // means no picture has that face.
        if (picture.index % 2 == 1 && picture.face == face) return picture.index;
    }
    return 0;
}

Label* ShellWindow::FindLabel(const std::string& labelName) {
    for (Label& label : labels) {
        if (label.name == labelName) return &label;
    }
    return nullptr;
}

OptionButton* ShellWindow::FindOption(const std::string& optionName) {
    for (OptionButton& option : options) {
        if (option.name == optionName) return &option;
    }
    return nullptr;
}

const OptionButton* ShellWindow::OptionAt(int x, int y) const {
    for (const OptionButton& option : options) {
        // The first option whose rectangle holds the point wins.
        if (Inside(option.rect, x, y)) return &option;
    }
    return nullptr;
}

bool ShellWindow::Select(const std::string& optionName) {
    OptionButton* chosen = FindOption(optionName);
    if (chosen == nullptr) return false;
    for (OptionButton& option : options) {
        // Every option in the group is cleared first, the chosen one included, so afterwards the
        // chosen option is the only selected one in its group. An unknown name changes nothing and
        // returns false.
        if (option.group == chosen->group) option.selected = false;
    }
    chosen->selected = true;
    return true;
}

bool ShellWindow::Selected(const std::string& optionName) const {
    for (const OptionButton& option : options) {
        if (option.name == optionName) return option.selected;
    }
    // An unknown name reads as not selected.
    return false;
}

namespace {

struct TabStop {
    // A stop is either a picture, with group 0, or an option group, with picture 0; the windows
    // here number their groups from 1.
    int picture = 0;  // a picture button's normal index, or
    int group = 0;    // an option group
};

std::vector<TabStop> TabStops(const ShellWindow& form) {
    std::vector<TabStop> stops;
    for (const OptionButton& option : form.options) {
        // Each group appears once, at the place of its first option.
        const bool seen = std::any_of(stops.begin(), stops.end(),
                                      [&](const TabStop& s) { return s.group == option.group; });
        if (!seen) stops.push_back(TabStop{0, option.group});
    }
    // Large buttons first, in their order down the window; then the small ones.
    std::vector<const PictureButton*> large;
    std::vector<const PictureButton*> small;
    for (const PictureButton& picture : form.pictures) {
        // Hover twins and slots with no face are not stops.
        if (picture.index % 2 == 0 || picture.face.empty()) continue;
        (picture.rect.h > 40 ? large : small).push_back(&picture);
    }
    // stable_sort keeps vector order among buttons at the same y (or the same x for small
    // buttons).
    std::stable_sort(
        large.begin(), large.end(),
        [](const PictureButton* a, const PictureButton* b) { return a->rect.y < b->rect.y; });
    std::stable_sort(
        small.begin(), small.end(),
        [](const PictureButton* a, const PictureButton* b) { return a->rect.x < b->rect.x; });
    for (const PictureButton* picture : large) stops.push_back(TabStop{picture->index, 0});
    for (const PictureButton* picture : small) stops.push_back(TabStop{picture->index, 0});
    return stops;
}

void FocusStop(ShellWindow& form, const TabStop& stop) {
    form.focusPicture = stop.picture;
    // Focus moves as a whole: a picture stop clears option focus, and a group stop leaves
    // focusPicture at 0.
    form.focusOption.clear();
    if (stop.group == 0) return;
    const OptionButton* first = nullptr;
    for (const OptionButton& option : form.options) {
        if (option.group != stop.group) continue;
        if (first == nullptr) first = &option;
        // Within a group, the selected option takes focus; if none is selected, the group's first
        // option does.
        if (option.selected) {
            form.focusOption = option.name;
            return;
        }
    }
    if (first != nullptr) form.focusOption = first->name;
}

}  // namespace

void MoveFocus(ShellWindow& form, bool backwards) {
    const std::vector<TabStop> stops = TabStops(form);
    if (stops.empty()) return;
    const OptionButton* focusedOption =
        form.focusOption.empty() ? nullptr : form.FindOption(form.focusOption);
    int at = -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // The current stop is found by the focused option's group or by the focused picture's
        // number; if several match, the last one wins.
        const bool here = stops[i].group != 0
                              ? focusedOption != nullptr && focusedOption->group == stops[i].group
                              : form.focusPicture != 0 && stops[i].picture == form.focusPicture;
        if (here) at = static_cast<int>(i);
    }
    const int count = static_cast<int>(stops.size());
    // With no current stop, moving forwards goes to the first stop and moving backwards to the
    // last. Otherwise adding count - 1 steps back one, modulo count: with 4 stops and at = 0,
    // backwards gives (0 + 3) % 4 = 3.
    const int next =
        at < 0 ? (backwards ? count - 1 : 0) : (at + (backwards ? count - 1 : 1)) % count;
    FocusStop(form, stops[static_cast<std::size_t>(next)]);
}

bool MoveFocusInGroup(ShellWindow& form, bool backwards) {
    const OptionButton* focused = form.FindOption(form.focusOption);
    // Returns false when no option has focus, and nothing changes.
    if (focused == nullptr) return false;
    std::vector<std::string> group;
    int at = 0;
    for (const OptionButton& option : form.options) {
        if (option.group != focused->group) continue;
        // at records the focused option's place within its group, in vector order.
        if (option.name == focused->name) at = static_cast<int>(group.size());
        group.push_back(option.name);
    }
    const int count = static_cast<int>(group.size());
    // The group always contains the focused option, so count is at least 1 and the step wraps
    // around the group's ends.
    const std::string chosen =
        group[static_cast<std::size_t>((at + (backwards ? count - 1 : 1)) % count)];
    form.focusOption = chosen;
    // Moving within a group also selects the option reached.
    form.Select(chosen);
    return true;
}

void LoadBorders(ShellWindow& form) {
    const int w = form.width;
    const int h = form.height;
    const Rgb light = ToolkitColour(0x00C0C0C0);
    const Rgb lightest = ToolkitColour(0x00E0E0E0);
    const Rgb dark = ToolkitColour(0x00404040);
    const Rgb darkInner = ToolkitColour(0x00808080);
    form.lines.clear();
    // Lines 1-4 top, 5-8 bottom, 9-12 right, 13-16 left; each brought to the
    // front, so a later line covers an earlier one where they cross.
    for (int i = 0; i < 4; ++i) {
        // Top line i runs along y = i from x 0 towards w - i, with the end point left out. The
        // three outer lines use one colour and the innermost line another.
        form.lines.push_back(BevelLine{0, i, w - i, i, i < 3 ? light : lightest});
    }
    for (int i = 0; i < 4; ++i) {
        // Bottom lines run from x = i to the right edge, so the right lines added after them cover
        // the bottom-right corner.
        form.lines.push_back(BevelLine{i, h - i - 1, w, h - i - 1, i < 3 ? dark : darkInner});
    }
    for (int i = 0; i < 4; ++i) {
        form.lines.push_back(
            BevelLine{w - i - 1, i, w - i - 1, h - i - 1, i < 3 ? dark : darkInner});
    }
    for (int i = 0; i < 4; ++i) {
        // The left lines come last and cover the left ends of the top lines where they cross.
        form.lines.push_back(BevelLine{i, i, i, h - i - 1, i < 3 ? light : lightest});
    }
}

void PlaceTitleButtons(ShellWindow& form, int a, int b, int c) {
    // The three slots are 32 pixels apart and each is 33 wide, so the last ends 8 pixels from the
    // right edge. For a 411-pixel window they start at 306, 338 and 370.
    const int lefts[] = {form.width - 105, form.width - 73, form.width - 41};
    const int indices[] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        // An index with no picture is skipped.
        if (PictureButton* picture = form.Picture(indices[k])) {
            picture->rect.x = lefts[k];
            picture->rect.y = 9;
        }
    }
}

void PairHoverPictures(ShellWindow& form, int first, int last) {
    const PictureButton* previous = nullptr;
    for (int i = first; i <= last; ++i) {
        PictureButton* picture = form.Picture(i);
        if (picture == nullptr) continue;
        // An odd index records its picture, and the following even one is placed one pixel right
        // and down of it. If an odd picture is missing, the earlier recorded one is still used.
        if (i % 2 == 1) {
            previous = picture;
        } else if (previous != nullptr) {
            picture->rect.x = previous->rect.x + 1;
            picture->rect.y = previous->rect.y + 1;
        }
    }
}

void ShowHover(ShellWindow& form, int i) {
    // -1 (the bare form) counts as odd; an even index changes nothing.
    if (i % 2 == 0) return;
    // First every normal face is shown and every twin hidden. Then, for a positive odd i, pair i
    // swaps to its twin: for example, i = 3 hides picture 3 and shows picture 4.
    for (PictureButton& picture : form.pictures) picture.visible = picture.index % 2 == 1;
    if (i > 0) {
        if (PictureButton* normal = form.Picture(i)) normal->visible = false;
        if (PictureButton* highlighted = form.Picture(i + 1)) highlighted->visible = true;
    }
}

std::string MakerLine(const MakerInfo& maker) {
    return maker.name + " - " + maker.webAddress;
}

ShellWindow MakeLauncherWindow(const MakerInfo& maker) {
    ShellWindow form;
    form.name = kLauncherWindow;
    form.caption = "Pimbley";
    form.title = "Pimbley";
    form.width = TwipsToPixels(6165);
    form.height = TwipsToPixels(8340);
    form.back = kLightGreen;
    // The four large buttons share one centred column, 102 pixels apart in y.
    const int left = (form.width - kLargeWidth) / 2;
    AddPair(form, 1, Rect{left, 90, kLargeWidth, kLargeHeight}, "play");
    // Product Page is pair 13 although it sits second; TabStops sorts large buttons by y, so it
    // still comes right after Play.
    AddPair(form, 13, Rect{left, 192, kLargeWidth, kLargeHeight}, "productpage");
    AddPair(form, 3, Rect{left, 294, kLargeWidth, kLargeHeight}, "website");
    AddPair(form, 5, Rect{left, 396, kLargeWidth, kLargeHeight}, "options");
    AddPair(form, 7, Rect{0, 0, kSmallSize, kSmallSize}, "minimize");
    AddPair(form, 9, Rect{0, 0, kSmallSize, kSmallSize}, "beep");
    AddPair(form, 11, Rect{0, 0, kSmallSize, kSmallSize}, "close");
    form.labels.push_back(MakeLabel("Label1", "Please Select an Option...", kTitleFont,
                                    Rect{8, 46, form.width - 16, 36}, true));
    Label label3 = MakeLabel("Label3", "Visit Pimbley For More Fun Games", kLinkFontLarger,
                             Rect{8, 500, form.width - 16, 18}, true);
    label3.link = true;
    form.labels.push_back(label3);
    Label label2 =
        MakeLabel("Label2", MakerLine(maker), kLinkFont, Rect{8, 524, form.width - 16, 18}, true);
    label2.link = true;
    form.labels.push_back(label2);
    PlaceTitleButtons(form, 7, 9, 11);
    PairHoverPictures(form, 1, 14);
    ShowHover(form, -1);
    // The borders depend only on width and height, so building them after the pictures gives the
    // same lines.
    LoadBorders(form);
    form.focusPicture = 1;  // Play, the default button
    return form;
}

ShellWindow MakeSafeModeWindow() {
    ShellWindow form = QuestionDialog(kSafeModeWindow, "Form1", 6780, 6990, 350);
    form.title = "Pimbley: Safe Mode";
    form.labels.push_back(MakeLabel(
        "Label1",
        "If the game freezed the last time you played, please select \"Safe Mode\" and click "
        "\"Ok\"",
        FontSpec{14.25, true, false, false}, Rect{24, 50, form.width - 48, 84}, false));
    form.frames.push_back(Frame{"Game Mode", Rect{24, 142, form.width - 48, 190}, kSmallFont});
    form.options.push_back(
        MakeOption("optSafe", "Safe Mode", Rect{48, 180, 340, 44}, kLargeOptionFont, 1));
    form.options.push_back(
        MakeOption("optNormal", "Normal Mode", Rect{48, 252, 340, 44}, kLargeOptionFont, 1));
    form.Select("optSafe");
    return form;
}

ShellWindow MakeDifficultyWindow() {
    ShellWindow form =
        QuestionDialog(kDifficultyWindow, "Options Menu -- Pimbley", 6165, 6975, 342);
    form.title = "Pimbley: Child's Age";
    form.labels.push_back(MakeLabel("Label1", "Select Child's Age...", kTitleFont,
                                    Rect{8, 46, form.width - 16, 36}, true));
    form.frames.push_back(Frame{"Age Group", Rect{24, 92, form.width - 48, 232}, kSmallFont});
    form.options.push_back(
        MakeOption("optEasy", "3 - 4 Years Old", Rect{44, 120, 320, 44}, kLargeOptionFont, 1));
    form.options.push_back(
        MakeOption("optMedium", "5 - 7 Years Old", Rect{44, 188, 320, 44}, kLargeOptionFont, 1));
    form.options.push_back(
        MakeOption("optHard", "8+ Years Old", Rect{44, 256, 320, 44}, kLargeOptionFont, 1));
    // No option starts selected here, so when focus reaches the group it falls on the first
    // option.
    return form;
}

ShellWindow MakeOptionsWindow(const MakerInfo& maker) {
    // There are three groups: 1 for difficulty, 2 for the photo and 3 for the reset. Only the
    // reset group starts with a choice, "No".
    ShellWindow form = QuestionDialog(kOptionsWindow, "Options Menu -- Pimbley", 6165, 7260, 276);
    form.title = "Pimbley: Options";
    form.labels.push_back(
        MakeLabel("Label1", "Game Options...", kTitleFont, Rect{8, 46, form.width - 16, 36}, true));
    const int frameLeft = 12;
    const int frameWidth = form.width - 24;
    form.frames.push_back(
        Frame{"Difficulty Level", Rect{frameLeft, 88, frameWidth, 54}, kSmallFont});
    form.frames.push_back(
        Frame{"Your Child's Photo in the Game", Rect{frameLeft, 148, frameWidth, 54}, kSmallFont});
    form.frames.push_back(Frame{"Yes, I Want To Reset The Game And Start All Over Again",
                                Rect{frameLeft, 208, frameWidth, 54}, kSmallFont});
    form.options.push_back(MakeOption("optEasy", "Easy", Rect{32, 112, 100, 20}, kSmallFont, 1));
    form.options.push_back(
        MakeOption("optMedium", "Normal", Rect{150, 112, 100, 20}, kSmallFont, 1));
    form.options.push_back(MakeOption("optHard", "Hard", Rect{270, 112, 100, 20}, kSmallFont, 1));
    form.options.push_back(MakeOption("optOff", "Off", Rect{32, 172, 100, 20}, kSmallFont, 2));
    form.options.push_back(MakeOption("optOn", "On", Rect{150, 172, 100, 20}, kSmallFont, 2));
    form.options.push_back(MakeOption("optYes", "Yes", Rect{32, 232, 100, 20}, kSmallFont, 3));
    form.options.push_back(MakeOption("optNo", "No", Rect{150, 232, 100, 20}, kSmallFont, 3));
    form.Select("optNo");
    Label label2 = MakeLabel("Label2", MakerLine(maker), kLinkFontLarger,
                             Rect{8, 400, form.width - 16, 18}, true);
    label2.link = true;
    form.labels.push_back(label2);
    Label label3 = MakeLabel("Label3", maker.supportEmail, kLinkFontLarger,
                             Rect{8, 424, form.width - 16, 18}, true);
    label3.link = true;
    form.labels.push_back(label3);
    return form;
}

ShellWindow MakeProgressWindow(const MakerInfo& maker) {
    ShellWindow form;
    form.name = kProgressWindow;
    form.caption = "Form1";
    form.title = "Pimbley: Loading";
    form.width = TwipsToPixels(8445);
    form.height = TwipsToPixels(3135);
    form.back = kLightGreen;
    form.labels.push_back(MakeLabel("Label1", "Loading Game...",
                                    FontSpec{36.0, false, false, false},
                                    Rect{24, 10, form.width - 48, 58}, false));
    form.labels.push_back(MakeLabel("lblPercentLoaded", "0% Loaded",
                                    FontSpec{36.0, false, false, false},
                                    Rect{24, 116, form.width - 48, 58}, false));
    form.labels.push_back(
        MakeLabel("Label2", MakerLine(maker), kLinkFont, Rect{8, 182, form.width - 16, 18}, true));
    // The bar starts with zero width and is not painted until its width is raised.
    form.bar = ProgressBarShape{Rect{24, 72, 0, 41}};
    LoadBorders(form);
    return form;
}

ShellWindow MakeRoleModelWindow(int width, int height) {
    ShellWindow form;
    form.name = kRoleModel;
    form.title = "Pimbley";
    // Sizes below 1 are raised to 1.
    form.width = std::max(width, 1);
    form.height = std::max(height, 1);
    form.back = kKeyGrey;
    return form;
}

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const platform::FontSpec& font,
                                  platform::TextRenderer& renderer) {
    const auto fits = [&](const std::string& line) {
        return renderer.Measure(line, font).w <= width;
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass handles one paragraph ending at a newline or at the end of the text. An empty text
    // still yields one empty line, and a trailing newline yields a final empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        // A carriage return left from a CRLF line end is dropped.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        std::string line;
        std::size_t pos = 0;
        while (pos < paragraph.size()) {
            std::size_t next = paragraph.find(' ', pos);
            if (next == std::string::npos) next = paragraph.size();
            std::string word = paragraph.substr(pos, next - pos);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word joins the current line, with one space, while the result still fits;
            // otherwise the line so far is emitted and the word starts the next one.
            if (fits(candidate)) {
                line = candidate;
            } else {
                if (!line.empty()) lines.push_back(line);
                line.clear();
                // A word wider than the line (a long path) is broken where
                // the line ends, at any character, so that none of it is cut.
                while (!fits(word)) {
                    // At least one character is always taken, so the loop ends even when one
                    // character is wider than the line. Example: if only 3 characters fit,
                    // "abcdefg" gives "abc" and "def", and "g" starts the next line.
                    std::size_t take = 1;
                    while (take < word.size() && fits(word.substr(0, take + 1))) ++take;
                    lines.push_back(word.substr(0, take));
                    word.erase(0, take);
                }
                line = word;
            }
            // Skips the single space after the word; a run of spaces yields empty words between
            // them.
            pos = next + 1;
        }
        // The last line of a paragraph is always emitted, even when empty, so blank lines in the
        // text keep their height.
        lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

ShellWindow MakeMessageWindow(const std::string& text, platform::TextRenderer& textRenderer,
                              int maxWidth, int maxHeight) {
    ShellWindow form;
    form.name = kMessageWindow;
    form.caption = "Pimbley";
    form.title = "Pimbley";
    form.back = kLightOrange;
    const int minWidth = TwipsToPixels(6165);
    // A maxWidth below the 411-pixel minimum is raised to it, and then the widening loop does not
    // run.
    maxWidth = std::max(maxWidth, minWidth);
    constexpr int kTextTop = 48;
    constexpr int kGap = 20;
    constexpr int kBottom = 24;
    const auto heightFor = [&](int width, const FontSpec& font, int& textHeight) {
        const std::size_t lines = WrapText(text, width - 48, font, textRenderer).size();
        const int lineHeight = std::max(textRenderer.Measure("Ag", font).h, 1);
        textHeight = static_cast<int>(lines) * lineHeight;
        // The height is 48 for the text top, plus the text, a 20-pixel gap, the 97-pixel OK button
        // and a 24-pixel bottom margin.
        return kTextTop + textHeight + kGap + kLargeHeight + kBottom;
    };
    // The box keeps its width while the text fits the screen's height; a
    // longer text widens it, then takes smaller letters, up to the screen's
    // size: none of the text is ever cut.
    FontSpec font{12.0, true, false, false};
    int width = minWidth;
    int textHeight = 0;
    int height = heightFor(width, font, textHeight);
    while (height > maxHeight && width < maxWidth) {
        // The width grows by a quarter each step, capped at maxWidth: 411, 513, 641 and so on.
        width = std::min(maxWidth, width + width / 4);
        height = heightFor(width, font, textHeight);
    }
    // The font then shrinks a point at a time, from 12 down to 6 at the least. The height stays as
    // computed even if it is still above maxHeight.
    while (height > maxHeight && font.points > 6.0) {
        font.points -= 1.0;
        height = heightFor(width, font, textHeight);
    }
    form.width = width;
    form.height = height;
    const int textWidth = form.width - 48;
    form.labels.push_back(
        MakeLabel("Title", "Pimbley", kLinkFontLarger, Rect{16, 12, 200, 18}, false));
    // The text label is exactly as tall as its wrapped lines at the width the loops settled on.
    form.labels.push_back(
        MakeLabel("Label1", text, font, Rect{24, kTextTop, textWidth, textHeight}, false));
    const int okTop = kTextTop + textHeight + kGap;
    // OK is centred, kGap below the text.
    AddPair(form, 1, Rect{(form.width - kLargeWidth) / 2, okTop, kLargeWidth, kLargeHeight}, "ok");
    PairHoverPictures(form, 1, 2);
    ShowHover(form, -1);
    LoadBorders(form);
    form.focusPicture = 1;
    return form;
}

}  // namespace pimbley
