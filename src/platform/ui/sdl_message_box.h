#pragma once
// Message boxes on a display, through SDL. Every message is also printed to
// stderr, so a run's output holds it whether or not someone read the box.
#include <string>

#include "platform/ui/message_box_service.h"

struct SDL_Window;

namespace pimbley::platform {

class SdlMessageBoxService : public MessageBoxService {
  public:
    // `parent` may be null; the box then has no owner window.
    explicit SdlMessageBoxService(SDL_Window* parent = nullptr) : parent_(parent) {}
    void SetParent(SDL_Window* parent) { parent_ = parent; }
    void Show(const std::string& text, const std::string& title) override;
    void Beep() override;

  private:
    SDL_Window* parent_;
};

}  // namespace pimbley::platform
