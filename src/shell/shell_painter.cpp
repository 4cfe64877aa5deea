/*
 * Renders a whole launcher window into a new 8-8-8 surface in a fixed order: back colour, the
 * optional figure, frames, option buttons, labels, the progress bar, visible picture buttons, then
 * the bevel lines, so later parts cover earlier ones. Picture buttons use the bitmaps that
 * LoadFaces stores once in faces_, keyed by face name. A face without a loaded bitmap is drawn
 * instead as a raised button whose caption comes from FaceCaption. All text goes through the
 * TextRenderer held by reference, so the renderer must outlive the painter.
 */
#include "shell/shell_painter.h"

#include <algorithm>
#include <cmath>

#include "content/text_file.h"
#include "engine/pictures.h"

namespace pimbley {

namespace {

using platform::Rect;
using platform::Surface;

const char* const kFaces[] = {"play",     "productpage", "website", "options",
                              "minimize", "beep",        "close",   "ok"};

std::uint32_t Pixel(const Surface& surface, Rgb c) {
    return surface.MapRGB(c.r, c.g, c.b);
}

void Fill(Surface& surface, Rect rect, Rgb c) {
    surface.FillRect(rect, Pixel(surface, c));
}

// A horizontal or vertical line from (x1, y1) towards (x2, y2), the end point
// left out, as the toolkit's line controls draw it.
void Line(Surface& surface, int x1, int y1, int x2, int y2, Rgb c) {
    // Only axis-aligned lines are drawn, and a diagonal request draws nothing. For example, (2, 5)
    // to (6, 5) sets x = 2 to 5.
    const std::uint32_t p = Pixel(surface, c);
    if (y1 == y2) {
        for (int x = std::min(x1, x2); x < std::max(x1, x2); ++x) surface.SetPixel(x, y1, p);
    } else if (x1 == x2) {
        for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y) surface.SetPixel(x1, y, p);
    }
}

// A raised button with its caption, for a face that has no picture.
void DrawPlainFace(Surface& surface, platform::TextRenderer& text, Rect r, const std::string& face,
                   bool highlighted) {
    const Rgb fill = highlighted ? Rgb{255, 255, 192} : Rgb{236, 233, 216};
    Fill(surface, r, fill);
    const Rgb white{255, 255, 255};
    const Rgb shadow{128, 128, 128};
    const Rgb black{0, 0, 0};
    // Line leaves out its end point, so the white top and left edges stop one pixel short. The
    // black bottom and right edges run one pixel further and take the corners, and the grey lines
    // sit one pixel inside the black ones.
    Line(surface, r.x, r.y, r.x + r.w - 1, r.y, white);
    Line(surface, r.x, r.y, r.x, r.y + r.h - 1, white);
    Line(surface, r.x, r.y + r.h - 1, r.x + r.w, r.y + r.h - 1, black);
    Line(surface, r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h, black);
    Line(surface, r.x + 1, r.y + r.h - 2, r.x + r.w - 1, r.y + r.h - 2, shadow);
    Line(surface, r.x + r.w - 2, r.y + 1, r.x + r.w - 2, r.y + r.h - 1, shadow);
    // Buttons taller than 40 pixels, such as the 97-pixel large ones, get the larger caption; the
    // 33-pixel title-bar buttons get 12 points.
    const platform::FontSpec font{r.h > 40 ? 20.25 : 12.0, true, false, false};
    const std::string caption = FaceCaption(face);
    const platform::TextSize size = text.Measure(caption, font);
    // The caption is centred by halving the spare room. A caption wider than the button gets a
    // negative offset and starts left of it.
    text.Draw(surface, r.x + (r.w - size.w) / 2, r.y + (r.h - size.h) / 2, caption, font,
              kDarkBlue.r, kDarkBlue.g, kDarkBlue.b);
}

// The focus ring: a dotted rectangle, every other pixel dark.
void DottedRect(Surface& surface, Rect r, Rgb c) {
    const std::uint32_t p = Pixel(surface, c);
    for (int x = r.x; x < r.x + r.w; ++x) {
        // Only even offsets from the corner are set: with w = 5, the top and bottom rows get
        // offsets 0, 2 and 4.
        if ((x - r.x) % 2 != 0) continue;
        surface.SetPixel(x, r.y, p);
        surface.SetPixel(x, r.y + r.h - 1, p);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        if ((y - r.y) % 2 != 0) continue;
        surface.SetPixel(r.x, y, p);
        surface.SetPixel(r.x + r.w - 1, y, p);
    }
}

}  // namespace

std::string FaceCaption(const std::string& face) {
    if (face == "play") return "Play";
    if (face == "productpage") return "Product Page";
    if (face == "website") return "Web Site";
    if (face == "options") return "Options";
    if (face == "ok") return "OK";
    if (face == "minimize") return "_";
    if (face == "beep") return "!";
    if (face == "close") return "X";
    // An unknown face shows its own name as the caption.
    return face;
}

