/*
 * Declares the pure virtual interface of a game object, and MessageReceiver, the base it shares
 * with the game logic layer so that a parent pointer can be either. GameObject joins
 * MessageReceiver, PlayerOwner and StatementTarget, redeclares GetDShowObj and Interpret from its
 * bases as pure, and groups its own members under numbered slot comments. Objects are held through
 * GameObjectRef shared pointers and children in a ChildCollection keyed by name, while parents are
 * plain MessageReceiver pointers. Surfaces pass as SurfaceRef, except in the Refresh family, which
 * draws into a plain Surface pointer at an offset.
 */
#pragma once
// The game object interface: every member of the object interface, in slot
// order. Every kind implements it by wrapping one core object (core_object.h)
// and forwarding to it (forwarding_object.h).
#include <cstdint>
#include <memory>
#include <string>

#include "base/named_collection.h"
#include "script/statement_target.h"
#include "sound/player_owner.h"

namespace pimbley {

namespace platform {
class Surface;
}

class GameObject;
class ObjState;
class SoundState;
class AnimationState;
class AnimationFrame;
class DShowObj;
class GameObjectMemento;
class PuzzlePieceMemento;
class TextStream;

using SurfaceRef = std::shared_ptr<platform::Surface>;
using GameObjectRef = std::shared_ptr<GameObject>;
using ChildCollection = NamedCollection<GameObjectRef>;

// What a parent is: a game object or the game logic layer. The layer answers
// AsGameObject() with null, which is how the two are told apart.
class MessageReceiver {
  public:
    // Virtual so that an object deleted through a MessageReceiver pointer runs its full
    // destructor.
    virtual ~MessageReceiver() = default;
    virtual void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                               bool isValid) = 0;
    virtual GameObject* AsGameObject() { return nullptr; }
};

class GameObject : public MessageReceiver, public PlayerOwner, public StatementTarget {
  public:
    // Returning this lets code holding a MessageReceiver pointer reach the object's own members
    // without a cast.
    GameObject* AsGameObject() override { return this; }

