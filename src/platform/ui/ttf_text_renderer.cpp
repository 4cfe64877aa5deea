/*
 * The text renderer built on SDL_ttf. The constructor starts SDL_ttf and asks font_lookup for a
 * font file. Font opens one TTF_Font for each combination of bold, italic, underline and pixel
 * size, and caches a null entry as well when opening fails, so later calls go straight to
 * BitmapFont without trying again. Measure and Draw pass the text on as UTF-8. Draw blends the
 * rendered glyphs' alpha over the target surface pixel by pixel.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "platform/ui/bitmap_font.h"
#include "platform/ui/font_lookup.h"
#include "platform/ui/text_renderer.h"

namespace pimbley::platform {

namespace {

// 8-bit text is Windows-1252; the printable Latin-1 part maps one to one and
// the rest of the upper half becomes '?'.
std::string ToUtf8(const std::string& text) {
    // Every byte yields one or two output bytes, so the input size is a lower bound for the
    // reserve. For example, 0xE9 becomes 0xC3 0xA9, while 0x85 becomes '?'.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out.push_back(c);
        } else if (u >= 0xa0) {
            out.push_back(static_cast<char>(0xc0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3f)));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

class TtfTextRenderer final : public TextRenderer {
  public:
    TtfTextRenderer() {
        // When TTF_Init fails, file_ stays empty, so the note below is printed and every call uses
        // the built-in letters.
        ready_ = TTF_Init() == 0;
        if (ready_) file_ = FindDialogFontFile();
        if (file_.empty()) {
            std::fprintf(stderr,
                         "pimbley: no font was found; dialog texts are drawn in the built-in "
                         "letters\n");
        }
    }
    ~TtfTextRenderer() override {
        for (auto& [key, font] : fonts_) {
            if (font != nullptr) TTF_CloseFont(font);
        }
        // Runs after every cached font has been closed, and only when TTF_Init succeeded.
        if (ready_) TTF_Quit();
    }
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    // failed_ is set once the found file could not be opened.
    bool HasFont() const override { return ready_ && !file_.empty() && !failed_; }

    TextSize Measure(const std::string& text, const FontSpec& spec) override {
        TTF_Font* font = Font(spec);
        if (font == nullptr) {
            const int scale = BitmapFont::ScaleFor(FontPixels(spec.points));
            return TextSize{BitmapFont::Width(text, scale), BitmapFont::LineHeight(scale)};
        }
        int w = 0;
        int h = 0;
        // When SDL_ttf cannot size the text, the result is 0 x 0.
        if (TTF_SizeUTF8(font, ToUtf8(text).c_str(), &w, &h) != 0) return {};
        return TextSize{w, h};
    }

    void Draw(Surface& surface, int x, int y, const std::string& text, const FontSpec& spec,
              std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
        if (text.empty()) return;
        TTF_Font* font = Font(spec);
        if (font == nullptr) {
            BitmapFont::Draw(surface, x, y, text, BitmapFont::ScaleFor(FontPixels(spec.points)),
                             surface.MapRGB(r, g, b), spec.bold, spec.italic, spec.underline);
            return;
        }
        const SDL_Color colour{r, g, b, 255};
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, ToUtf8(text).c_str(), colour);
        if (rendered == nullptr) return;
        // In ARGB8888 each pixel's alpha is its top byte, which the loop reads with >> 24.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (argb == nullptr) return;
        SDL_LockSurface(argb);
        for (int row = 0; row < argb->h; ++row) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch);
            for (int col = 0; col < argb->w; ++col) {
                const std::uint32_t alpha = pixels[col] >> 24;
                if (alpha == 0) continue;
                const int px = x + col;
                const int py = y + row;
                // Clipping is done per pixel, so text starting at negative coordinates still shows
                // its visible part.
                if (px < 0 || py < 0 || px >= surface.Width() || py >= surface.Height()) continue;
                std::uint8_t br = 0;
                std::uint8_t bg = 0;
                std::uint8_t bb = 0;
                surface.GetRGB(surface.GetPixel(px, py), br, bg, bb);
                const auto mix = [alpha](std::uint8_t over, std::uint8_t under) {
                    // Rounded blend. For example, alpha 128 of 255 over 0 gives (32640 + 127) /
                    // 255 = 128.
                    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) /
                                                     255);
                };
                surface.SetPixel(px, py, surface.MapRGB(mix(r, br), mix(g, bg), mix(b, bb)));
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }

  private:
    TTF_Font* Font(const FontSpec& spec) {
        if (!ready_) return nullptr;
        // The key holds pixels, not points. For example, 9 pt and 9.1 pt both round to 12 px and
        // share one font.
        const int px = FontPixels(spec.points);
        const auto key = std::make_tuple(spec.bold, spec.italic, spec.underline, px);
        if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
        TTF_Font* font = nullptr;
        if (!file_.empty()) font = TTF_OpenFont(file_.c_str(), px);
        if (font == nullptr) {
            // A file that cannot be read: the built-in letters serve.
            if (!file_.empty() && !failed_) {
                std::fprintf(stderr, "pimbley: the font %s cannot be read (%s)\n", file_.c_str(),
                             TTF_GetError());
            }
            // The message above is printed once, because failed_ is already true on every later
            // failure.
            failed_ = !file_.empty();
        } else {
            // One face serves every style: the weight and slant are drawn.
            TTF_SetFontStyle(font, (spec.bold ? TTF_STYLE_BOLD : 0) |
                                       (spec.italic ? TTF_STYLE_ITALIC : 0) |
                                       (spec.underline ? TTF_STYLE_UNDERLINE : 0));
            TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        }
        // A null is cached as well, so a file that cannot be read is not opened again for this
        // style and size.
        fonts_[key] = font;
        return font;
    }

    bool ready_ = false;
    bool failed_ = false;
    std::string file_;
    std::map<std::tuple<bool, bool, bool, int>, TTF_Font*> fonts_;
};

}  // namespace

int FontPixels(double points) {
    // For example, 9 pt gives lround(12.0) = 12 px, and 10 pt gives lround(13.33) = 13 px.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

std::unique_ptr<TextRenderer> CreateTextRenderer() {
    // Always returns a renderer, even when SDL_ttf or the font is unavailable; it then falls back
    // to the built-in letters.
    return std::make_unique<TtfTextRenderer>();
}

}  // namespace pimbley::platform