void ShellPainter::LoadFaces(const std::string& appPath) {
    for (const char* face : kFaces) {
        // The path relative to appPath is passed to LoadPictureFile as its first argument,
        // alongside the full path.
        const std::string normal = std::string("\\Info\\launcher\\") + face + ".bmp";
        const std::string hover = std::string("\\Info\\launcher\\") + face + "_hover.bmp";
        std::shared_ptr<Surface> a;
        std::shared_ptr<Surface> b;
        // The faces are optional content: without them the plain ones serve.
        if (FileExists(appPath + normal)) {
            a = LoadPictureFile(normal, platform::PixelFormat::XRGB8888, appPath + normal, 0);
        }
        if (FileExists(appPath + hover)) {
            b = LoadPictureFile(hover, platform::PixelFormat::XRGB8888, appPath + hover, 0);
        }
        // Every face gets an entry even when both surfaces stay empty; DrawPicture then falls back
        // to the plain face.
        faces_[face] = {a, b};
    }
}

void ShellPainter::DrawPicture(Surface& surface, const PictureButton& picture) const {
    // Even indices are the hover twins made by AddPair, so they take the second surface of the
    // pair.
    const bool highlighted = picture.index % 2 == 0;
    if (auto found = faces_.find(picture.face); found != faces_.end()) {
        const std::shared_ptr<Surface>& face =
            highlighted ? found->second.second : found->second.first;
        if (face) {
            // A picture box shows its picture from the corner, clipped to the
            // box; the key colour around a round face lets the window show.
            surface.BlitKeyed(*face,
                              Rect{0, 0, std::min(face->Width(), picture.rect.w),
                                   std::min(face->Height(), picture.rect.h)},
                              picture.rect.x, picture.rect.y, face->KeyColour());
            return;
        }
    }
    // Reached when the face has no entry or the bitmap it needs was not loaded.
    DrawPlainFace(surface, text_, picture.rect, picture.face, highlighted);
}

void ShellPainter::DrawLabel(Surface& surface, const Label& label) const {
    platform::FontSpec font = label.font;
    if (label.hot) {
        // Only the local copy of the font changes, so the label keeps its own font.
        font.underline = true;
        font.italic = true;
    }
    const std::vector<std::string> lines = WrapText(label.text, label.rect.w, font, text_);
    // Every line advances by the height of "Ag" in the final font, whatever its own letters. Lines
    // that go past the rectangle's height are still drawn.
    const int lineHeight = text_.Measure("Ag", font).h;
    int y = label.rect.y;
    for (const std::string& line : lines) {
        int x = label.rect.x;
        if (label.centred) x += (label.rect.w - text_.Measure(line, font).w) / 2;
        text_.Draw(surface, x, y, line, font, label.colour.r, label.colour.g, label.colour.b);
        y += lineHeight;
    }
}

void ShellPainter::DrawFrame(Surface& surface, const Frame& frame, Rgb back) const {
    const platform::TextSize caption = text_.Measure(frame.caption, frame.font);
    const Rect& r = frame.rect;
    // The top edge runs through the middle of the caption's height, so the caption sits across it.
    const int top = r.y + caption.h / 2;
    const Rgb shadow{128, 128, 128};
    const Rgb white{255, 255, 255};
    // The etched edge: a grey line with a white one inside and below it.
    Line(surface, r.x, top, r.x + r.w - 1, top, shadow);
    Line(surface, r.x, top, r.x, r.y + r.h - 1, shadow);
    Line(surface, r.x, r.y + r.h - 2, r.x + r.w - 1, r.y + r.h - 2, shadow);
    Line(surface, r.x + r.w - 2, top, r.x + r.w - 2, r.y + r.h - 1, shadow);
    Line(surface, r.x + 1, top + 1, r.x + r.w - 2, top + 1, white);
    Line(surface, r.x + 1, top + 1, r.x + 1, r.y + r.h - 2, white);
    Line(surface, r.x, r.y + r.h - 1, r.x + r.w, r.y + r.h - 1, white);
    Line(surface, r.x + r.w - 1, top, r.x + r.w - 1, r.y + r.h, white);
    if (frame.caption.empty()) return;
    // The back colour blanks the edge under the caption, with 2 pixels to spare on each side: the
    // fill starts at r.x + 6 and the text at r.x + 8.
    Fill(surface, Rect{r.x + 6, r.y, caption.w + 4, caption.h}, back);
    text_.Draw(surface, r.x + 8, r.y, frame.caption, frame.font, kDarkBlue.r, kDarkBlue.g,
               kDarkBlue.b);
}

