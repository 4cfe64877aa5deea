#pragma once
// Pictures for the demo: a supersampled drawing canvas with a few friendly
// shapes, the resolved 24-bit image, and the BMP writer. The key colour
// RGB(200, 200, 200) marks transparent pixels; nothing drawn ever ends up
// exactly that colour.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace demo {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kKey{200, 200, 200};

struct Pt {
    double x = 0, y = 0;
};

// A resolved picture: every pixel is either kKey (transparent) or painted.
class Image {
  public:
    Image() = default;
    Image(int w, int h, Rgb fill = kKey) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

    int width() const { return w_; }
    int height() const { return h_; }
    Rgb at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void set(int x, int y, Rgb c) { px_[static_cast<size_t>(y) * w_ + x] = c; }
    // Copies `src` into this image with its top-left corner at (x, y), key pixels included.
    void Paste(const Image& src, int x, int y);
    // Copies the w x h block at (sx, sy) of this image into a new image.
    Image Crop(int sx, int sy, int w, int h) const;
    const std::vector<Rgb>& pixels() const { return px_; }

  private:
    int w_ = 0, h_ = 0;
    std::vector<Rgb> px_;
};

// Writes an uncompressed bottom-up 24-bit BMP. Returns false on an I/O error.
bool WriteBmp(const std::filesystem::path& file, const Image& image);

// Writes an 8-bit RGBA PNG (stored, not compressed) in which key pixels are
// fully transparent: the form desktops take icons in. False on an I/O error.
bool WritePng(const std::filesystem::path& file, const Image& image);

// Draws at `kSuper` x `kSuper` samples per pixel. A pixel is painted when at
// least half its samples are; its colour is then the mean of the painted
// samples. Edges inside a figure come out smooth while the outer edge stays a
// clean cut against the key colour, which colour-keyed blitting needs.
class Canvas {
  public:
    static constexpr int kSuper = 3;

    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }

    // Shape coordinates are mapped as p * scale + offset before drawing.
    void SetTransform(double scale, double dx, double dy);
    void ResetTransform() { SetTransform(1, 0, 0); }

    void Rect(double x, double y, double w, double h, Rgb c);
    void RoundRect(double x, double y, double w, double h, double r, Rgb c);
    void Circle(double cx, double cy, double r, Rgb c);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c);
    void Polygon(const std::vector<Pt>& pts, Rgb c);
    // A thick line with round ends (a capsule).
    void Line(double x1, double y1, double x2, double y2, double width, Rgb c);
    // A thick elliptic arc; angles in degrees, 0 = right, 90 = down.
    void Arc(double cx, double cy, double rx, double ry, double a0, double a1, double width, Rgb c);

    // Outlined helpers: the outline is drawn first, `t` pixels wider.
    void ORoundRect(double x, double y, double w, double h, double r, Rgb fill, Rgb line, double t);
    void OCircle(double cx, double cy, double r, Rgb fill, Rgb line, double t);
    void OEllipse(double cx, double cy, double rx, double ry, Rgb fill, Rgb line, double t);
    void OLine(double x1, double y1, double x2, double y2, double width, Rgb fill, Rgb line,
               double t);

    Image Resolve() const;

  private:
    template <class Inside>
    void Fill(double x0, double y0, double x1, double y1, Rgb c, bool paint, Inside inside);
    Pt Map(double x, double y) const { return {x * scale_ + dx_, y * scale_ + dy_}; }

    int w_, h_;
    int sw_, sh_;
    std::vector<Rgb> col_;
    std::vector<std::uint8_t> on_;
    double scale_ = 1, dx_ = 0, dy_ = 0;
};

// Mixes two colours; t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t);

}  // namespace demo
