#pragma once
// The core game object: the object data and the behaviour every kind shares.
// Kinds wrap one core and forward to it. The core reaches its kind object
// (m_ptrDerivedObject) only where the object rules say so: as the parent it
// gives its children, to add loaded children, and to switch to a run state.
// Every other internal call goes to the core itself.
//
// The members are defined next to the behaviour they belong to:
//   engine/core_object.cpp         data, tree, lifecycle, queries, path macros
//   engine/object_states.cpp       states, run states, pain states
//   engine/animation.cpp           animation ticks and current frames
//   engine/hit_testing.cpp         hit testing and regions
//   engine/object_timers.cpp       the object's animation timer
//   engine/memento.cpp             mementos
//   engine/object_files.cpp        data file, children file, settings line
//   engine/object_readers.cpp      state, animation, frame, region, sound files
//   engine/object_scripts.cpp      the object's script list (LoadScriptFile)
//   engine/script_runner.cpp       scripts and the statement interpreter
//   engine/message_handling.cpp    the message language
//   engine/object_drawing.cpp      drawing the object's frames
//   engine/pictures.cpp            the object's picture
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/region.h"

namespace pimbley {

class ScriptState;

class CoreGameObject : public GameObject {
  public:
    CoreGameObject();
    ~CoreGameObject() override;
    CoreGameObject(const CoreGameObject&) = delete;
    CoreGameObject& operator=(const CoreGameObject&) = delete;

    // ---- the GameObject interface ----
    std::shared_ptr<PuzzlePieceMemento> PuzzlePieceInfo() override;
    void SetPuzzlePieceInfo(const PuzzlePieceMemento& record) override;
    std::shared_ptr<DShowObj> GetDShowObj() override;
    ChildCollection& Children() override;
    void SetChildren(const ChildCollection& children) override;
    SurfaceRef DirectDrawingSurface() override;
    std::string CurrentState() override;
    MessageReceiver* Parent() override;
    void SetParent(MessageReceiver* parent) override;
    std::int32_t CurrentTextureYCoord() override;
    void SetCurrentTextureYCoord(std::int32_t value) override;
    std::int32_t CurrentTextureXCoord() override;
    void SetCurrentTextureXCoord(std::int32_t value) override;
    std::int32_t TimerID() override;
    void SetTimerID(std::int32_t value) override;
    SurfaceRef DrawingSurface() override;
    void AddAnimationState(std::shared_ptr<AnimationState> state, const std::string& key) override;
    void SetDrawingSurface(SurfaceRef surface) override;
    SurfaceRef picture() override;
    SurfaceRef PictureHandle() override;
    void SetPictureHandle(SurfaceRef handle) override;
    std::string PictureName() override;
    void SetPictureName(const std::string& name) override;
    std::string ObjectName() override;
    void SetObjectName(const std::string& name) override;
    std::string ObjectType() override;
    void SetObjectType(const std::string& type) override;
    bool Visible() override;
    void SetVisible(bool value) override;
    bool ObjectOn() override;
    void SetObjectOn(bool value) override;
    std::int16_t xpos() override;
    void Setxpos(std::int16_t value) override;
    std::int16_t ypos() override;
    void Setypos(std::int16_t value) override;
    std::int16_t height() override;
    void Setheight(std::int16_t value) override;
    std::int16_t width() override;
    void Setwidth(std::int16_t value) override;
    bool AreWeOnTheObject(std::int16_t x, std::int16_t y) override;
    std::string ProcessState(const std::string& state) override;
    std::shared_ptr<ObjState> QueryObjState(const std::string& state) override;
    std::shared_ptr<SoundState> QuerySoundState(const std::string& state) override;
    std::shared_ptr<AnimationState> QueryAnimationState(const std::string& state) override;
    std::shared_ptr<AnimationFrame> QueryFrameState(const std::string& state) override;
    std::string PeekCurrentState(std::int16_t x, std::int16_t y,
                                 const std::string& action) override;
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override;
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, MessageReceiver* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& children,
                    GameObject* derivedObject, const std::string& preferences,
                    SurfaceRef drawingSurfaceNew) override;
    void Refresh(platform::Surface* surface, std::int16_t offsetX, std::int16_t offsetY) override;
    void RefreshDirectXDD(platform::Surface* surface, std::int16_t offsetX,
                          std::int16_t offsetY) override;
    void RefreshDirectX(platform::Surface* surface, std::int16_t offsetX,
                        std::int16_t offsetY) override;
    void TurnOn() override;
    void TurnOff() override;
    SurfaceRef GetFrameAsObject(const std::string& framename) override;
    void AddChildObject(GameObjectRef newObject) override;
    void UpdateAnimationState() override;
    void NotifyChild(const std::string& message, const std::string& className) override;
    void NotifyParent(const std::string& message, bool verifyMode, bool isValid) override;
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override;
    void Interpret(const std::string& statement, bool verifyMode, bool isValid) override;
    std::string LoadCurrentDirectory(const std::string& fileName) override;
    void Release(bool finalRelease) override;
    void RemoveChild(const std::string& Name) override;
    void LoadChildrenObjects(const std::string& fileName, SurfaceRef surface) override;
    std::string GetObjHeader(TextStream& savedFile) override;
    void CreateMemento(GameObjectMemento& memento) override;
    void LoadMemento(GameObjectMemento& memento) override;
    void Verify() override;
    bool IsReleased() override { return m_bReleased; }

