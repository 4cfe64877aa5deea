#pragma once
// The point system ("pointsystem"): a total of points per named class, changed
// by messages from scripts. It neither shows nor saves the totals.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/forwarding_object.h"

namespace pimbley {

class PointItem {
  public:
    std::string m_strPointClassName;
    std::int16_t m_nPoints = 0;
};

class PointSystemObject : public ForwardingGameObject {
  public:
    // "addclass_CLASS", "addpoints_CLASS_N[_CLASS_N...]",
    // "removepoints_CLASS_N[_CLASS_N...]"; anything else goes to the core.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;

    // In the order the classes first appeared.
    const std::vector<PointItem>& Items() const { return items_; }
    // The total of a class (ignoring case); 0 when there is none.
    std::int16_t Points(const std::string& className) const;

  private:
    PointItem* Find(const std::string& className);
    void Change(const std::string& className, const std::string& amount, bool add,
                const std::string& message);

    std::vector<PointItem> items_;
};

}  // namespace pimbley
