// The object factory: the one place that knows every kind of game object. It
// reads an object file's header, creates an object of the kind the file names
// and loads it.
#include "app/kind_factory.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/path_macros.h"
#include "content/text_file.h"
#include "engine/object_files.h"
#include "engine/object_kinds.h"
#include "program/program_state.h"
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

// Kind strings and their classes; the first row that matches (ignoring case)
// decides.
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

}  // namespace

GameObjectRef CreateObjectOfKind(const std::string& path, SurfaceRef drawingSurface,
                                 MessageReceiver* parent) {
    // The data and children paths in the file are relative to its own folder.
    const std::string folder = ObjectDirectory(path);
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return nullptr;
    std::optional<ObjectFileHeader> header = ReadObjectFileHeader(*file);
    file->Close();
    if (!header) return nullptr;

    std::optional<std::string> dataFile = TryExpandDirectoryMacros(folder, header->dataFile);
    if (!dataFile) {
        ReportContentError(path, 7, NoParentFolderExpectation());
        return nullptr;
    }
    std::optional<std::string> childrenFile =
        TryExpandDirectoryMacros(folder, header->childrenFile);
    if (!childrenFile) {
        ReportContentError(path, 8, NoParentFolderExpectation());
        return nullptr;
    }

    const KindRow* row = nullptr;
    for (const KindRow& candidate : kKinds) {
        if (EqualsIgnoreCase(header->kind, candidate.kind)) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr || row->make == nullptr) {
        ReportContentError(path, 1,
                           "an object kind that makes an object, not '" + header->kind + "'");
        return nullptr;
    }

    ReportSettingsErrors(header->settings, path, 9);

    GameObjectRef object = row->make();
    std::int16_t width = header->numbers[2];
    std::int16_t height = header->numbers[3];
    object->LoadObject(header->kind, header->name, Program().settings.AppPath + *dataFile,
                       header->numbers[0], parent, width, height, *childrenFile, object.get(),
                       header->settings, std::move(drawingSurface));
    return object;
}

void InstallObjectKinds() {
    InstallObjectFactory(&CreateObjectOfKind);
}

}  // namespace pimbley