    // ---- core-only operations ----
    // states (engine/object_states.cpp)
    void RunState(const std::string& state);
    void OnStateDone();
    std::string IncrementStateName(const std::string& state);
    std::string BaseStateName();
    void PlayStateSound(const std::string& name);
    void StartAnimation(const std::string& name);
    // animation (engine/animation.cpp)
    void SetCurrentFrames(const std::vector<std::string>& frameNames);
    // hit testing (engine/hit_testing.cpp)
    std::string FoundAssociatedRegion(std::int16_t x, std::int16_t y);
    // timers (engine/object_timers.cpp)
    void StartObjectTimer(std::int16_t interval);
    void KillObjectTimer();
    // paths (engine/core_object.cpp)
    std::string RootObjectName();
    // the look inside (engine/frame_outlines.cpp): where each current frame
    // lands at the given offset, as drawing places it, and its hit regions
    struct OutlineRect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    struct FrameOutline {
        OutlineRect frame;
        std::vector<OutlineRect> regions;
    };
    std::vector<FrameOutline> CurrentFrameOutlines(std::int16_t offsetX,
                                                   std::int16_t offsetY) const;
    // object files (engine/object_files.cpp)
    void LoadDataFile(const std::string& path);
    void ApplySettings(const std::string& text, GameObject* target = nullptr);
    // the object's files (engine/object_readers.cpp); each takes a full path
    void LoadStateFile(const std::string& path);
    void LoadAnimationFile(const std::string& path);
    void LoadSoundFile(const std::string& path);
    // pictures (engine/pictures.cpp): see LoadObjectPicture
    bool LoadPicture(const std::string& pictureName, const std::string& file, std::int32_t line);
    // scripts (engine/object_scripts.cpp, engine/script_runner.cpp)
    void LoadScriptFile(const std::string& path);
    void RunStateScript(const std::string& action);
    void RunNamedScript(const std::string& name);
    // Where the object rules send a call "to the object itself": the kind
    // object when there is one, else this core.
    GameObject* Self() { return m_ptrDerivedObject != nullptr ? m_ptrDerivedObject : this; }

    // ---- the records the engine's readers and script runner fill and read ----
    std::vector<std::shared_ptr<ScriptState>>& ScriptStates() { return m_cScriptStates; }
    NamedCollection<std::shared_ptr<AnimationFrame>>& Frames() { return m_cFrames; }
    NamedCollection<std::vector<Region>>& RegionLists() { return m_cRegionLists; }
    // The object's folder under the program folder, "\" first and last.
    const std::string& CurrentDirectory() const { return m_strCurrentDirectory; }

  private:
    // Tests set an object up and read what a rule did through this peer
    // (tests/support/core_object_peer.h); the game itself has no use for it.
    friend class CoreObjectPeer;