void ShellPainter::DrawOption(Surface& surface, const OptionButton& option, bool focused) const {
    // The classic round button: a sunken ring around a white well, with a
    // black dot when selected.
    // The button grows with its caption: 12 pixels beside small letters, more
    // beside large ones (the age question's), so the two look of one size.
    const platform::TextSize size = text_.Measure(option.caption, option.font);
    // Example: a caption 16 pixels high gives 10, which is raised to the 12 minimum; one 40 high
    // gives 25.
    const int diameter = std::max(12, size.h * 5 / 8);
    // Distances are scaled to a 12-unit square, so the bands below keep their proportions at any
    // diameter, with radius 6 as the outer edge.
    const double unit = diameter / 12.0;
    const int left = option.rect.x;
    const int top = option.rect.y + (option.rect.h - diameter) / 2;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // Offsets are measured from the middle of the square; with diameter 12 the middle is
            // at 5.5.
            const double dx = x - (diameter - 1) / 2.0;
            const double dy = y - (diameter - 1) / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy) / unit;
            // Pixels on the top-left side of the diagonal through the centre get the darker ring
            // colours.
            const bool upperLeft = dx + dy < 0;
            Rgb c;
            // The bands are: up to 4 units the white well, with the black dot up to 1.8 when
            // selected; 4 to 5 the inner ring; 5 to 6 the outer ring.
            if (d <= 4.0) {
                c = option.selected && d <= 1.8 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
            } else if (d <= 5.0) {
                c = upperLeft ? Rgb{64, 64, 64} : Rgb{212, 208, 200};
            } else if (d <= 6.0) {
                c = upperLeft ? Rgb{128, 128, 128} : Rgb{255, 255, 255};
            } else {
                // Pixels outside the circle are skipped, so whatever was drawn there before shows
                // through.
                continue;
            }
            surface.SetPixel(left + x, top + y, Pixel(surface, c));
        }
    }
    const int textTop = option.rect.y + (option.rect.h - size.h) / 2;
    // The caption starts 6 pixels right of the circle and is centred vertically in the option's
    // rectangle, like the circle.
    text_.Draw(surface, left + diameter + 6, textTop, option.caption, option.font, kDarkBlue.r,
               kDarkBlue.g, kDarkBlue.b);
    if (focused) {
        // The focus ring surrounds only the caption, starting 3 pixels to its left and reaching
        // one pixel above and below.
        DottedRect(surface, Rect{left + diameter + 3, textTop - 1, size.w + 6, size.h + 2},
                   kDarkBlue);
    }
}

std::unique_ptr<Surface> ShellPainter::Paint(const ShellWindow& form, const Surface* figure) const {
    auto surface =
        std::make_unique<Surface>(form.width, form.height, platform::PixelFormat::XRGB8888);
    surface->Fill(Pixel(*surface, form.back));
    if (figure != nullptr) {
        surface->BlitKeyed(*figure, Rect{0, 0, figure->Width(), figure->Height()}, 0, 0,
                           figure->KeyColour());
    }
    for (const Frame& frame : form.frames) DrawFrame(*surface, frame, form.back);
    for (const OptionButton& option : form.options) {
        DrawOption(*surface, option, option.name == form.focusOption);
    }
    for (const Label& label : form.labels) DrawLabel(*surface, label);
    // A zero-width bar, which is how the progress window starts, draws nothing.
    if (form.bar && form.bar->rect.w > 0) {
        const Rect r = form.bar->rect;
        Fill(*surface, r, form.bar->fill);
        // A dark border with its corners curved in.
        Line(*surface, r.x + 2, r.y, r.x + r.w - 2, r.y, form.bar->border);
        Line(*surface, r.x + 2, r.y + r.h - 1, r.x + r.w - 2, r.y + r.h - 1, form.bar->border);
        Line(*surface, r.x, r.y + 2, r.x, r.y + r.h - 2, form.bar->border);
        Line(*surface, r.x + r.w - 1, r.y + 2, r.x + r.w - 1, r.y + r.h - 2, form.bar->border);
        const std::uint32_t back = Pixel(*surface, form.back);
        const std::uint32_t border = Pixel(*surface, form.bar->border);
        // Each tuple is a corner plus the direction pointing into the bar. The corner and its two
        // neighbours along the edges take the back colour, and the diagonal pixel takes the border
        // colour, which rounds the corner.
        for (const auto& [cx, cy, sx, sy] :
             {std::tuple{r.x, r.y, 1, 1}, std::tuple{r.x + r.w - 1, r.y, -1, 1},
              std::tuple{r.x, r.y + r.h - 1, 1, -1},
              std::tuple{r.x + r.w - 1, r.y + r.h - 1, -1, -1}}) {
            surface->SetPixel(cx, cy, back);
            surface->SetPixel(cx + sx, cy, back);
            surface->SetPixel(cx, cy + sy, back);
            surface->SetPixel(cx + sx, cy + sy, border);
        }
    }
    for (const PictureButton& picture : form.pictures) {
        if (!picture.visible) continue;
        DrawPicture(*surface, picture);
        // Both pictures of a pair map to the normal (odd) number, so the ring follows whichever
        // twin is showing. A focusPicture of 0 means no picture has focus.
        const int normal = picture.index % 2 == 1 ? picture.index : picture.index - 1;
        if (form.focusPicture != 0 && normal == form.focusPicture) {
            const Rect& r = picture.rect;
            // The ring sits 6 pixels inside large buttons and 3 pixels inside small ones.
            const int inset = r.h > 40 ? 6 : 3;
            DottedRect(*surface, Rect{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset},
                       kDarkBlue);
        }
    }
    // The bevel lines go last, over everything else.
    for (const BevelLine& line : form.lines)
        Line(*surface, line.x1, line.y1, line.x2, line.y2, line.colour);
    return surface;
}

}  // namespace pimbley
