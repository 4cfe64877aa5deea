/*
 * Draws shapes into a supersampled Canvas, turns it into an Image, and writes Images to disk as
 * uncompressed BMP or PNG files. Each Canvas shape method maps its position through Map and scales
 * its sizes by scale_. It then hands Fill a bounding box and a point-inside test, and Fill records
 * a colour and a coverage flag for every subpixel whose centre passes. Resolve averages each
 * kSuper x kSuper block, so shapes can be drawn in any order and later ones overwrite earlier
 * ones. WritePng turns kKey pixels transparent, while WriteBmp writes them as ordinary colours.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>

namespace demo {

// Clips per pixel, so offsets may be negative or overhang the edge: a source 4 wide pasted at x =
// -2 writes only its columns 2 and 3, to columns 0 and 1.
void Image::Paste(const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j) {
        for (int i = 0; i < src.width(); ++i) {
            int tx = x + i, ty = y + j;
            if (tx >= 0 && ty >= 0 && tx < w_ && ty < h_) set(tx, ty, src.at(i, j));
        }
    }
}

// Does no bounds checking of its own; every source coordinate sx+i, sy+j goes straight to at().
Image Image::Crop(int sx, int sy, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) out.set(i, j, at(sx + i, sy + j));
    }
    return out;
}

namespace {

// Little-endian, low byte first, as both the BMP header and the zlib stored-block lengths need.
void Put16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

}  // namespace

// Writes a 54-byte header (a 14-byte file header plus a 40-byte info header), then 24-bit pixels
// in blue, green, red order.
bool WriteBmp(const std::filesystem::path& file, const Image& image) {
    const std::uint32_t w = static_cast<std::uint32_t>(image.width());
    const std::uint32_t h = static_cast<std::uint32_t>(image.height());
    // Rounds each row up to a multiple of 4 bytes: w = 5 gives 15 bytes, and (15 + 3) & ~3 = 16,
    // so one padding byte per row.
    const std::uint32_t stride = (w * 3 + 3) & ~3u;
    const std::uint32_t dataSize = stride * h;
    std::string out;
    out.reserve(54 + dataSize);
    out += "BM";
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, w);
    Put32(out, h);  // positive: rows stored bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, dataSize);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (std::uint32_t row = 0; row < h; ++row) {
        // The first stored row is the image's bottom row, matching the positive height written
        // above.
        const int y = static_cast<int>(h - 1 - row);
        for (std::uint32_t x = 0; x < w; ++x) {
            Rgb c = image.at(static_cast<int>(x), y);
            out.push_back(static_cast<char>(c.b));
            out.push_back(static_cast<char>(c.g));
            out.push_back(static_cast<char>(c.r));
        }
        for (std::uint32_t pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // False if the file could not be opened or the write failed.
    return static_cast<bool>(f);
}

namespace {

// Bitwise CRC-32 with inverted start and result, as PNG chunks use. The mask 0u - (crc & 1u) is
// all ones only when the low bit is set, so the polynomial is XORed in without a branch.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Big-endian, the byte order PNG uses for lengths, sizes and CRCs.
void PutBig32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The length counts only the data, but the CRC covers the type plus the data. Exactly four bytes
// are read from type.
void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    PutBig32(png, Crc32(typed));
}

}  // namespace

// Writes no real compression: the scanlines are wrapped in stored deflate blocks, so the file size
// grows linearly with the pixel count.
bool WritePng(const std::filesystem::path& file, const Image& image) {
    const std::uint32_t w = static_cast<std::uint32_t>(image.width());
    const std::uint32_t h = static_cast<std::uint32_t>(image.height());
    // Rows of filter byte 0 and RGBA pixels.
    std::string raw;
    raw.reserve((w * 4 + 1) * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);
        for (std::uint32_t x = 0; x < w; ++x) {
            const Rgb c = image.at(static_cast<int>(x), static_cast<int>(y));
            // kKey pixels become fully transparent black, and every other pixel gets alpha 255.
            const bool key = c == kKey;
            raw.push_back(static_cast<char>(key ? 0 : c.r));
            raw.push_back(static_cast<char>(key ? 0 : c.g));
            raw.push_back(static_cast<char>(key ? 0 : c.b));
            raw.push_back(static_cast<char>(key ? 0 : 255));
        }
    }
    // A zlib stream of stored deflate blocks (at most 65535 bytes each).
    std::string z = "\x78\x01";
    // Adler-32 checksum of the uncompressed scanlines, which closes the zlib stream in big-endian
    // order.
    std::uint32_t a = 1, b = 0;
    for (const char ch : raw) {
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length field is 16 bits. A 100 x 200 image gives (100*4+1)*200 = 80200 raw
    // bytes, split into blocks of 65535 and 14665 bytes.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // The header byte sets the final-block bit only on the last block; its zero type bits mark
        // the block as stored.
        z.push_back(static_cast<char>(at + n >= raw.size() ? 1 : 0));
        Put16(z, static_cast<std::uint32_t>(n));
        // The block length's one's complement, which decoders check against the length.
        Put16(z, static_cast<std::uint32_t>(~n & 0xffff));
        z.append(raw, at, n);
    }
    PutBig32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBig32(header, w);
    PutBig32(header, h);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

Rgb Mix(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Every subpixel starts as kKey with its coverage flag clear, so Resolve leaves untouched pixels
// as Image's constructor makes them.
Canvas::Canvas(int w, int h)
    : w_(w),
      h_(h),
      sw_(w * kSuper),
      sh_(h * kSuper),
      col_(static_cast<size_t>(sw_) * sh_, kKey),
      on_(static_cast<size_t>(sw_) * sh_, 0) {}

// Only affects shapes drawn after the call; pixels already in the buffers stay as they are.
void Canvas::SetTransform(double scale, double dx, double dy) {
    scale_ = scale;
    dx_ = dx;
    dy_ = dy;
}

// Turns the pixel-space box into a clamped subpixel range, adding one to the upper bounds so edge
// samples are included, and tests each subpixel at its centre. With paint false, matching
// subpixels revert to kKey and lose their coverage.
template <class Inside>
void Canvas::Fill(double x0, double y0, double x1, double y1, Rgb c, bool paint, Inside inside) {
    const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * kSuper)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * kSuper)));
    const int sx1 = std::min(sw_, static_cast<int>(std::ceil(x1 * kSuper)) + 1);
    const int sy1 = std::min(sh_, static_cast<int>(std::ceil(y1 * kSuper)) + 1);
    for (int sy = sy0; sy < sy1; ++sy) {
        const double py = (sy + 0.5) / kSuper;
        for (int sx = sx0; sx < sx1; ++sx) {
            const double px = (sx + 0.5) / kSuper;
            if (!inside(px, py)) continue;
            const size_t i = static_cast<size_t>(sy) * sw_ + sx;
            col_[i] = paint ? c : kKey;
            on_[i] = paint ? 1 : 0;
        }
    }
}

// Half-open: the left and top edges are inside and the right and bottom edges are not.
void Canvas::Rect(double x, double y, double w, double h, Rgb c) {
    Pt a = Map(x, y);
    double W = w * scale_, H = h * scale_;
    Fill(a.x, a.y, a.x + W, a.y + H, c, true, [&](double px, double py) {
        return px >= a.x && px < a.x + W && py >= a.y && py < a.y + H;
    });
}

void Canvas::RoundRect(double x, double y, double w, double h, double r, Rgb c) {
    Pt a = Map(x, y);
    // The radius is capped at half of each side, so an oversized r gives a pill or circle instead
    // of overlapping corners.
    double W = w * scale_, H = h * scale_, R = std::min({r * scale_, W / 2, H / 2});
    Fill(a.x, a.y, a.x + W, a.y + H, c, true, [&](double px, double py) {
        if (px < a.x || px >= a.x + W || py < a.y || py >= a.y + H) return false;
        // Clamping to the inner rectangle finds the nearest corner centre; points in the straight
        // parts get distance zero.
        double cx = std::clamp(px, a.x + R, a.x + W - R);
        double cy = std::clamp(py, a.y + R, a.y + H - R);
        double dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= R * R;
    });
}

void Canvas::Circle(double cx, double cy, double r, Rgb c) {
    Ellipse(cx, cy, r, r, c);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgb c) {
    Pt m = Map(cx, cy);
    double RX = rx * scale_, RY = ry * scale_;
    // Zero or negative radii draw nothing.
    if (RX <= 0 || RY <= 0) return;
    Fill(m.x - RX, m.y - RY, m.x + RX, m.y + RY, c, true, [&](double px, double py) {
        double dx = (px - m.x) / RX, dy = (py - m.y) / RY;
        return dx * dx + dy * dy <= 1.0;
    });
}

// Fills by the even-odd rule, with the bounding box taken from the mapped vertices.
void Canvas::Polygon(const std::vector<Pt>& pts, Rgb c) {
    if (pts.size() < 3) return;
    std::vector<Pt> p;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Pt& q : pts) {
        p.push_back(Map(q.x, q.y));
        x0 = std::min(x0, p.back().x);
        y0 = std::min(y0, p.back().y);
        x1 = std::max(x1, p.back().x);
        y1 = std::max(y1, p.back().y);
    }
    Fill(x0, y0, x1, y1, c, true, [&](double px, double py) {
        bool in = false;
        // j trails i, so every edge is visited, including the closing edge from the last vertex
        // back to the first. The straddle test ensures the two y values differ before the
        // division.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            if ((p[i].y > py) != (p[j].y > py) &&
                px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
                in = !in;
            }
        }
        return in;
    });
}

// Fills every point within R of the segment, which gives round caps. A zero-length segment becomes
// a disc because t is forced to 0.
void Canvas::Line(double x1, double y1, double x2, double y2, double width, Rgb c) {
    Pt a = Map(x1, y1), b = Map(x2, y2);
    double R = width * scale_ / 2;
    double vx = b.x - a.x, vy = b.y - a.y;
    double len2 = vx * vx + vy * vy;
    Fill(std::min(a.x, b.x) - R, std::min(a.y, b.y) - R, std::max(a.x, b.x) + R,
         std::max(a.y, b.y) + R, c, true, [&](double px, double py) {
             double t = len2 > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / len2 : 0;
             t = std::clamp(t, 0.0, 1.0);
             double dx = px - (a.x + vx * t), dy = py - (a.y + vy * t);
             return dx * dx + dy * dy <= R * R;
         });
}

// Angles are in degrees. The arc is drawn as 24 chained Line segments whose round caps cover the
// joints; 0 to 90 degrees gives 3.75 degrees per step.
void Canvas::Arc(double cx, double cy, double rx, double ry, double a0, double a1, double width,
                 Rgb c) {
    const int steps = 24;
    double px = 0, py = 0;
    for (int i = 0; i <= steps; ++i) {
        double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180.0;
        double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        if (i > 0) Line(px, py, x, y, width, c);
        px = x;
        py = y;
    }
}

// Grows the border shape by t on each side and its radius by t, so the border stays t thick around
// the corners too.
void Canvas::ORoundRect(double x, double y, double w, double h, double r, Rgb fill, Rgb line,
                        double t) {
    RoundRect(x - t, y - t, w + 2 * t, h + 2 * t, r + t, line);
    RoundRect(x, y, w, h, r, fill);
}

void Canvas::OCircle(double cx, double cy, double r, Rgb fill, Rgb line, double t) {
    Circle(cx, cy, r + t, line);
    Circle(cx, cy, r, fill);
}

void Canvas::OEllipse(double cx, double cy, double rx, double ry, Rgb fill, Rgb line, double t) {
    Ellipse(cx, cy, rx + t, ry + t, line);
    Ellipse(cx, cy, rx, ry, fill);
}

void Canvas::OLine(double x1, double y1, double x2, double y2, double width, Rgb fill, Rgb line,
                   double t) {
    Line(x1, y1, x2, y2, width + 2 * t, line);
    Line(x1, y1, x2, y2, width, fill);
}

// Averages only the covered subpixels, so a pixel's colour is not darkened by the uncovered ones.
Image Canvas::Resolve() const {
    Image out(w_, h_);
    const int n = kSuper * kSuper;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            int count = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < kSuper; ++j) {
                for (int i = 0; i < kSuper; ++i) {
                    size_t k = static_cast<size_t>(y * kSuper + j) * sw_ + (x * kSuper + i);
                    if (!on_[k]) continue;
                    ++count;
                    r += col_[k].r;
                    g += col_[k].g;
                    b += col_[k].b;
                }
            }
            // Pixels with less than half coverage are skipped, while exactly half counts as
            // painted, so edges come out hard rather than blended.
            if (count * 2 < n) continue;
            // Adding count / 2 before dividing rounds the average to the nearest integer.
            Rgb c{static_cast<std::uint8_t>((r + count / 2) / count),
                  static_cast<std::uint8_t>((g + count / 2) / count),
                  static_cast<std::uint8_t>((b + count / 2) / count)};
            if (c == kKey) c.r = 201;  // painted pixels must never read as transparent
            out.set(x, y, c);
        }
    }
    return out;
}

}  // namespace demo
