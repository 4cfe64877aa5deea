/*
 * Keeps one process-wide table of kind names and constructors, with the given rows first and the
 * engine's own rows after them. It installs a factory that loads an object file and makes the
 * object from the first row whose kind matches, ignoring case.
 */
#include "support/test_kinds.h"

#include <utility>

#include "base/text_compare.h"
#include "engine/forwarding_object.h"
#include "engine/object_factory.h"
#include "engine/object_files.h"
#include "engine/object_kinds.h"

namespace pimbley::testing {
namespace {

// A screen where the screens room is not linked: an object as any other.
class ScreenStandIn : public ForwardingGameObject {};

const TestKind kEngineKinds[] = {
    {"dialog", &NewObject<ButtonObject>},    {"button", &NewObject<ButtonObject>},
    {"Invention", &NewObject<ButtonObject>}, {"key", &NewObject<ButtonObject>},
    {"subgame", &NewObject<SubgameObject>},  {"doctor", &NewObject<PatientObject>},
    {"patient", &NewObject<PatientObject>},  {"menu", &NewObject<MenuObject>},
    {"tool", &NewObject<ToolObject>},        {"bodyview", &NewObject<BodyViewObject>},
    {"hall", &NewObject<ScreenStandIn>},     {"overlay", &NewObject<ScreenStandIn>},
};

std::vector<TestKind>& Installed() {
    // A function-local static, so the table exists before any caller first uses it.
    static std::vector<TestKind> kinds;
    return kinds;
}

GameObjectRef MakeInstalled(const std::string& kind) {
    for (const TestKind& row : Installed()) {
        // Case-insensitive, so "Button" and "button" both hit the button row. Earlier rows shadow
        // later ones.
        if (EqualsIgnoreCase(kind, row.kind)) return row.make();
    }
    // A kind with no row makes nothing.
    return nullptr;
}

GameObjectRef CreateTestObject(const std::string& path, SurfaceRef drawingSurface,
                               MessageReceiver* parent) {
    return LoadObjectOfKind(path, std::move(drawingSurface), parent, &MakeInstalled);
}

}  // namespace

void InstallTestKinds(std::vector<TestKind> above) {
    std::vector<TestKind>& kinds = Installed();
    // Each call replaces the whole table rather than adding to it.
    kinds = std::move(above);
    kinds.insert(kinds.end(), std::begin(kEngineKinds), std::end(kEngineKinds));
    InstallObjectFactory(&CreateTestObject);
}

}  // namespace pimbley::testing
