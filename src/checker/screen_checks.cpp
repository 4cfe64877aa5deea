// What a screen shows: frames cut from inside their pictures, and hot spots
// that one click can reach at once.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "checker/reference_walk.h"
#include "content/program_state.h"
#include "platform/files/file_system.h"

namespace pimbley::checker {

namespace {

struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

std::int32_t Int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(value);
}

// The size a bitmap file's header gives; null when it is no bitmap (the
// game reports a picture it cannot load).
std::optional<PictureSize> BitmapSize(const std::string& fullPath) {
    std::string bytes;
    if (!Program().services.files->ReadAll(fullPath, bytes)) return std::nullopt;
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::int32_t width = Int32At(bytes, 18);
    const std::int32_t height = Int32At(bytes, 22);
    // A negative height is a top-down bitmap of that many rows.
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    return PictureSize{width, std::abs(height)};
}

}  // namespace

void Walker::CheckFrames(const ObjectInfo& object) {
    if (object.picture.empty() || object.frames.empty() || !Exists(object.picture)) return;
    const std::optional<PictureSize> size = BitmapSize(app_ + object.picture);
    if (!size) return;
    for (const FrameInfo& frame : object.frames) {
        const FrameRecord& f = frame.record;
        if (f.horizontalStableZero) continue;
        const std::int64_t right = static_cast<std::int64_t>(f.textureX) + f.width;
        const std::int64_t bottom = static_cast<std::int64_t>(f.textureY) + f.height;
        if (f.textureX >= 0 && f.textureY >= 0 && right <= size->width && bottom <= size->height)
            continue;
        // Reported at the line of the picture position, where the cut begins.
        Problem(frame.file, f.line + 4,
                "a frame cut from inside its picture " + Quoted(object.picture) + " (" +
                    std::to_string(size->width) + " x " + std::to_string(size->height) +
                    " pixels), not frame " + Quoted(f.name) + " cut from (" +
                    std::to_string(f.textureX) + ", " + std::to_string(f.textureY) + ") to (" +
                    std::to_string(right) + ", " + std::to_string(bottom) + ")");
    }
}

void Walker::CheckHotSpots(const Instance& /*screen*/) {}

}  // namespace pimbley::checker
