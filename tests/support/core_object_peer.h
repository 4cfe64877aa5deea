#pragma once
// What tests reach inside the core object beyond what the game uses: its
// records and run-time values, to set an object up by hand or to read what a
// rule did to it. Only tests and benchmarks use it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core_object.h"

namespace pimbley {

class CoreObjectPeer {
  public:
    explicit CoreObjectPeer(CoreGameObject& core) : core_(core) {}

    NamedCollection<std::shared_ptr<ObjState>>& ObjStates() { return core_.ObjStates(); }
    NamedCollection<std::shared_ptr<AnimationState>>& AnimationStates() {
        return core_.AnimationStates();
    }
    NamedCollection<std::shared_ptr<SoundState>>& SoundStates() { return core_.SoundStates(); }
    std::vector<std::shared_ptr<AnimationFrame>>& CurrentFrames() { return core_.CurrentFrames(); }
    // Reading only, for code that holds the object const.
    static const std::vector<std::shared_ptr<AnimationFrame>>& CurrentFrames(
        const CoreGameObject& core) {
        // Only read here, so the object stays as const as its holder has it.
        return const_cast<CoreGameObject&>(core).CurrentFrames();
    }
    void SetCurrentObjState(std::shared_ptr<ObjState> state) {
        core_.SetCurrentObjState(std::move(state));
    }
    const std::optional<std::string>& ReturnState() const { return core_.ReturnState(); }
    const std::string& CurrentAnimation() const { return core_.CurrentAnimation(); }
    const std::string& CurrentSound() const { return core_.CurrentSound(); }
    const std::string& PreviousSound() const { return core_.PreviousSound(); }
    const std::string& CurrentRegion() const { return core_.CurrentRegion(); }
    void SetCurrentRegion(const std::string& region) { core_.SetCurrentRegion(region); }
    const std::string& CurrentAction() const { return core_.CurrentAction(); }
    void SetCurrentAction(const std::string& action) { core_.SetCurrentAction(action); }
    void SetCurrentDirectory(const std::string& folder) { core_.SetCurrentDirectory(folder); }
    bool NoPicture() const { return core_.NoPicture(); }
    const SurfaceRef& PictureBitmap() const { return core_.PictureBitmap(); }
    void SetPictureBitmap(SurfaceRef picture) { core_.SetPictureBitmap(std::move(picture)); }
    const SurfaceRef& DisplayPicture() const { return core_.DisplayPicture(); }
    void SetDisplayPicture(SurfaceRef picture) { core_.SetDisplayPicture(std::move(picture)); }
    const std::shared_ptr<DShowObj>& OwnPlayer() const { return core_.OwnPlayer(); }
    GameObject* DerivedObject() { return core_.DerivedObject(); }
    void SetDerivedObject(GameObject* derived) { core_.SetDerivedObject(derived); }

  private:
    CoreGameObject& core_;
};

}  // namespace pimbley
