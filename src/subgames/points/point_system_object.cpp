#include "subgames/points/point_system_object.h"

#include <algorithm>
#include <optional>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/string_functions.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// Where a faulty message is reported: messages have no file, so the object
// that received it stands in for one.
std::string Where(GameObject& object, const std::string& message) {
    return "message '" + message + "' to point system " + object.ObjectName();
}

}  // namespace

std::int16_t PointSystemObject::Points(const std::string& className) const {
    for (const PointItem& item : items_) {
        // The first match is taken, and the list holds no case-insensitive duplicates. This is
        // because addclass refuses an existing name and Change adds a class only when Find fails.
        if (EqualsIgnoreCase(item.m_strPointClassName, className)) return item.m_nPoints;
    }
    return 0;
}

PointItem* PointSystemObject::Find(const std::string& className) {
    for (PointItem& item : items_) {
        if (EqualsIgnoreCase(item.m_strPointClassName, className)) return &item;
    }
    return nullptr;
}

void PointSystemObject::HandleMessage(const std::string& message, GameObject* child,
                                      bool verifyMode, bool isValid) {
    const std::vector<std::string> words = SplitTokens(message, "_");
    // A message with no words gives an empty command, which matches nothing here and goes to the
    // base.
    const std::string command = words.empty() ? std::string() : words[0];
    if (EqualsIgnoreCase(command, "addclass")) {
        if (words.size() < 2) {
            ReportContentError(Where(*this, message), 0, "a class name after \"addclass\"");
            return;
        }
        const std::string& name = words[1];
        if (Find(name) != nullptr) {
            // The list is keyed by class: the existing total stays as it is.
            ReportContentError(Where(*this, message), 0,
                               "a class not already in the point system, not '" + name + "'");
            return;
        }
        // A new class starts at 0 and keeps the spelling the message gave.
        items_.push_back(PointItem{name, 0});
    } else if (EqualsIgnoreCase(command, "addpoints") ||
               EqualsIgnoreCase(command, "removepoints")) {
        const bool add = EqualsIgnoreCase(command, "addpoints");
        // Pairs of class and number; a last word without its number is ignored.
        for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
            Change(words[i], words[i + 1], add, message);
        }
    } else {
        ForwardingGameObject::HandleMessage(message, child, verifyMode, isValid);
    }
}

void PointSystemObject::Change(const std::string& className, const std::string& amount, bool add,
                               const std::string& message) {
    // The amount is rounded half to even and must fit in 16 bits. A bad amount is reported, and
    // the class is neither changed nor created.
    const std::optional<std::int32_t> n =
        ParseContentNumber(amount, RoundMode::HalfEven, NumberRange::Int16);
    if (!n) {
        ReportContentError(
            Where(*this, message), 0,
            std::string(ExpectedNumberText(NumberRange::Int16)) + ", not '" + amount + "'");
        return;
    }
    PointItem* item = Find(className);
    const std::int32_t before = item != nullptr ? item->m_nPoints : 0;
    // The sum is taken in 32 bits so it cannot wrap. For example, 32000 plus 1000 gives 33000,
    // which is clamped to 32767, reported, and then stored.
    const std::int32_t total = add ? before + *n : before - *n;
    const std::int32_t clamped = std::clamp<std::int32_t>(total, -32768, 32767);
    if (clamped != total) {
        ReportContentError(
            Where(*this, message), 0,
            "a total for '" + className + "' within -32768 to 32767 (it stays at the limit)");
    }
    // A class first named by addpoints or removepoints is created here, after its number has
    // passed. So "removepoints_gold_5" on an unknown class leaves gold at -5.
    if (item == nullptr) {
        items_.push_back(PointItem{className, 0});
        item = &items_.back();
    }
    item->m_nPoints = static_cast<std::int16_t>(clamped);
    // The trace is sent only when a trace hook is set.
    if (Program().diagnostics.trace)
        Program().diagnostics.trace("points",
                                    item->m_strPointClassName + " " + std::to_string(clamped));
}

}  // namespace pimbley
