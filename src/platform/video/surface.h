#pragma once
// A software pixel surface: the back buffer and every loaded picture. All
// drawing is this project's own blitting; SDL only presents the result.
//
// Pixels are stored raw in one of two formats: XRGB8888 (one 32-bit value,
// red in bits 16..23) or RGB565 (one 16-bit value). Colour values handed in
// and out (GetPixel, FillRect, keys) are raw values of the surface's format.
#include <cstdint>
#include <memory>
#include <vector>

namespace pimbley::platform {

class DrawRecorder;

enum class PixelFormat { XRGB8888, RGB565 };

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Colour conversion: each 8-bit channel is divided by 2^(8 - channel bits)
// (remainder dropped) and shifted into place, so RGB(200, 200, 200) is
// 13158600 at 8-8-8 and 52825 at 5-6-5.
std::uint32_t MapRGB(PixelFormat format, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The 8-bit channels of a raw pixel; 5- and 6-bit channels are widened by
// repeating their top bits, so white stays white.
void GetRGB(PixelFormat format, std::uint32_t pixel, std::uint8_t& r, std::uint8_t& g,
            std::uint8_t& b);
// The picture colour that is transparent when drawing and empty when hit
// testing: RGB(200, 200, 200) in the given format.
std::uint32_t KeyColour(PixelFormat format);
int BytesPerPixel(PixelFormat format);

class Surface {
  public:
    // A black surface. Negative sizes count as 0.
    Surface(int width, int height, PixelFormat format);
    // Copied, never moved: a surface left empty by a move could not be drawn
    // from by a recorder that still names it. A copy (and a surface copied
    // over) first has any frame left undrawn into it drawn.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    // A surface that goes while a frame is being recorded, or while an
    // undrawn frame draws from it, has what was recorded from it drawn first.
    ~Surface();

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    int BytesPerPixel() const { return platform::BytesPerPixel(format_); }
    // Bytes from one row to the next.
    int Pitch() const { return width_ * BytesPerPixel(); }
    std::size_t SizeInBytes() const {
        return static_cast<std::size_t>(Pitch()) * static_cast<std::size_t>(height_);
    }
    // The first byte of row y (rows are contiguous, Pitch() bytes apart).
    // Asking for a writable row counts as changing the pixels.
    std::uint8_t* Row(int y);
    const std::uint8_t* Row(int y) const;

    // Raw pixel at (x, y); 0 outside the surface.
    std::uint32_t GetPixel(int x, int y) const;
    // Ignored outside the surface.
    void SetPixel(int x, int y, std::uint32_t pixel);
    // Fills the rectangle, clipped to the surface, with a raw pixel value.
    void FillRect(Rect rect, std::uint32_t pixel);
    void Fill(std::uint32_t pixel) { FillRect(Rect{0, 0, width_, height_}, pixel); }

    // Copies `source`'s rectangle `from` to (toX, toY) on this surface, clipped
    // to both surfaces; a clipped edge moves the other rectangle's edge by the
    // same amount. A source of another format is converted pixel by pixel.
    // Returns false when nothing was left to copy.
    bool Blit(const Surface& source, Rect from, int toX, int toY);
    // As Blit, but source pixels equal to `key` (raw, in the source's format)
    // are not drawn. A picture drawn keyed more than once keeps, per row, the
    // runs of pixels that are not the key, so later draws copy those runs
    // whole instead of testing every pixel; any change to its pixels drops them.
    bool BlitKeyed(const Surface& source, Rect from, int toX, int toY, std::uint32_t key);

    // Whether no pixel of `from` equals `key` (false when `from` reaches
    // beyond the surface), so that a keyed copy of it draws every pixel.
    bool OpaqueWithin(Rect from, std::uint32_t key) const;

    // A number naming the surface's present pixels: a new surface, and every
    // change, gets one never given before; a copy keeps its original's.
    std::uint64_t Version() const;

    // While a recorder is attached, FillRect, SetPixel, Blit and BlitKeyed
    // into this surface are handed to it instead of drawn (the recorder
    // draws them later, in order, perhaps clipped). Null detaches.
    void SetRecorder(DrawRecorder* recorder) { recorder_.to = recorder; }
    DrawRecorder* Recorder() const { return recorder_.to; }

    std::uint32_t MapRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return platform::MapRGB(format_, r, g, b);
    }
    void GetRGB(std::uint32_t pixel, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const {
        platform::GetRGB(format_, pixel, r, g, b);
    }
    std::uint32_t KeyColour() const { return platform::KeyColour(format_); }

    // A copy in another format (channels as MapRGB/GetRGB convert them).
    std::unique_ptr<Surface> ConvertTo(PixelFormat format) const;

    struct KeyRuns;
    struct Span;

  private:
    friend class DrawRecorder;

    // Every write to the pixels goes through this or PixelsChanged, so the
    // runs are never stale.
    std::uint8_t* WritableRow(int y);
    void PixelsChanged() {
        if (undrawn_.frameOf != nullptr || undrawn_.uses != 0) BeforeUndrawnFrameSpoilt();
        keyRuns_.reset();
        keyedDrawsSinceChange_ = 0;
        versionStale_ = true;
    }
    // A frame left undrawn into this surface is drawn before its pixels are read.
    void BeforeRead() const;
    // Before this surface's pixels change: the undrawn frames into it or
    // from it are drawn.
    void BeforeUndrawnFrameSpoilt() const;
    // The runs for `key`, or null while they are not worth building yet.
    const KeyRuns* RunsFor(std::uint32_t key) const;
    const KeyRuns& BuildRunsFor(std::uint32_t key) const;
    template <class Pixel>
    void BuildRuns(KeyRuns& runs) const;
    template <class Pixel>
    void DrawKeyed(const Surface& source, const KeyRuns* runs, const Span& span, std::uint32_t key);

    int width_;
    int height_;
    PixelFormat format_;
    // One of the two holds the pixels, by format; typed storage keeps every
    // access well-defined.
    std::vector<std::uint32_t> pixels32_;
    std::vector<std::uint16_t> pixels16_;
    // Shared between copies, which start with the same pixels; rebuilt on
    // demand after a change or for another key.
    mutable std::shared_ptr<const KeyRuns> keyRuns_;
    mutable int keyedDrawsSinceChange_ = 0;
    // Given out lazily, so that drawing pixel by pixel costs nothing extra.
    mutable std::uint64_t version_ = 0;
    mutable bool versionStale_ = true;
    // Not passed on to copies: a copy of the back buffer is not drawn through.
    struct RecorderLink {
        DrawRecorder* to = nullptr;
        RecorderLink() = default;
        RecorderLink(const RecorderLink&) {}
        RecorderLink& operator=(const RecorderLink&) { return *this; }
    };
    RecorderLink recorder_;
    // Neither passed on to copies: the recorder whose undrawn frame is aimed
    // at this surface, and how many steps of undrawn frames draw from it.
    struct UndrawnLink {
        DrawRecorder* frameOf = nullptr;
        std::uint32_t uses = 0;
        UndrawnLink() = default;
        UndrawnLink(const UndrawnLink&) {}
        UndrawnLink& operator=(const UndrawnLink&) { return *this; }
    };
    mutable UndrawnLink undrawn_;
};

}  // namespace pimbley::platform
