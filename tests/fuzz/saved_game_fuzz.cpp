// The saved game "userdata.txt" and the help flags "HelpSys.txt", read at
// start-up by the game logic layer and written back at its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/object_tree.h"
#include "platform/video/display_device.h"
#include "platform/video/surface.h"
#include "screens/game_logic_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pimbley;
    fuzz::World world;
    fuzz::PutObjectTree(world);
    // One screen, the nurse, whose saved state the input may carry.
    world.Put("\\Info\\screens.txt", "\\Info\\Objects\\nurse\\nurse.txt\r\n");
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 2);
    world.Put("\\userdata.txt", parts[0]);
    world.Put("\\HelpSys.txt", parts[1]);
    auto surface = std::make_shared<platform::Surface>(
        platform::kPictureWidth, platform::kPictureHeight, platform::PixelFormat::XRGB8888);
    GameLogicLayer layer;
    layer.Initialize(surface);
    if (!world.program().shutdownRequested) {
        layer.HandleMessage("cs_nurse", nullptr, false, false);
        layer.TurnOff();
    }
    layer.Release();
    return 0;
}
