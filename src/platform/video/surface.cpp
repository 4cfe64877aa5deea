/*
 * Implements software surfaces: typed pixel storage, clipping, fills, plain and keyed blits, and
 * colour conversion. Every write goes through Row, WritableRow or PixelsChanged. These first draw
 * any undrawn frame tied to the surface, then drop the cached key runs and mark the version stale;
 * reads go through BeforeRead. While a DrawRecorder is attached, fills, pixel writes and blits are
 * recorded instead of drawn. Keyed blits from a picture use per-row runs of non-key pixels, built
 * from the second keyed draw since its last change on.
 */
#include "platform/video/surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "platform/video/draw_recorder.h"

namespace pimbley::platform {

// The part of a blit left after clipping to both surfaces.
struct Surface::Span {
    // Source start, destination start and size, all already inside both surfaces.
    int sx, sy, dx, dy, w, h;
};

namespace {

using Span = Surface::Span;

// Clips one axis: source start s of length n within [0, sourceSize), destination
// start d within [0, destSize). Works in 64 bits since frame fields are 32-bit.
bool ClipAxis(long long& s, long long& d, long long& n, long long sourceSize, long long destSize) {
    // A source start before 0 moves the destination start by the same amount: s = -3, d = 10, n =
    // 8 becomes s = 0, d = 13, n = 5.
    if (s < 0) {
        d -= s;
        n += s;
        s = 0;
    }
    if (s + n > sourceSize) n = sourceSize - s;
    // A destination start before 0 moves the source start forward instead: d = -4, s = 2, n = 10
    // becomes d = 0, s = 6, n = 6, leaving s + n unchanged, so the earlier source clip still
    // holds.
    if (d < 0) {
        s -= d;
        n += d;
        d = 0;
    }
    if (d + n > destSize) n = destSize - d;
    // n may end at 0 or below when the rectangle lies wholly outside either surface.
    return n > 0;
}

// Empty rectangles are rejected before clipping. The 64-bit copies keep from.x + from.w from
// overflowing; the clipped values fit back in int because they lie within the surface sizes.
std::optional<Span> Clip(const Surface& source, Rect from, int toX, int toY, const Surface& dest) {
    long long sx = from.x, sy = from.y, w = from.w, h = from.h;
    long long dx = toX, dy = toY;
    if (w <= 0 || h <= 0) return std::nullopt;
    if (!ClipAxis(sx, dx, w, source.Width(), dest.Width())) return std::nullopt;
    if (!ClipAxis(sy, dy, h, source.Height(), dest.Height())) return std::nullopt;
    return Span{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(dx),
                static_cast<int>(dy), static_cast<int>(w),  static_cast<int>(h)};
}

template <class Pixel>
const Pixel* SourceRow(const Surface& s, int y, int x) {
    // Reads the row's bytes as pixels of the given type and offsets by x pixels, not bytes.
    return reinterpret_cast<const Pixel*>(s.Row(y)) + x;
}

template <class Pixel>
Pixel* DestRow(std::uint8_t* row, int x) {
    return reinterpret_cast<Pixel*>(row) + x;
}

// Written as a select rather than a branch so the compiler can vectorise it.
template <class Pixel>
void KeyedRow(const Pixel* __restrict src, Pixel* __restrict dst, int n, Pixel key) {
    // Each key pixel rewrites the destination with its own value, so every one of the n
    // destination pixels is stored whether drawn or not.
    for (int i = 0; i < n; ++i) {
        const Pixel v = src[i];
        dst[i] = v == key ? dst[i] : v;
    }
}

// A row whose opaque runs are shorter than this on average is cheaper to
// test pixel by pixel than to copy run by run.
constexpr int kShortestWorthwhileRun = 16;

// A short copy, inlined: a sprite row is a few hundred bytes at most, where
// the call into the library's memcpy costs as much as the copy itself.
inline void CopyBytes(std::uint8_t* __restrict to, const std::uint8_t* __restrict from,
                      std::size_t n) {
    // Over 512 bytes the library copy is used; the source and destination must not overlap, as
    // __restrict requires.
    if (n > 512) {
        std::memcpy(to, from, n);
        return;
    }
    // For n = 50: one 32-byte block (i = 32), then a 16-byte block (i = 48), then bytes 34..49,
    // overlapping two bytes already copied.
    if (n >= 16) {
        std::size_t i = 0;
        for (; i + 32 <= n; i += 32) std::memcpy(to + i, from + i, 32);
        if (i + 16 <= n) {
            std::memcpy(to + i, from + i, 16);
            i += 16;
        }
        // The last 16 bytes, overlapping what was copied already.
        if (i < n) std::memcpy(to + n - 16, from + n - 16, 16);
        return;
    }
    // Two overlapping copies cover any n from 8 to 15: n = 11 copies bytes 0..7 and 3..10.
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + n - 2, from + n - 2, 2);
    } else if (n == 1) {
        *to = *from;
    }
}

