/*
 * Precomputes, for each output column and row of the placement, which picture column and row it
 * samples, then copies pixels through those tables. Place rebuilds the tables only when the
 * picture size or the placement changes, and it must be called before the other methods.
 * OutputRect and Scale map a picture rectangle to the output range in the same way, so Scale
 * writes exactly the pixels that OutputRect reports.
 */
#include "platform/video/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace pimbley::platform {

namespace {

// The source index under the centre of each of `out` output pixels.
std::vector<int> Samples(int in, int out) {
    std::vector<int> samples(static_cast<std::size_t>(std::max(out, 0)));
    for (int i = 0; i < out; ++i) {
        // Output pixel i samples at (i + 0.5) / out of the way across. For in 800 and out 1600,
        // outputs 0 and 1 both sample 0; for in 3 and out 2, the samples are 0 and 2. The long
        // long product keeps the multiplication from overflowing int.
        const long long at = ((2LL * i + 1) * in) / (2LL * out);
        samples[static_cast<std::size_t>(i)] = static_cast<int>(std::min<long long>(at, in - 1));
    }
    return samples;
}

// The output range [first, last) whose samples fall in [from, to).
void Range(const std::vector<int>& samples, int from, int to, int& first, int& last) {
    // Samples never decrease, so a binary search finds the first output index sampling at least
    // `from` and the first sampling at least `to`.
    first =
        static_cast<int>(std::lower_bound(samples.begin(), samples.end(), from) - samples.begin());
    last = static_cast<int>(std::lower_bound(samples.begin(), samples.end(), to) - samples.begin());
}

template <class Pixel>
void ScaleRows(const std::uint8_t* picture, int picturePitch, std::uint8_t* output, int outputPitch,
               const std::vector<int>& column, const std::vector<int>& row, Rect placement, int x0,
               int x1, int y0, int y1) {
    const std::uint8_t* lastSource = nullptr;
    std::uint8_t* lastOutput = nullptr;
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(Pixel);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* sourceRow =
            picture + static_cast<std::ptrdiff_t>(row[static_cast<std::size_t>(y)]) * picturePitch;
        std::uint8_t* outputRow = output +
                                  static_cast<std::ptrdiff_t>(placement.y + y) * outputPitch +
                                  static_cast<std::ptrdiff_t>(placement.x + x0) *
                                      static_cast<std::ptrdiff_t>(sizeof(Pixel));
        // When the output is larger than the picture, several output rows share one picture row,
        // and only the first of them is built pixel by pixel.
        if (sourceRow == lastSource) {
            // The same picture row as the output row above: copy that.
            std::memcpy(outputRow, lastOutput, bytes);
            continue;
        }
        const Pixel* from = reinterpret_cast<const Pixel*>(sourceRow);
        Pixel* to = reinterpret_cast<Pixel*>(outputRow);
        for (int x = x0; x < x1; ++x) to[x - x0] = from[column[static_cast<std::size_t>(x)]];
        lastSource = sourceRow;
        lastOutput = outputRow;
    }
}

}  // namespace

void PictureScaler::Place(int width, int height, Rect placement) {
    if (width == width_ && height == height_ && placement.x == placement_.x &&
        placement.y == placement_.y && placement.w == placement_.w && placement.h == placement_.h)
        return;
    width_ = width;
    height_ = height;
    placement_ = placement;
    column_ = Samples(width, placement.w);
    row_ = Samples(height, placement.h);
}

Rect PictureScaler::OutputRect(Rect area) const {
    int x0, x1, y0, y1;
    Range(column_, area.x, area.x + area.w, x0, x1);
    Range(row_, area.y, area.y + area.h, y0, y1);
    if (x0 >= x1 || y0 >= y1) return Rect{};
    return Rect{placement_.x + x0, placement_.y + y0, x1 - x0, y1 - y0};
}

void PictureScaler::Scale(const std::uint8_t* picture, int picturePitch, std::uint8_t* output,
                          int outputPitch, int bytesPerPixel, Rect area) const {
    int x0, x1, y0, y1;
    Range(column_, area.x, area.x + area.w, x0, x1);
    Range(row_, area.y, area.y + area.h, y0, y1);
    // An area that no output pixel samples, such as a thin strip when shrinking, writes nothing.
    if (x0 >= x1 || y0 >= y1) return;
    // Any other pixel width writes nothing.
    if (bytesPerPixel == 2) {
        ScaleRows<std::uint16_t>(picture, picturePitch, output, outputPitch, column_, row_,
                                 placement_, x0, x1, y0, y1);
    } else if (bytesPerPixel == 4) {
        ScaleRows<std::uint32_t>(picture, picturePitch, output, outputPitch, column_, row_,
                                 placement_, x0, x1, y0, y1);
    }
}

}  // namespace pimbley::platform
