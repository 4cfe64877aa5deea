#pragma once
// The engine's part of the program state: the program-wide lists of loaded
// things and the bookkeeping of object loading. Reached through
// Program().registries().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/named_collection.h"
#include "engine/object_factory.h"
#include "program/program_state.h"

namespace pimbley {

class GameObject;
class SoundState;
class ScriptState;
struct GlobalPicture;
struct PictureCache;

struct Registries : ProgramStatePart {
    Registries();
    ~Registries() override;
    // A state made while this one is current creates objects as this one does.
    std::unique_ptr<ProgramStatePart> Inherited() const override;

    // Makes the kind object an object file names (engine/object_factory.h);
    // installed by start-up, null until then.
    ObjectFactory objectFactory = nullptr;

    // Global objects and global hot-spot objects share one list.
    NamedCollection<std::shared_ptr<GameObject>> globalObjects;
    NamedCollection<std::shared_ptr<GlobalPicture>> globalPictures;
    NamedCollection<std::shared_ptr<SoundState>> globalSoundStates;
    NamedCollection<std::shared_ptr<ScriptState>> globalScripts;
    // Animation-timer registry: the core objects whose animation timer runs,
    // keyed by the decimal text of their TimerID. Non-owning.
    NamedCollection<GameObject*> animationTimers;
    // The object files being loaded right now, outermost first (a file that
    // names itself among its children is caught here).
    std::vector<std::string> filesBeingLoaded;
    // The sub-game of each kind whose tick counts (the last one of the kind
    // turned on or started), by kind. A tick timer's callback holds its own
    // object weakly and ticks it only while it is the current one of its kind.
    NamedCollection<std::weak_ptr<GameObject>> currentTickers;
    // The pictures in use, shared by the objects that show one file; made on
    // first use (engine/pictures.h).
    std::unique_ptr<PictureCache> pictureCache;

    // The last reported coordinates that the message "getcoords" copies into
    // an object (x, y, width, height).
    std::int16_t lastReportedX = 0;
    std::int16_t lastReportedY = 0;
    std::int16_t lastReportedWidth = 0;
    std::int16_t lastReportedHeight = 0;
};

}  // namespace pimbley