template <class Pixel>
void CopyRuns(const Pixel* sourceRow, Pixel* destRow, const std::uint32_t* runs,
              const std::uint32_t* runsEnd, int sx, int w) {
    // Runs are in source columns, ascending. Each is clipped to [sx, sx + w) and written at (begin
    // - sx) on the destination row. Example: run [5, 30), sx = 10, w = 15 copies columns 10..24 to
    // destination offsets 0..14.
    const std::uint32_t from = static_cast<std::uint32_t>(sx),
                        to = static_cast<std::uint32_t>(sx + w);
    for (; runs != runsEnd; runs += 2) {
        // Runs ascend, so the first one starting at or past the span's end ends the search.
        if (runs[0] >= to) break;
        const std::uint32_t begin = std::max(runs[0], from), end = std::min(runs[1], to);
        if (begin < end)
            CopyBytes(reinterpret_cast<std::uint8_t*>(destRow + (begin - from)),
                      reinterpret_cast<const std::uint8_t*>(sourceRow + begin),
                      (end - begin) * sizeof(Pixel));
    }
}

}  // namespace

// Per row, the half-open column ranges [begin, end) of pixels that are not
// the key, flattened as begin, end pairs. A dense row (many short runs) keeps
// none and is drawn pixel by pixel instead.
struct Surface::KeyRuns {
    // The raw key the runs were built for; a draw with another key rebuilds them.
    std::uint32_t key = 0;
    std::vector<std::uint32_t> rowStart;  // index into runs; height + 1 entries
    std::vector<std::uint32_t> runs;
    std::vector<std::uint8_t> dense;  // 1 for a row drawn pixel by pixel
    // How many rows above each row (height + 1 entries) hold no key at all,
    // so that a block of such rows is known opaque at once.
    std::vector<std::uint32_t> opaqueRowsAbove;
};

// 2 bytes for RGB565, 4 for any other format.
int BytesPerPixel(PixelFormat format) {
    return format == PixelFormat::RGB565 ? 2 : 4;
}

