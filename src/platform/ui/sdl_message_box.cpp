#include "platform/ui/sdl_message_box.h"

#include <SDL.h>

#include <cstdio>

namespace pimbley::platform {

void SdlMessageBoxService::Show(const std::string& text, const std::string& title) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                 parent_) != 0) {
        std::fprintf(stderr, "(message box could not be shown: %s)\n", SDL_GetError());
    }
}

void SdlMessageBoxService::Beep() {
    // SDL has no beep; the terminal bell is the nearest portable one.
    std::fputs("\a", stderr);
    std::fflush(stderr);
}

}  // namespace pimbley::platform
