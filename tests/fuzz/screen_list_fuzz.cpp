// The screen list "\Info\screens.txt": read by the screen keeper, and every
// screen it names built, changed to and let go as the game does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/object_tree.h"
#include "platform/video/surface.h"
#include "screens/screen_keeper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pimbley;
    fuzz::World world;
    fuzz::PutObjectTree(world);
    world.Put("\\Info\\screens.txt", std::string(reinterpret_cast<const char*>(data), size));
    auto surface = std::make_shared<platform::Surface>(8, 8, platform::PixelFormat::XRGB8888);
    ScreenKeeper keeper;
    keeper.InitializeScreenKeeper("\\Info\\screens.txt", nullptr, surface);
    std::vector<std::string> names;
    for (const auto& entry : keeper.ScreenList()) names.push_back(entry.key);
    for (const std::string& name : names) {
        if (world.program().shutdownRequested) break;
        if (GameObjectRef screen = keeper.GetScreen(name)) {
            screen->TurnOn();
            screen->TurnOff();
            keeper.SaveScreen(screen.get());
            keeper.FreeToReleaseScreen(screen.get());
        }
    }
    keeper.Release();
    return 0;
}
