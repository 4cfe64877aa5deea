#include "platform/video/graphics_device.h"

namespace pimbley::platform {

// Windows always has a display driver that SDL's renderers can use.
bool HasGraphicsDevice() {
    return true;
}

}  // namespace pimbley::platform
