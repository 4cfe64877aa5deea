#pragma once
// Draws a launcher window (shell_window.h) into a surface: back colour,
// frames and option buttons in the classic toolkit's style, labels, the
// progress bar, the picture buttons and the bevel frame on top.
#include <map>
#include <memory>
#include <string>

#include "platform/ui/text_renderer.h"
#include "platform/video/surface.h"
#include "shell/shell_window.h"

namespace pimbley {

class ShellPainter {
  public:
    explicit ShellPainter(platform::TextRenderer& text) : text_(text) {}

    // Reads the button faces "\Info\launcher\NAME.bmp" and "NAME_hover.bmp"
    // under `appPath` for every face a window uses. A face without its
    // picture is drawn as a plain raised button with its caption.
    void LoadFaces(const std::string& appPath);

    // The window as it looks now, in 8-8-8 format. `figure`, when given, is
    // drawn keyed over the back colour at the top-left corner (RoleModel).
    std::unique_ptr<platform::Surface> Paint(const ShellWindow& form,
                                             const platform::Surface* figure = nullptr) const;

    platform::TextRenderer& Text() { return text_; }

  private:
    void DrawPicture(platform::Surface& surface, const PictureButton& picture) const;
    void DrawLabel(platform::Surface& surface, const Label& label) const;
    void DrawFrame(platform::Surface& surface, const Frame& frame, Rgb back) const;
    void DrawOption(platform::Surface& surface, const OptionButton& option, bool focused) const;

    platform::TextRenderer& text_;
    // face name -> (normal, highlighted)
    std::map<std::string,
             std::pair<std::shared_ptr<platform::Surface>, std::shared_ptr<platform::Surface>>>
        faces_;
};

// The caption a face without its picture shows.
std::string FaceCaption(const std::string& face);

}  // namespace pimbley
