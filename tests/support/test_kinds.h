#pragma once
// The object kinds of a test program. Which class an object file makes is
// known in full only in app/; a test program that loads objects from files
// installs the kinds of the rooms it links instead, so that it needs no room
// above the one it tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace pimbley::testing {

struct TestKind {
    const char* kind;
    GameObjectRef (*make)();
};

template <class Kind>
GameObjectRef NewObject() {
    return std::make_shared<Kind>();
}

// Installs as the process's object factory a table of the engine's own kinds
// (button, dialog, key, Invention, doctor, patient, menu, subgame, tool,
// bodyview), after the rows of `above` (kinds of the rooms above the engine
// that the program links), which win. Screens ("hall", "overlay") that no row
// of `above` makes load as plain objects. Any other kind makes nothing and is
// reported as content that does not load.
void InstallTestKinds(std::vector<TestKind> above = {});

// Defined by each test program that loads objects from files (in its room's
// *_kinds_support.cpp): installs its kinds. Called by the test main.
void InstallRoomKinds();

}  // namespace pimbley::testing
