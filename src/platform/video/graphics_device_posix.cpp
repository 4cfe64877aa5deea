#include <filesystem>
#include <string>
#include <system_error>

#include "platform/video/graphics_device.h"

namespace pimbley::platform {

// A DRM node or NVIDIA's own. Only Linux is known to tell; elsewhere assume so.
bool HasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

}  // namespace pimbley::platform