    // 1
    virtual std::shared_ptr<PuzzlePieceMemento> PuzzlePieceInfo() = 0;
    virtual void SetPuzzlePieceInfo(const PuzzlePieceMemento& record) = 0;
    // 2
    std::shared_ptr<DShowObj> GetDShowObj() override = 0;
    // 3
    virtual ChildCollection& Children() = 0;
    virtual void SetChildren(const ChildCollection& children) = 0;
    // 4: stays empty in this system
    virtual SurfaceRef DirectDrawingSurface() = 0;
    // 5
    virtual std::string CurrentState() = 0;
    // 6
    virtual MessageReceiver* Parent() = 0;
    // The parent is a plain pointer, unlike children, which are held through GameObjectRef, so
    // setting it takes no share in the parent.
    virtual void SetParent(MessageReceiver* parent) = 0;
    // 7, 8
    virtual std::int32_t CurrentTextureYCoord() = 0;
    virtual void SetCurrentTextureYCoord(std::int32_t value) = 0;
    virtual std::int32_t CurrentTextureXCoord() = 0;
    virtual void SetCurrentTextureXCoord(std::int32_t value) = 0;
    // 9
    virtual std::int32_t TimerID() = 0;
    virtual void SetTimerID(std::int32_t value) = 0;
    // 10, 12
    virtual SurfaceRef DrawingSurface() = 0;
    // 11
    virtual void AddAnimationState(std::shared_ptr<AnimationState> state,
                                   const std::string& key) = 0;
    // Placed after AddAnimationState because the declarations keep slot order, 12 after 11; in
    // common C++ ABIs that order also sets the virtual-table layout.
    virtual void SetDrawingSurface(SurfaceRef surface) = 0;
    // 13: no part of the system assigns it
    virtual SurfaceRef picture() = 0;
    // 14 .. 23
    virtual SurfaceRef PictureHandle() = 0;
    virtual void SetPictureHandle(SurfaceRef handle) = 0;
    virtual std::string PictureName() = 0;
    virtual void SetPictureName(const std::string& name) = 0;
    virtual std::string ObjectName() = 0;
    virtual void SetObjectName(const std::string& name) = 0;
    virtual std::string ObjectType() = 0;
    virtual void SetObjectType(const std::string& type) = 0;
    virtual bool Visible() = 0;
    virtual void SetVisible(bool value) = 0;
    virtual bool ObjectOn() = 0;
    virtual void SetObjectOn(bool value) = 0;
    virtual std::int16_t xpos() = 0;
    virtual void Setxpos(std::int16_t value) = 0;
    virtual std::int16_t ypos() = 0;
    virtual void Setypos(std::int16_t value) = 0;
    virtual std::int16_t height() = 0;
    virtual void Setheight(std::int16_t value) = 0;
    virtual std::int16_t width() = 0;
    virtual void Setwidth(std::int16_t value) = 0;
    // 24 .. 31
    virtual bool AreWeOnTheObject(std::int16_t x, std::int16_t y) = 0;
    virtual std::string ProcessState(const std::string& state) = 0;
    virtual std::shared_ptr<ObjState> QueryObjState(const std::string& state) = 0;
    virtual std::shared_ptr<SoundState> QuerySoundState(const std::string& state) = 0;
    virtual std::shared_ptr<AnimationState> QueryAnimationState(const std::string& state) = 0;
    virtual std::shared_ptr<AnimationFrame> QueryFrameState(const std::string& state) = 0;
    // The core implementation returns "nothing" off the object, otherwise the name of the hot-spot
    // region under the point followed by action: region "door" and action "click" give
    // "doorclick", and no region gives just "click".
    virtual std::string PeekCurrentState(std::int16_t x, std::int16_t y,
                                         const std::string& action) = 0;
    virtual void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) = 0;
    // 32
    virtual void LoadObject(const std::string& objType, const std::string& objName,
                            const std::string& dataFileName, std::int16_t depth,
                            MessageReceiver* parent, std::int16_t& width, std::int16_t& height,
                            const std::string& children, GameObject* derivedObject,
                            const std::string& preferences, SurfaceRef drawingSurfaceNew) = 0;
    // 33 .. 35: drawing into `surface` (the back buffer) at an offset
    virtual void Refresh(platform::Surface* surface, std::int16_t offsetX,
                         std::int16_t offsetY) = 0;
    virtual void RefreshDirectXDD(platform::Surface* surface, std::int16_t offsetX,
                                  std::int16_t offsetY) = 0;
    virtual void RefreshDirectX(platform::Surface* surface, std::int16_t offsetX,
                                std::int16_t offsetY) = 0;
    // 36 .. 48
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
    virtual SurfaceRef GetFrameAsObject(const std::string& framename) = 0;
    virtual void AddChildObject(GameObjectRef newObject) = 0;
    virtual void UpdateAnimationState() = 0;
    virtual void NotifyChild(const std::string& message, const std::string& className) = 0;
    virtual void NotifyParent(const std::string& message, bool verifyMode, bool isValid) = 0;
    // 43: HandleMessage is inherited from MessageReceiver.
    void Interpret(const std::string& statement, bool verifyMode, bool isValid) override = 0;
    virtual std::string LoadCurrentDirectory(const std::string& fileName) = 0;
    // LoadGlobalObjectFile calls Release(true) on a duplicate global object that it does not
    // register.
    virtual void Release(bool finalRelease) = 0;
    virtual void RemoveChild(const std::string& Name) = 0;
    virtual void LoadChildrenObjects(const std::string& fileName, SurfaceRef surface) = 0;
    // 49 .. 52
    virtual std::string GetObjHeader(TextStream& savedFile) = 0;
    // The core implementation records the state an object in a one-time state will return to
    // rather than its current one, and recurses into each child, keyed by the child's name.
    virtual void CreateMemento(GameObjectMemento& memento) = 0;
    // The core implementation applies the state through ProcessState, then matches child records
    // to children by name, ignoring case; a record with no matching child is applied to a global
    // object of that name, which is then added as a child.
    virtual void LoadMemento(GameObjectMemento& memento) = 0;
    virtual void Verify() = 0;
};

}  // namespace pimbley
