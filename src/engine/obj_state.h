#pragma once
// One named state of an object: the sound, animation and script it names.
#include <string>

namespace pimbley {

class ObjState {
  public:
    std::string Name;
    std::string SoundState = "nothing";
    std::string AnimationState = "nothing";
    std::string ScriptState = "nothing";
};

}  // namespace pimbley
