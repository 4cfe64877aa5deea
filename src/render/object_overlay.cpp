/*
 * Builds the look-inside overlay by walking the current screen and, when shown, the tool bar depth
 * first in drawing order. For each visible object with a core, it adds that core's frame outlines,
 * its hit regions and a name label. The screens' own frames are skipped, and a hidden object hides
 * its whole subtree.
 */
#include "render/object_overlay.h"

#include <cstdint>
#include <string>

#include "base/text_compare.h"
#include "engine/core_object.h"
#include "engine/forwarding_object.h"
#include "engine/game_object.h"
#include "screens/game_logic_layer.h"

namespace pimbley {

namespace {

constexpr platform::OverlayColour kFrameColour{0, 255, 0};
constexpr platform::OverlayColour kRegionColour{255, 220, 0};

// A forwarding object is looked through to the core it wraps; an object that is neither gives null
// and adds no outline.
const CoreGameObject* CoreOf(GameObject& object) {
    if (auto* kind = dynamic_cast<ForwardingGameObject*>(&object)) return &kind->core();
    return dynamic_cast<const CoreGameObject*>(&object);
}

platform::Rect ToRect(const CoreGameObject::OutlineRect& r) {
    return platform::Rect{r.x, r.y, r.w, r.h};
}

// In drawing order, with the offsets drawing uses: a child is placed relative
// to its parent's position only.
void Visit(GameObject& object, std::int16_t offsetX, std::int16_t offsetY,
           platform::Overlay& overlay, int depth) {
    // Objects more than 64 levels below the top are not visited, which bounds the recursion.
    if (!object.Visible() || depth > 64) return;
    // The screen itself is the background: its frames would cover the picture.
    const CoreGameObject* core = depth == 0 ? nullptr : CoreOf(object);
    if (core != nullptr) {
        const auto outlines = core->CurrentFrameOutlines(offsetX, offsetY);
        for (const auto& outline : outlines) {
            overlay.outlines.push_back({ToRect(outline.frame), kFrameColour});
            for (const auto& region : outline.regions)
                overlay.outlines.push_back({ToRect(region), kRegionColour});
        }
        if (!outlines.empty()) {
            const auto& first = outlines.front().frame;
            // The label sits just above the first frame's outline: a frame at y 100 gets its label
            // at 100 minus kOverlayLabelHeight.
            overlay.labels.push_back({first.x, first.y - platform::kOverlayLabelHeight,
                                      object.ObjectName() + ": " + object.CurrentState()});
        }
    }
    const std::int16_t x = object.xpos();
    const std::int16_t y = object.ypos();
    for (const auto& entry : object.Children()) {
        if (entry.value) Visit(*entry.value, x, y, overlay, depth + 1);
    }
}

}  // namespace

platform::Overlay BuildObjectOverlay(GameLogicLayer& layer) {
    platform::Overlay overlay;
    if (layer.CurrentScreen) Visit(*layer.CurrentScreen, 0, 0, overlay, 0);
    // The tool bar is walked after the screen, so its outlines come later in the list.
    if (layer.ToolBar && EqualsIgnoreCase(layer.ToolBarState, "on"))
        Visit(*layer.ToolBar, 0, 0, overlay, 0);
    return overlay;
}

}  // namespace pimbley
