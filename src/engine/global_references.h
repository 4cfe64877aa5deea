#pragma once
// The global reference files of "\Info\": content shared by every screen,
// loaded once at start-up into the program-wide lists (Program().registries().globalObjects,
// globalPictures, globalSoundStates, globalScripts). Content then names these
// records instead of loading its own: "GlobalObject_" + name in a children
// file, "globalpicture_" + name in an animation file, "globalsound_" + name in a
// sound file, "globalscript_" + name in a script list.
//
// The start-up sequence calls the loaders in this order: sound states, scripts,
// pictures, game objects, hot-spot objects. Each loader reports a missing file
// through OpenTextFile, and a record cut short or a name used twice as a content
// error, and goes on with the next record. The optional callback runs once per
// record read (the start-up sequence advances its progress display with it).
#include <functional>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/registries.h"

namespace pimbley {

class SoundState;
class ScriptState;

inline constexpr const char* kGlobalGameObjectsFile = "globalgameobjects.txt";
inline constexpr const char* kGlobalHotspotObjectsFile = "globalHotspotobjects.txt";
inline constexpr const char* kGlobalPicturesFile = "globalpictures.txt";
inline constexpr const char* kGlobalSoundStatesFile = "globalsoundstates.txt";
inline constexpr const char* kGlobalScriptStatesFile = "globalscriptstates.txt";

// The full path of a file of the "\Info\" folder under the program folder.
std::string InfoFilePath(const std::string& fileName);

// "globalsoundstates.txt": records of four lines (name, sound file, loop
// setting, an ignored line). Each becomes a sound state without a parent,
// with its own player.
void LoadGlobalSoundStates(const std::function<void()>& onRecord = {});

// "globalscriptstates.txt": records of three lines (name, script file,
// separator), read and parsed like an object's scripts.
void LoadGlobalScripts(const std::function<void()>& onRecord = {});

// "globalpictures.txt": records of three lines (name, picture file, an ignored
// line). Each picture is loaded in the drawing format.
void LoadGlobalPictures(const std::function<void()>& onRecord = {});

// One object file path per line; each object is created under `parent` (the
// game logic layer) and added to the global objects under its ObjectName,
// loaded completely but not switched on. Blank lines name no object.
void LoadGlobalObjectFile(const std::string& fileName, SurfaceRef drawingSurface,
                          MessageReceiver* parent, const std::function<void()>& onRecord = {});
// Both object lists: "globalgameobjects.txt", then "globalHotspotobjects.txt".
void LoadGlobalObjects(SurfaceRef drawingSurface, MessageReceiver* parent,
                       const std::function<void()>& onRecord = {});

// The global sound state / script named `name` (ignoring case), or null.
std::shared_ptr<SoundState> FindGlobalSoundState(const std::string& name);
std::shared_ptr<ScriptState> FindGlobalScript(const std::string& name);

}  // namespace pimbley
