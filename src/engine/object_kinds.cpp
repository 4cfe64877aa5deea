#include "engine/object_kinds.h"

#include "base/text_compare.h"

namespace pimbley {

// Both kinds look at the whole message first (substring tests ignoring case)
// and leave everything else to the default handling of their core. Their
// NotifyChild and NotifyParent go through the core, which names itself as the
// sender.

void MenuObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                               bool isValid) {
    if (ContainsIgnoreCase(message, "scorevalue")) {
        core_->NotifyChild(message, "scoring");
        return;
    }
    core_->HandleMessage(message, child, verifyMode, isValid);
}

void SubgameObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                  bool isValid) {
    if (ContainsIgnoreCase(message, "scorevalue")) {
        core_->NotifyChild(message, "menu");
        return;
    }
    if (ContainsIgnoreCase(message, "done") || ContainsIgnoreCase(message, "won") ||
        ContainsIgnoreCase(message, "lost")) {
        core_->NotifyParent(message, verifyMode, isValid);
        return;
    }
    core_->HandleMessage(message, child, verifyMode, isValid);
}

}  // namespace pimbley
