#pragma once
// One named state of an object: the sound, animation and script it names.
#include <cstdint>
#include <string>

namespace pimbley {

class ObjState {
  public:
    std::string Name;
    std::string SoundState = "nothing";
    std::string AnimationState = "nothing";
    std::string ScriptState = "nothing";
    // Where the state was written (its state file and the line of its name),
    // so a name in it that leads nowhere can be reported at its own line.
    std::string SourceFile;
    std::int32_t SourceLine = 0;
};

}  // namespace pimbley
