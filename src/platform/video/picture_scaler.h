#pragma once
// Nearest-neighbour scaling of the picture onto a larger (or smaller) output,
// a rectangle of the picture at a time. Each output pixel takes the picture
// pixel under its centre, so scaling any rectangle alone gives exactly the
// pixels that scaling the whole picture gives there: a frame that changed in
// a few places is shown by scaling just those.
#include <cstdint>
#include <vector>

#include "platform/video/surface.h"

namespace pimbley::platform {

class PictureScaler {
  public:
    // The picture is `width` x `height`; it is shown in `placement` on the output.
    void Place(int width, int height, Rect placement);
    const Rect& Placement() const { return placement_; }

    // The output pixels that show the picture's rectangle `area` (empty when none).
    Rect OutputRect(Rect area) const;

    // Scales the picture's rectangle `area` onto the output. Pixels are
    // `bytesPerPixel` (2 or 4) wide in both; the rows are `pitch` bytes apart.
    void Scale(const std::uint8_t* picture, int picturePitch, std::uint8_t* output, int outputPitch,
               int bytesPerPixel, Rect area) const;

  private:
    Rect placement_;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> column_;  // picture column shown in each output column of the placement
    std::vector<int> row_;     // picture row shown in each output row
};

}  // namespace pimbley::platform
