#pragma once
// What a sound state with a parent plays through: the parent's shared player.
// Game objects are player owners; the sound room knows nothing more of them.
#include <memory>

namespace pimbley {

class DShowObj;

class PlayerOwner {
  public:
    virtual ~PlayerOwner() = default;
    virtual std::shared_ptr<DShowObj> GetDShowObj() = 0;
};

}  // namespace pimbley
