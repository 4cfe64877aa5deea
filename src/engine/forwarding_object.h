/*
 * Gives each kind object exactly one CoreGameObject, built in the constructor and held through the
 * shared pointer core_, and turns every interface call into the same call on that core with the
 * arguments unchanged. A kind reaches the core through core() or corePtr(), overrides the members
 * it needs, and leaves the rest to the forwarders. An override here only changes calls that arrive
 * through the kind object. The core still makes its own internal calls on itself, except in the
 * few places its header lists where it goes to its kind object.
 */
#pragma once
// The forwarding base every kind builds on: it holds one core object and forwards
// every member of the interface to it. A kind derives from it and overrides only
// its own members.
#include <memory>
#include <string>

#include "engine/core_object.h"

namespace pimbley {

// Copying is deleted, so each wrapper stays the only kind object built around its core, and that
// core's back reference to its kind object cannot end up shared between two wrappers.
class ForwardingGameObject : public GameObject {
  public:
    // The core starts in its default state. Until LoadObject runs, its name, states and children
    // are empty.
    ForwardingGameObject() : core_(std::make_shared<CoreGameObject>()) {}
    ~ForwardingGameObject() override = default;
    ForwardingGameObject(const ForwardingGameObject&) = delete;
    ForwardingGameObject& operator=(const ForwardingGameObject&) = delete;

    // This dereferences core_ without a check, so a kind that replaces core_ must never leave it
    // null before calling any member.
    CoreGameObject& core() { return *core_; }
    // Copying this pointer shares ownership, so the core stays alive as long as any copy is held,
    // even after the wrapper itself is destroyed.
    const std::shared_ptr<CoreGameObject>& corePtr() const { return core_; }

