// The object factory: the one place that knows every kind of game object. The
// engine reads the object file and loads the object this table makes of the
// kind it names.
#include "app/kind_factory.h"

#include <memory>
#include <string>
#include <utility>

#include "base/text_compare.h"
#include "engine/object_files.h"
#include "engine/object_kinds.h"
#include "screens/screen_object.h"
#include "subgames/cellgames/play_areas.h"
#include "subgames/points/point_system_object.h"
#include "subgames/puzzle/puzzle_objects.h"
#include "subgames/space/space_objects.h"

namespace pimbley {

namespace {

using KindMaker = GameObjectRef (*)();

template <class Kind>
GameObjectRef Make() {
    return std::make_shared<Kind>();
}

struct KindRow {
    const char* kind;
    KindMaker make;  // null: a kind string that is known but makes nothing
};

// Kind strings and their classes.
const KindRow kKinds[] = {
    {"hall", &Make<ScreenObject>},
    {"overlay", &Make<ScreenObject>},
    {"dialog", &Make<ButtonObject>},
    {"button", &Make<ButtonObject>},
    {"Invention", &Make<ButtonObject>},
    {"key", &Make<ButtonObject>},
    {"shootingStar", &Make<shootingStar>},
    {"piemenu", &Make<PieMenuObject>},
    {"subgame", &Make<SubgameObject>},
    {"doctor", &Make<PatientObject>},
    {"patient", &Make<PatientObject>},
    {"menu", &Make<MenuObject>},
    {"playareablinker", &Make<PlayAreaObject_Bkr>},
    {"playareabobbler", &Make<PlayAreaObject_Bob>},
    {"playareashooter", &Make<PlayAreaObject_Shtr>},
    // Recognised, but there is no such play area.
    {"playareasquare", nullptr},
    {"tool", &Make<ToolObject>},
    {"bodyview", &Make<BodyViewObject>},
    {"pointsystem", &Make<PointSystemObject>},
    {"puzzle", &Make<PuzzleObject>},
    {"planetobject", &Make<PlanetObject>},
    {"questionobject", &Make<QuestionObject>},
    {"starobject", &Make<StarObject>},
    {"wormholeobject", &Make<WormholeObject>},
};

// The first row that matches (ignoring case) decides.
GameObjectRef MakeKind(const std::string& kind) {
    for (const KindRow& row : kKinds) {
        if (EqualsIgnoreCase(kind, row.kind)) return row.make != nullptr ? row.make() : nullptr;
    }
    return nullptr;
}

}  // namespace

GameObjectRef CreateObjectOfKind(const std::string& path, SurfaceRef drawingSurface,
                                 MessageReceiver* parent) {
    return LoadObjectOfKind(path, std::move(drawingSurface), parent, &MakeKind);
}

void InstallObjectKinds() {
    InstallObjectFactory(&CreateObjectOfKind);
}

}  // namespace pimbley