std::uint32_t MapRGB(PixelFormat format, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (format == PixelFormat::RGB565) {
        // Red lands in bits 11..15, green in 5..10, blue in 0..4; the top bits of the 32-bit
        // result stay 0.
        return (static_cast<std::uint32_t>(r / 8) << 11) |
               (static_cast<std::uint32_t>(g / 4) << 5) | static_cast<std::uint32_t>(b / 8);
    }
    // The top byte stays 0.
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

void GetRGB(PixelFormat format, std::uint32_t pixel, std::uint8_t& r, std::uint8_t& g,
            std::uint8_t& b) {
    if (format == PixelFormat::RGB565) {
        const std::uint32_t r5 = (pixel >> 11) & 0x1F, g6 = (pixel >> 5) & 0x3F, b5 = pixel & 0x1F;
        // Widening does not give back the 8-bit value MapRGB took: 200 maps to 25 and reads back
        // as 206 for red and blue, and to 50, read back as 203, for green.
        r = static_cast<std::uint8_t>((r5 << 3) | (r5 >> 2));
        g = static_cast<std::uint8_t>((g6 << 2) | (g6 >> 4));
        b = static_cast<std::uint8_t>((b5 << 3) | (b5 >> 2));
        return;
    }
    r = static_cast<std::uint8_t>(pixel >> 16);
    g = static_cast<std::uint8_t>(pixel >> 8);
    b = static_cast<std::uint8_t>(pixel);
}

std::uint32_t KeyColour(PixelFormat format) {
    return MapRGB(format, 200, 200, 200);
}

// Only the vector of the chosen format gets pixels, all 0 (black); the other stays empty.
Surface::Surface(int width, int height, PixelFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (format_ == PixelFormat::RGB565) {
        pixels16_.assign(count, 0);
    } else {
        pixels32_.assign(count, 0);
    }
}

std::uint64_t Surface::Version() const {
    // One counter serves every surface, so each stale surface gets a number no other has had,
    // starting at 1. Relaxed order is enough, since only uniqueness matters.
    static std::atomic<std::uint64_t> lastVersion{0};
    if (versionStale_) {
        version_ = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
        versionStale_ = false;
    }
    return version_;
}

// Sizes are set so the object is valid before assignment fills it in; the recorder and undrawn
// links start null through their own constructors.
Surface::Surface(const Surface& other) : width_(0), height_(0), format_(other.format_) {
    *this = other;
}

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    // The other surface's pending frame is drawn first, so its present pixels are what gets
    // copied.
    other.BeforeRead();
    // This surface's pixels are about to be replaced, so frames drawing into or from it are
    // finished first.
    if (undrawn_.frameOf != nullptr || undrawn_.uses != 0) BeforeUndrawnFrameSpoilt();
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    pixels32_ = other.pixels32_;
    pixels16_ = other.pixels16_;
    // The runs are shared, not rebuilt, since both surfaces now hold the same pixels. The recorder
    // and undrawn links are left as they were, because their assignment does nothing.
    keyRuns_ = other.keyRuns_;
    keyedDrawsSinceChange_ = other.keyedDrawsSinceChange_;
    version_ = other.version_;
    versionStale_ = other.versionStale_;
    return *this;
}

Surface::~Surface() {
    // Undrawn frames still read this surface, so they are told before its pixels go.
    if (undrawn_.uses != 0) DrawRecorder::SourceOfUndrawnFrameChanging(this);
    if (undrawn_.frameOf != nullptr) undrawn_.frameOf->UndrawnTargetGone();
    // Tells the recorder now recording, if any, that this surface is going.
    if (DrawRecorder* recorder = DrawRecorder::Recording()) recorder->SourceGone(this);
}

void Surface::BeforeRead() const {
    if (undrawn_.frameOf != nullptr) undrawn_.frameOf->DrawUndrawnFrame();
}

void Surface::BeforeUndrawnFrameSpoilt() const {
    if (undrawn_.frameOf != nullptr) undrawn_.frameOf->DrawUndrawnFrame();
    if (undrawn_.uses != 0) DrawRecorder::SourceOfUndrawnFrameChanging(this);
}

std::uint8_t* Surface::Row(int y) {
    // The attached recorder's pending draws land first, so the caller reads and writes the pixels
    // as they stand after them.
    if (recorder_.to != nullptr) recorder_.to->DrawPendingNow();
    PixelsChanged();
    return WritableRow(y);
}

std::uint8_t* Surface::WritableRow(int y) {
    // The offset is in pixels, since it is added to a typed pointer. No bookkeeping is done, so
    // callers must have called PixelsChanged.
    const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    if (format_ == PixelFormat::RGB565)
        return reinterpret_cast<std::uint8_t*>(pixels16_.data() + offset);
    return reinterpret_cast<std::uint8_t*>(pixels32_.data() + offset);
}

const std::uint8_t* Surface::Row(int y) const {
    // A frame still pending into this surface is drawn before the row is handed out.
    BeforeRead();
    const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    if (format_ == PixelFormat::RGB565)
        return reinterpret_cast<const std::uint8_t*>(pixels16_.data() + offset);
    return reinterpret_cast<const std::uint8_t*>(pixels32_.data() + offset);
}

