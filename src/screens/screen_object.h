#pragma once
// The screen object: the root of a screen's object tree ("hall", "overlay").
// It behaves like a plain object, except that the screen named "tools" is the
// tool bar: it lays the tools the player holds out in a row at the bottom of
// the screen, scrolls through them, and answers whether a new tool may join.
#include <cstdint>
#include <string>

#include "engine/forwarding_object.h"

namespace pimbley {

class ScreenObject : public ForwardingGameObject {
  public:
    // Tool bar layout.
    static constexpr std::int16_t kToolRowY = 500;
    static constexpr std::int16_t kFirstToolX = 60;
    static constexpr std::int16_t kToolSpacing = 85;
    static constexpr int kVisibleTools = 6;

    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, MessageReceiver* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& children,
                    GameObject* derivedObject, const std::string& preferences,
                    SurfaceRef drawingSurfaceNew) override;
    void TurnOn() override;
    void AddChildObject(GameObjectRef newObject) override;
    void RemoveChild(const std::string& Name) override;
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;

    // Places the tools (and, once the bar scrolls, the scroll buttons) and
    // shows or hides each child.
    void LayOutTools();

    // The screen's ObjectName is "tools" (set by LoadObject).
    bool IsToolBar = false;
    // How many tools the bar skips before the first one it shows.
    std::int16_t FirstTool = 0;
};

}  // namespace pimbley