    // the kind object that wraps this core (non-owning)
    GameObject* DerivedObject() { return m_ptrDerivedObject; }
    void SetDerivedObject(GameObject* derived) { m_ptrDerivedObject = derived; }
    NamedCollection<std::shared_ptr<ObjState>>& ObjStates() { return m_cObjStates; }
    NamedCollection<std::shared_ptr<AnimationState>>& AnimationStates() {
        return m_cAnimationStates;
    }
    NamedCollection<std::shared_ptr<SoundState>>& SoundStates() { return m_cSoundStates; }
    // The frames drawn now, in drawing order.
    std::vector<std::shared_ptr<AnimationFrame>>& CurrentFrames() { return m_cCurrentFrames; }
    // Makes `state` current without running it (ProcessState runs a state).
    void SetCurrentObjState(std::shared_ptr<ObjState> state) {
        m_ptrCurrObjState = std::move(state);
    }
    // The state a run state returns to when it ends, if any.
    const std::optional<std::string>& ReturnState() const { return m_cReturnState; }
    const std::string& CurrentAnimation() const { return m_strCurrAnimation; }
    const std::string& CurrentSound() const { return m_strCurrSound; }
    const std::string& PreviousSound() const { return m_strPrevSound; }
    const std::string& CurrentRegion() const { return m_strCurrentRegion; }
    void SetCurrentRegion(const std::string& region) { m_strCurrentRegion = region; }
    const std::string& CurrentAction() const { return m_strCurrAction; }
    void SetCurrentAction(const std::string& action) { m_strCurrAction = action; }
    void SetCurrentDirectory(const std::string& folder) { m_strCurrentDirectory = folder; }
    // True when the picture name is "nothing": the object draws no picture.
    bool NoPicture() const { return m_bNoPicture; }
    // The picture as loaded, and as a display-format surface.
    const SurfaceRef& PictureBitmap() const { return m_hPictureBitmap; }
    void SetPictureBitmap(SurfaceRef picture) { m_hPictureBitmap = std::move(picture); }
    const SurfaceRef& DisplayPicture() const { return m_ptrPictureDD; }
    void SetDisplayPicture(SurfaceRef picture) { m_ptrPictureDD = std::move(picture); }
    // The object's own media player, without creating one (GetDShowObj creates it).
    const std::shared_ptr<DShowObj>& OwnPlayer() const { return m_ptrDShowObj; }

    // ---- data ----
    std::string m_strObjectName;
    std::string m_strObjectType;
    std::int16_t m_nXPos = 0;
    std::int16_t m_nYPos = 0;
    std::int16_t m_nWidth = 0;
    std::int16_t m_nHeight = 0;
    bool m_bVisible = true;
    bool m_bObjectOn = false;
    MessageReceiver* m_ptrParent = nullptr;  // back reference
    ChildCollection m_cChildren;
    GameObject* m_ptrDerivedObject = nullptr;  // back reference
    std::shared_ptr<ObjState> m_ptrCurrObjState;
    NamedCollection<std::shared_ptr<ObjState>> m_cObjStates;
    NamedCollection<std::shared_ptr<AnimationState>> m_cAnimationStates;
    NamedCollection<std::shared_ptr<SoundState>> m_cSoundStates;
    // Scripts are not keyed uniquely: several scripts may share a name and all run.
    std::vector<std::shared_ptr<ScriptState>> m_cScriptStates;
    NamedCollection<std::shared_ptr<AnimationFrame>> m_cFrames;
    NamedCollection<std::vector<Region>> m_cRegionLists;
    std::vector<std::shared_ptr<AnimationFrame>> m_cCurrentFrames;
    std::optional<std::string> m_cReturnState;
    std::string m_strCurrAnimation;
    std::string m_strPrevSound = "nothing";
    std::string m_strCurrSound;
    std::string m_strCurrentRegion;
    std::string m_strCurrAction;
    std::string m_strCurrentDirectory;
    bool m_bNoPicture = false;
    std::int32_t m_nTimerID = 0;
    std::int32_t m_nCurrentTextureXCoord = 0;
    std::int32_t m_nCurrentTextureYCoord = 0;
    std::string m_strPictureName;
    SurfaceRef m_hPictureHandle;  // PictureHandle: the picture in window drawing mode
    SurfaceRef m_hPictureBitmap;
    SurfaceRef m_ptrPictureDD;  // the picture as a display-format surface
    SurfaceRef m_hDrawingSurface;
    std::shared_ptr<DShowObj> m_ptrDShowObj;
    std::shared_ptr<PuzzlePieceMemento> m_ptrPuzzlePieceInfo;
    bool m_bReleased = false;
};

}  // namespace pimbley
