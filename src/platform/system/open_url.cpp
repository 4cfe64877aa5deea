/*
 * Checks an address before it is handed on, and the recording opener keeps each accepted address
 * instead of opening it.
 */
#include "platform/system/open_url.h"

namespace pimbley::platform {

bool IsOpenableAddress(const std::string& address) {
    const bool scheme = address.starts_with("http://") || address.starts_with("https://") ||
                        address.starts_with("mailto:");
    if (!scheme) return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses control bytes, space, DEL, bytes from 0x80 up, quotes, the backquote and the
        // backslash.
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    return true;
}

bool RecordingUrlOpener::Open(const std::string& address) {
    if (!IsOpenableAddress(address)) return false;
    opened_.push_back(address);
    return true;
}

}  // namespace pimbley::platform