    std::shared_ptr<PuzzlePieceMemento> PuzzlePieceInfo() override {
        return core_->PuzzlePieceInfo();
    }
    void SetPuzzlePieceInfo(const PuzzlePieceMemento& record) override {
        core_->SetPuzzlePieceInfo(record);
    }
    std::shared_ptr<DShowObj> GetDShowObj() override { return core_->GetDShowObj(); }
    // Returns the core's own collection by reference, so adding or removing entries through it
    // changes the core's children directly.
    ChildCollection& Children() override { return core_->Children(); }
    void SetChildren(const ChildCollection& children) override { core_->SetChildren(children); }
    SurfaceRef DirectDrawingSurface() override { return core_->DirectDrawingSurface(); }
    std::string CurrentState() override { return core_->CurrentState(); }
    // The parent is whatever the core stores. When the core gives its children a parent, it passes
    // its kind object rather than itself, so a child's Parent() can point at a wrapper of this
    // type.
    MessageReceiver* Parent() override { return core_->Parent(); }
    void SetParent(MessageReceiver* parent) override { core_->SetParent(parent); }
    std::int32_t CurrentTextureYCoord() override { return core_->CurrentTextureYCoord(); }
    void SetCurrentTextureYCoord(std::int32_t value) override {
        core_->SetCurrentTextureYCoord(value);
    }
    std::int32_t CurrentTextureXCoord() override { return core_->CurrentTextureXCoord(); }
    void SetCurrentTextureXCoord(std::int32_t value) override {
        core_->SetCurrentTextureXCoord(value);
    }
    std::int32_t TimerID() override { return core_->TimerID(); }
    void SetTimerID(std::int32_t value) override { core_->SetTimerID(value); }
    SurfaceRef DrawingSurface() override { return core_->DrawingSurface(); }
    void AddAnimationState(std::shared_ptr<AnimationState> state, const std::string& key) override {
        core_->AddAnimationState(state, key);
    }
    void SetDrawingSurface(SurfaceRef surface) override { core_->SetDrawingSurface(surface); }
    SurfaceRef picture() override { return core_->picture(); }
    SurfaceRef PictureHandle() override { return core_->PictureHandle(); }
    void SetPictureHandle(SurfaceRef handle) override { core_->SetPictureHandle(handle); }
    std::string PictureName() override { return core_->PictureName(); }
    void SetPictureName(const std::string& name) override { core_->SetPictureName(name); }
    std::string ObjectName() override { return core_->ObjectName(); }
    void SetObjectName(const std::string& name) override { core_->SetObjectName(name); }
    std::string ObjectType() override { return core_->ObjectType(); }
    void SetObjectType(const std::string& type) override { core_->SetObjectType(type); }
    bool Visible() override { return core_->Visible(); }
    void SetVisible(bool value) override { core_->SetVisible(value); }
    bool ObjectOn() override { return core_->ObjectOn(); }
    void SetObjectOn(bool value) override { core_->SetObjectOn(value); }
    std::int16_t xpos() override { return core_->xpos(); }
    void Setxpos(std::int16_t value) override { core_->Setxpos(value); }
    std::int16_t ypos() override { return core_->ypos(); }
    void Setypos(std::int16_t value) override { core_->Setypos(value); }
    std::int16_t height() override { return core_->height(); }
    void Setheight(std::int16_t value) override { core_->Setheight(value); }
    std::int16_t width() override { return core_->width(); }
    void Setwidth(std::int16_t value) override { core_->Setwidth(value); }
    bool AreWeOnTheObject(std::int16_t x, std::int16_t y) override {
        return core_->AreWeOnTheObject(x, y);
    }
    // Only a call through the wrapper can reach a kind's override of ProcessState. The core's own
    // state changes call its version directly, except for the switch to a run state, which goes to
    // the kind object.
    std::string ProcessState(const std::string& state) override {
        return core_->ProcessState(state);
    }
    std::shared_ptr<ObjState> QueryObjState(const std::string& state) override {
        return core_->QueryObjState(state);
    }
    std::shared_ptr<SoundState> QuerySoundState(const std::string& state) override {
        return core_->QuerySoundState(state);
    }
    std::shared_ptr<AnimationState> QueryAnimationState(const std::string& state) override {
        return core_->QueryAnimationState(state);
    }
    std::shared_ptr<AnimationFrame> QueryFrameState(const std::string& state) override {
        return core_->QueryFrameState(state);
    }
    std::string PeekCurrentState(std::int16_t x, std::int16_t y,
                                 const std::string& action) override {
        return core_->PeekCurrentState(x, y, action);
    }
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override {
        core_->UpdateGameObject(x, y, action);
    }
    // Every argument is passed through unchanged. This includes derivedObject, the pointer the
    // core's Self() uses once it is stored. width and height are references, so any value the core
    // writes to them lands in the caller's variables.
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, MessageReceiver* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& children,
                    GameObject* derivedObject, const std::string& preferences,
                    SurfaceRef drawingSurfaceNew) override {
        core_->LoadObject(objType, objName, dataFileName, depth, parent, width, height, children,
                          derivedObject, preferences, drawingSurfaceNew);
    }
    void Refresh(platform::Surface* surface, std::int16_t offsetX, std::int16_t offsetY) override {
        core_->Refresh(surface, offsetX, offsetY);
    }
    void RefreshDirectXDD(platform::Surface* surface, std::int16_t offsetX,
                          std::int16_t offsetY) override {
        core_->RefreshDirectXDD(surface, offsetX, offsetY);
    }
    void RefreshDirectX(platform::Surface* surface, std::int16_t offsetX,
                        std::int16_t offsetY) override {
        core_->RefreshDirectX(surface, offsetX, offsetY);
    }
    void TurnOn() override { core_->TurnOn(); }
    void TurnOff() override { core_->TurnOff(); }
    SurfaceRef GetFrameAsObject(const std::string& framename) override {
        return core_->GetFrameAsObject(framename);
    }
    // Children added here go into the core's collection. When the core adds the children it loads
    // from a file, it goes through its kind object, so a kind's override of this member also sees
    // those children.
    void AddChildObject(GameObjectRef newObject) override { core_->AddChildObject(newObject); }
    void UpdateAnimationState() override { core_->UpdateAnimationState(); }
    // Messages move between objects through these three forwarders. A kind can override them to
    // catch messages before the core handles them.
    void NotifyChild(const std::string& message, const std::string& className) override {
        core_->NotifyChild(message, className);
    }
    void NotifyParent(const std::string& message, bool verifyMode, bool isValid) override {
        core_->NotifyParent(message, verifyMode, isValid);
    }
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool isValid) override {
        core_->HandleMessage(message, child, verifyMode, isValid);
    }
    void Interpret(const std::string& statement, bool verifyMode, bool isValid) override {
        core_->Interpret(statement, verifyMode, isValid);
    }
    std::string LoadCurrentDirectory(const std::string& fileName) override {
        return core_->LoadCurrentDirectory(fileName);
    }
    // Releasing affects only the core. The wrapper and its core_ pointer stay valid afterwards.
    void Release(bool finalRelease) override { core_->Release(finalRelease); }
    void RemoveChild(const std::string& Name) override { core_->RemoveChild(Name); }
    void LoadChildrenObjects(const std::string& fileName, SurfaceRef surface) override {
        core_->LoadChildrenObjects(fileName, surface);
    }
    std::string GetObjHeader(TextStream& savedFile) override {
        return core_->GetObjHeader(savedFile);
    }
    void CreateMemento(GameObjectMemento& memento) override { core_->CreateMemento(memento); }
    void LoadMemento(GameObjectMemento& memento) override { core_->LoadMemento(memento); }
    void Verify() override { core_->Verify(); }
    // Reads the core's own released flag, so the answer always reflects the core's state.
    bool IsReleased() override { return core_->IsReleased(); }

  protected:
    // Kinds that build their core later (the cell kinds) may replace it.
    std::shared_ptr<CoreGameObject> core_;
};

}  // namespace pimbley
