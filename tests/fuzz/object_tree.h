#pragma once
// A small valid object in the fuzzed program folder: its object, data, state,
// animation, frame, region, sound, script list and script files, each of which
// a target may replace by the fuzzer's input.
#include <string>

#include "engine/game_object.h"
#include "fuzz/fuzz_support.h"

namespace pimbley::fuzz {

enum class ObjectFile {
    kObject,
    kData,
    kChildren,
    kStates,
    kAnimations,
    kFrames,
    kRegions,
    kSounds,
    kScriptList,
    kScript,
    kCount
};

// Where each file lives, relative to the program folder.
std::string ObjectFilePath(ObjectFile file);

// Writes every file of the object into `world`.
void PutObjectTree(World& world);

// Builds the object from its object file through the object factory, plays a
// little with it (a click, a move, its timers for a while, a memento) and
// releases it.
void ExerciseObject(World& world);

}  // namespace pimbley::fuzz
