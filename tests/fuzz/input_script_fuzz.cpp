// The headless runner's input script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/headless_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pimbley::HeadlessScript script =
        pimbley::ParseHeadlessScript(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every error names a line of the script.
    for (const auto& error : script.errors) {
        if (error.line < 1) __builtin_trap();
    }
    return 0;
}