template <class Pixel>
void Surface::BuildRuns(KeyRuns& runs) const {
    const Pixel key = static_cast<Pixel>(runs.key);
    // Each row is scanned as alternating stretches: key pixels are skipped, and each non-key
    // stretch is stored as [begin, x).
    for (int y = 0; y < height_; ++y) {
        const Pixel* row = SourceRow<Pixel>(*this, y, 0);
        const std::size_t first = runs.runs.size();
        runs.rowStart.push_back(static_cast<std::uint32_t>(first));
        int x = 0;
        while (x < width_) {
            while (x < width_ && row[x] == key) ++x;
            if (x == width_) break;
            const int begin = x;
            while (x < width_ && row[x] != key) ++x;
            runs.runs.push_back(static_cast<std::uint32_t>(begin));
            runs.runs.push_back(static_cast<std::uint32_t>(x));
        }
        const std::size_t count = (runs.runs.size() - first) / 2;
        // A row counts as opaque when it is one run spanning the whole width, or when the surface
        // has no width.
        const bool opaque =
            width_ == 0 || (count == 1 && runs.runs[first] == 0 &&
                            runs.runs[first + 1] == static_cast<std::uint32_t>(width_));
        // Prefix count: opaqueRowsAbove[y + 1] is the number of opaque rows in 0..y.
        runs.opaqueRowsAbove.push_back(runs.opaqueRowsAbove.back() + (opaque ? 1 : 0));
        // Example: a 64-wide row with 5 runs gives 80 > 64, so it is dense. Its runs are
        // discarded, but its opaque count was already taken. A row wholly of key has 0 runs and is
        // never dense.
        if (count * kShortestWorthwhileRun > static_cast<std::size_t>(width_)) {
            runs.runs.resize(first);
            runs.dense[static_cast<std::size_t>(y)] = 1;
        }
    }
    // A closing entry, so row y's runs always lie in [rowStart[y], rowStart[y + 1]).
    runs.rowStart.push_back(static_cast<std::uint32_t>(runs.runs.size()));
}

const Surface::KeyRuns* Surface::RunsFor(std::uint32_t key) const {
    // Cached runs for the same key are reused as they are.
    if (keyRuns_ && keyRuns_->key == key) return keyRuns_.get();
    // A picture drawn once after each change (one being composed anew every
    // frame) would pay for the runs and never use them.
    if (keyedDrawsSinceChange_ < 1) {
        // The first keyed draw since a change gets null and draws pixel by pixel; the second
        // builds the runs.
        ++keyedDrawsSinceChange_;
        return nullptr;
    }
    return &BuildRunsFor(key);
}

const Surface::KeyRuns& Surface::BuildRunsFor(std::uint32_t key) const {
    // Built into a fresh object and swapped in, so copies that share the old runs keep them
    // unchanged.
    auto runs = std::make_shared<KeyRuns>();
    runs->key = key;
    runs->rowStart.reserve(static_cast<std::size_t>(height_) + 1);
    runs->dense.assign(static_cast<std::size_t>(height_), 0);
    runs->opaqueRowsAbove.reserve(static_cast<std::size_t>(height_) + 1);
    // The seed 0 lets the prefix sum start with row 0.
    runs->opaqueRowsAbove.push_back(0);
    if (format_ == PixelFormat::RGB565) {
        BuildRuns<std::uint16_t>(*runs);
    } else {
        BuildRuns<std::uint32_t>(*runs);
    }
    keyRuns_ = std::move(runs);
    return *keyRuns_;
}

bool Surface::OpaqueWithin(Rect from, std::uint32_t key) const {
    if (from.w <= 0 || from.h <= 0) return true;
    // Written as w > width - x so that a large x + w cannot overflow.
    if (from.x < 0 || from.y < 0 || from.w > width_ - from.x || from.h > height_ - from.y)
        return false;
    BeforeRead();
    // Unlike RunsFor, the runs are built at once, whatever the draw count.
    const KeyRuns& runs = keyRuns_ && keyRuns_->key == key ? *keyRuns_ : BuildRunsFor(key);
    const auto top = static_cast<std::size_t>(from.y),
               bottom = top + static_cast<std::size_t>(from.h);
    // Whole-row shortcut: for y = 2, h = 3, rows 2..4 are all opaque exactly when
    // opaqueRowsAbove[5] - opaqueRowsAbove[2] is 3.
    if (runs.opaqueRowsAbove[bottom] - runs.opaqueRowsAbove[top] ==
        static_cast<std::uint32_t>(from.h))
        return true;
    const auto x0 = static_cast<std::uint32_t>(from.x),
               x1 = static_cast<std::uint32_t>(from.x + from.w);
    for (int y = from.y; y < from.y + from.h; ++y) {
        const auto row = static_cast<std::size_t>(y);
        if (runs.dense[row] != 0) {
            // A dense row keeps no runs (a narrow picture's rows are all dense).
            for (int x = from.x; x < from.x + from.w; ++x) {
                if (GetPixel(x, y) == key) return false;
            }
            continue;
        }
        bool covered = false;
        // A key pixel splits runs, so the range is opaque only if one run starts at or before x0
        // and ends at or after x1. A row with no runs is never covered.
        for (std::uint32_t i = runs.rowStart[row]; i < runs.rowStart[row + 1]; i += 2) {
            // Runs ascend, so once one starts after x0 none later can cover x0.
            if (runs.runs[i] > x0) break;
            if (runs.runs[i + 1] >= x1) {
                covered = true;
                break;
            }
        }
        if (!covered) return false;
    }
    return true;
}

