// The launcher's windows on SDL's dummy video driver: the events pushed into
// SDL's queue come out as the shell's window events.
#include "platform/ui/sdl_tool_windows.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace pimbley::platform {
namespace {

using Kind = ToolWindowEvent::Kind;
using Key = ToolWindowEvent::Key;

void PushKey(std::uint32_t window, SDL_Keycode code, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window;
    event.key.keysym.sym = code;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void PushWindowEvent(std::uint32_t window, Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = what;
    SDL_PushEvent(&event);
}

TEST(SdlToolWindowsTest, KeysAndThePointerLeavingComeOutAsWindowEvents) {
    SdlToolWindows windows;
    ASSERT_TRUE(windows.Open());
    const int window = windows.Create("Pimbley", 10, 10, 100, 80, false, true);
    ASSERT_NE(window, 0);
    const auto id = static_cast<std::uint32_t>(window);
    PushKey(id, SDLK_RETURN, 0);
    PushKey(id, SDLK_TAB, KMOD_LSHIFT);
    PushKey(id, SDLK_DOWN, 0);
    PushKey(id, SDLK_a, 0);            // not a dialog key: left out
    PushKey(0, SDLK_ESCAPE, 0);        // no window had the focus: kept for the one in front
    PushKey(id + 100, SDLK_SPACE, 0);  // another program's window: left out
    PushWindowEvent(id, SDL_WINDOWEVENT_LEAVE);
    const std::vector<ToolWindowEvent> events = windows.Wait(0);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Kind::kKeyDown);
    EXPECT_EQ(events[0].key, Key::kEnter);
    EXPECT_EQ(events[0].window, window);
    EXPECT_EQ(events[1].key, Key::kTab);
    EXPECT_TRUE(events[1].shift);
    EXPECT_FALSE(events[0].shift);
    EXPECT_EQ(events[2].key, Key::kDown);
    EXPECT_EQ(events[3].key, Key::kEscape);
    EXPECT_EQ(events[3].window, 0);
    // The pointer gone: a move off every control.
    EXPECT_EQ(events[4].kind, Kind::kMouseMove);
    EXPECT_EQ(events[4].window, window);
    EXPECT_EQ(events[4].x, -1);
    EXPECT_EQ(events[4].y, -1);
    const Rect desktop = windows.Desktop();
    EXPECT_GT(desktop.w, 0);
    EXPECT_GT(desktop.h, 0);
}

}  // namespace
}  // namespace pimbley::platform