std::uint32_t Surface::GetPixel(int x, int y) const {
    // Also covers an empty surface, where every coordinate is outside.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    BeforeRead();
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x);
    return format_ == PixelFormat::RGB565 ? pixels16_[i] : pixels32_[i];
}

void Surface::SetPixel(int x, int y, std::uint32_t pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (recorder_.to != nullptr) {
        // Recorded as a 1×1 fill, so it keeps its place among the other recorded draws.
        recorder_.to->Record(
            DrawCommand{DrawCommand::Kind::kFill, 0, nullptr, Rect{x, y, 1, 1}, 0, 0, pixel});
        return;
    }
    PixelsChanged();
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x);
    if (format_ == PixelFormat::RGB565) {
        pixels16_[i] = static_cast<std::uint16_t>(pixel);
    } else {
        pixels32_[i] = pixel;
    }
}

void Surface::FillRect(Rect rect, std::uint32_t pixel) {
    // The far edges are computed in 64 bits, so rect.x + rect.w cannot overflow before clipping.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(rect.x) + rect.w, width_);
    const long long y1 = std::min<long long>(static_cast<long long>(rect.y) + rect.h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    if (recorder_.to != nullptr) {
        // The recorder gets the rectangle already clipped to this surface.
        const Rect clipped{x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        recorder_.to->Record(
            DrawCommand{DrawCommand::Kind::kFill, 0, nullptr, clipped, 0, 0, pixel});
        return;
    }
    PixelsChanged();
    const int n = static_cast<int>(x1 - x0);
    for (int y = y0; y < y1; ++y) {
        if (format_ == PixelFormat::RGB565) {
            std::fill_n(DestRow<std::uint16_t>(WritableRow(y), x0), n,
                        static_cast<std::uint16_t>(pixel));
        } else {
            std::fill_n(DestRow<std::uint32_t>(WritableRow(y), x0), n, pixel);
        }
    }
}

bool Surface::Blit(const Surface& source, Rect from, int toX, int toY) {
    // Blitting from itself while recording: the pending draws are made first and the recorder is
    // detached for this one blit. The copy then reads pixels that include everything recorded
    // before it; the recorder is attached again after.
    if (&source == this && recorder_.to != nullptr) {
        // Drawn at once, in its place among what was recorded so far.
        DrawRecorder* recorder = recorder_.to;
        recorder->DrawPendingNow();
        recorder_.to = nullptr;
        const bool drew = Blit(source, from, toX, toY);
        recorder_.to = recorder;
        return drew;
    }
    if (&source == this) {
        // Overlapping copies within one surface go through a copy of the source.
        const Surface copy = source;
        return Blit(copy, from, toX, toY);
    }
    const auto span = Clip(source, from, toX, toY, *this);
    if (!span) return false;
    if (recorder_.to != nullptr) {
        // Records the source surface, its present Version and the clipped rectangles, so the draw
        // can be made later.
        recorder_.to->Record(DrawCommand{DrawCommand::Kind::kCopy, source.Version(), &source,
                                         Rect{span->dx, span->dy, span->w, span->h}, span->sx,
                                         span->sy, 0});
        return true;
    }
    PixelsChanged();
    if (source.format_ == format_) {
        const std::size_t bytes =
            static_cast<std::size_t>(span->w) * static_cast<std::size_t>(BytesPerPixel());
        const std::size_t offset =
            static_cast<std::size_t>(span->sx) * static_cast<std::size_t>(BytesPerPixel());
        const std::size_t destOffset =
            static_cast<std::size_t>(span->dx) * static_cast<std::size_t>(BytesPerPixel());
        for (int row = 0; row < span->h; ++row) {
            // Reading through the const Row draws any frame still pending into the source first.
            CopyBytes(WritableRow(span->dy + row) + destOffset, source.Row(span->sy + row) + offset,
                      bytes);
        }
        return true;
    }
    // Converts through 8-bit channels one pixel at a time. SetPixel writes at once here, because
    // an attached recorder would have taken the branch above.
    for (int row = 0; row < span->h; ++row) {
        for (int col = 0; col < span->w; ++col) {
            std::uint8_t r, g, b;
            source.GetRGB(source.GetPixel(span->sx + col, span->sy + row), r, g, b);
            SetPixel(span->dx + col, span->dy + row, MapRGB(r, g, b));
        }
    }
    return true;
}

bool Surface::BlitKeyed(const Surface& source, Rect from, int toX, int toY, std::uint32_t key) {
    if (&source == this && recorder_.to != nullptr) {
        DrawRecorder* recorder = recorder_.to;
        recorder->DrawPendingNow();
        recorder_.to = nullptr;
        const bool drew = BlitKeyed(source, from, toX, toY, key);
        recorder_.to = recorder;
        return drew;
    }
    if (&source == this) {
        const Surface copy = source;
        return BlitKeyed(copy, from, toX, toY, key);
    }
    const auto span = Clip(source, from, toX, toY, *this);
    if (!span) return false;
    if (recorder_.to != nullptr) {
        recorder_.to->Record(DrawCommand{DrawCommand::Kind::kKeyed, source.Version(), &source,
                                         Rect{span->dx, span->dy, span->w, span->h}, span->sx,
                                         span->sy, key});
        return true;
    }
    PixelsChanged();
    if (source.format_ == format_) {
        // May be null on the first keyed draw since the source changed; DrawKeyed then tests every
        // pixel.
        const KeyRuns* runs = source.RunsFor(key);
        if (format_ == PixelFormat::RGB565) {
            DrawKeyed<std::uint16_t>(source, runs, *span, key);
        } else {
            DrawKeyed<std::uint32_t>(source, runs, *span, key);
        }
        return true;
    }
    for (int row = 0; row < span->h; ++row) {
        for (int col = 0; col < span->w; ++col) {
            const std::uint32_t v = source.GetPixel(span->sx + col, span->sy + row);
            // The key is compared in the source's raw format, before any conversion.
            if (v == key) continue;
            std::uint8_t r, g, b;
            source.GetRGB(v, r, g, b);
            SetPixel(span->dx + col, span->dy + row, MapRGB(r, g, b));
        }
    }
    return true;
}

template <class Pixel>
void Surface::DrawKeyed(const Surface& source, const KeyRuns* runs, const Span& span,
                        std::uint32_t key) {
    for (int row = 0; row < span.h; ++row) {
        const std::size_t sy = static_cast<std::size_t>(span.sy + row);
        // The row is taken from column 0 because runs hold source columns; the per-pixel path is
        // given from + sx instead.
        const Pixel* from = SourceRow<Pixel>(source, span.sy + row, 0);
        Pixel* to = DestRow<Pixel>(WritableRow(span.dy + row), span.dx);
        // With no runs, or a dense row, the per-pixel select covers the span; otherwise only the
        // runs are copied.
        if (runs == nullptr || runs->dense[sy] != 0) {
            KeyedRow(from + span.sx, to, span.w, static_cast<Pixel>(key));
        } else {
            CopyRuns(from, to, runs->runs.data() + runs->rowStart[sy],
                     runs->runs.data() + runs->rowStart[sy + 1], span.sx, span.w);
        }
    }
}

std::unique_ptr<Surface> Surface::ConvertTo(PixelFormat format) const {
    // The new surface has no recorder attached, so the blit draws at once. A zero-size surface
    // blits nothing but still returns an empty surface in the new format.
    auto converted = std::make_unique<Surface>(width_, height_, format);
    converted->Blit(*this, Rect{0, 0, width_, height_}, 0, 0);
    return converted;
}

}  // namespace pimbley::platform
