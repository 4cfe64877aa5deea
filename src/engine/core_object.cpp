// The core game object: its data, the object tree (children, parent, messages
// up and down), the lifecycle (load, on, off, release), pointer input and the
// record queries.
#include "engine/core_object.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/path_macros.h"
#include "engine/animation_frame.h"
#include "engine/animation_state.h"
#include "engine/global_objects.h"
#include "engine/message_guard.h"
#include "engine/obj_state.h"
#include "engine/puzzle_piece_memento.h"
#include "engine/registries.h"
#include "program/program_state.h"
#include "script/script_state.h"
#include "sound/dshow_obj.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

// The children as they are now. Scripts and messages run while the tree is
// walked and may add or remove children, so walks go over a copy.
std::vector<ChildCollection::Entry> SnapshotChildren(const ChildCollection& children) {
    std::vector<ChildCollection::Entry> copy;
    copy.reserve(children.Size());
    for (const auto& entry : children) copy.push_back(entry);
    return copy;
}

// Whether `child` is still the child stored under `key`.
bool StillChild(ChildCollection& children, const ChildCollection::Entry& entry) {
    const GameObjectRef* current = children.Find(entry.key);
    return current != nullptr && *current == entry.value;
}

std::int16_t ToPixels(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// The last record in load order whose own name is `name`. Records reached
// through an alias carry their own (global) name, not the key they are
// stored under, so the keys cannot answer this.
template <class Collection, class NameOf>
auto LastNamed(const Collection& records, const std::string& name, NameOf nameOf) ->
    typename std::remove_cvref_t<decltype(records.Front())> {
    typename std::remove_cvref_t<decltype(records.Front())> found;
    for (const auto& entry : records) {
        if (entry.value && EqualsIgnoreCase(nameOf(*entry.value), name)) found = entry.value;
    }
    return found;
}

}  // namespace

CoreGameObject::CoreGameObject() = default;

// Destruction releases the object with finalRelease false, with two
// differences that only a dying object can have: it is never spared as a
// global object (nobody can reach it any more), and its children are dropped
// rather than released one by one, so a child still held elsewhere (a global
// object) stays whole. The global list is not consulted here because the
// destructor may run while that very list is being cleared.
CoreGameObject::~CoreGameObject() {
    KillObjectTimer();
    for (auto& entry : m_cChildren) {
        if (!entry.value) continue;
        MessageReceiver* parent = entry.value->Parent();
        if (parent == this || (parent != nullptr && parent == m_ptrDerivedObject)) {
            entry.value->SetParent(nullptr);
        }
    }
}

// ---- plain properties ----

std::shared_ptr<PuzzlePieceMemento> CoreGameObject::PuzzlePieceInfo() {
    return m_ptrPuzzlePieceInfo;
}

void CoreGameObject::SetPuzzlePieceInfo(const PuzzlePieceMemento& record) {
    // Layers first: `record` may be this object's own record.
    auto layers = std::make_shared<std::vector<variable>>();
    if (record.m_ptrLayers) {
        for (const variable& layer : *record.m_ptrLayers) {
            variable copy;
            copy.m_pValue = layer.m_pValue;
            copy.m_strName = layer.m_strName;
            layers->push_back(std::move(copy));
        }
    }
    if (!m_ptrPuzzlePieceInfo) m_ptrPuzzlePieceInfo = std::make_shared<PuzzlePieceMemento>();
    PuzzlePieceMemento& own = *m_ptrPuzzlePieceInfo;
    own.m_bMovable = record.m_bMovable;
    own.m_bVisible = record.m_bVisible;
    own.m_nAccelerationX = record.m_nAccelerationX;
    own.m_nAccelerationY = record.m_nAccelerationY;
    own.m_nMass = record.m_nMass;
    own.m_nTemperature = record.m_nTemperature;
    own.m_nVelocityX = record.m_nVelocityX;
    own.m_nVelocityY = record.m_nVelocityY;
    own.m_nXPos = record.m_nXPos;
    own.m_nYPos = record.m_nYPos;
    own.m_nGridPosX = record.m_nGridPosX;
    own.m_nGridPosY = record.m_nGridPosY;
    own.m_strName = record.m_strName;
    own.m_strState = record.m_strState;
    own.m_strSubType = record.m_strSubType;
    own.m_nAngle = record.m_nAngle;
    own.m_strTag = record.m_strTag;
    // The shapes stay with the puzzle; only the values travel.
    own.m_ptrLayers = std::move(layers);
}

// All of the object's sounds share one player, made when first asked for. A
// released object has none.
std::shared_ptr<DShowObj> CoreGameObject::GetDShowObj() {
    if (!m_ptrDShowObj && !m_bReleased) m_ptrDShowObj = std::make_shared<DShowObj>();
    return m_ptrDShowObj;
}

ChildCollection& CoreGameObject::Children() {
    return m_cChildren;
}
void CoreGameObject::SetChildren(const ChildCollection& children) {
    m_cChildren = children;
}
SurfaceRef CoreGameObject::DirectDrawingSurface() {
    return nullptr;
}

std::string CoreGameObject::CurrentState() {
    return m_ptrCurrObjState ? m_ptrCurrObjState->Name : std::string();
}

MessageReceiver* CoreGameObject::Parent() {
    return m_ptrParent;
}
void CoreGameObject::SetParent(MessageReceiver* parent) {
    m_ptrParent = parent;
}
std::int32_t CoreGameObject::CurrentTextureYCoord() {
    return m_nCurrentTextureYCoord;
}
void CoreGameObject::SetCurrentTextureYCoord(std::int32_t value) {
    m_nCurrentTextureYCoord = value;
}
std::int32_t CoreGameObject::CurrentTextureXCoord() {
    return m_nCurrentTextureXCoord;
}
void CoreGameObject::SetCurrentTextureXCoord(std::int32_t value) {
    m_nCurrentTextureXCoord = value;
}
std::int32_t CoreGameObject::TimerID() {
    return m_nTimerID;
}
void CoreGameObject::SetTimerID(std::int32_t value) {
    m_nTimerID = value;
}
SurfaceRef CoreGameObject::DrawingSurface() {
    return m_hDrawingSurface;
}
void CoreGameObject::SetDrawingSurface(SurfaceRef surface) {
    m_hDrawingSurface = std::move(surface);
}

void CoreGameObject::AddAnimationState(std::shared_ptr<AnimationState> state,
                                       const std::string& key) {
    m_cAnimationStates.Add(key, std::move(state));
}

SurfaceRef CoreGameObject::picture() {
    return nullptr;
}
SurfaceRef CoreGameObject::PictureHandle() {
    return m_hPictureHandle;
}
void CoreGameObject::SetPictureHandle(SurfaceRef handle) {
    m_hPictureHandle = std::move(handle);
}
std::string CoreGameObject::PictureName() {
    return m_strPictureName;
}
void CoreGameObject::SetPictureName(const std::string& name) {
    m_strPictureName = name;
}
std::string CoreGameObject::ObjectName() {
    return m_strObjectName;
}
void CoreGameObject::SetObjectName(const std::string& name) {
    m_strObjectName = name;
}
std::string CoreGameObject::ObjectType() {
    return m_strObjectType;
}
void CoreGameObject::SetObjectType(const std::string& type) {
    m_strObjectType = type;
}
bool CoreGameObject::Visible() {
    return m_bVisible;
}
void CoreGameObject::SetVisible(bool value) {
    m_bVisible = value;
}
bool CoreGameObject::ObjectOn() {
    return m_bObjectOn;
}
void CoreGameObject::SetObjectOn(bool value) {
    m_bObjectOn = value;
}
std::int16_t CoreGameObject::xpos() {
    return m_nXPos;
}
void CoreGameObject::Setxpos(std::int16_t value) {
    m_nXPos = value;
}
std::int16_t CoreGameObject::ypos() {
    return m_nYPos;
}
void CoreGameObject::Setypos(std::int16_t value) {
    m_nYPos = value;
}
std::int16_t CoreGameObject::height() {
    return m_nHeight;
}
void CoreGameObject::Setheight(std::int16_t value) {
    m_nHeight = value;
}
std::int16_t CoreGameObject::width() {
    return m_nWidth;
}
void CoreGameObject::Setwidth(std::int16_t value) {
    m_nWidth = value;
}

// ---- queries ----

std::shared_ptr<ObjState> CoreGameObject::QueryObjState(const std::string& state) {
    return LastNamed(m_cObjStates, state,
                     [](const ObjState& s) -> const std::string& { return s.Name; });
}

std::shared_ptr<SoundState> CoreGameObject::QuerySoundState(const std::string& state) {
    return LastNamed(m_cSoundStates, state,
                     [](const SoundState& s) -> const std::string& { return s.Name(); });
}

std::shared_ptr<AnimationState> CoreGameObject::QueryAnimationState(const std::string& state) {
    return LastNamed(m_cAnimationStates, state,
                     [](const AnimationState& s) -> const std::string& { return s.Name(); });
}

std::shared_ptr<AnimationFrame> CoreGameObject::QueryFrameState(const std::string& state) {
    return LastNamed(m_cFrames, state,
                     [](const AnimationFrame& f) -> const std::string& { return f.Name; });
}

// ---- pointer input ----

void CoreGameObject::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) {
    // After the end of the game no script runs, and a walk that ended it goes
    // no further.
    if (Program().shutdownRequested) return;
    const bool noPosition = x == -1 && y == -1;
    std::string composed;
    if (noPosition && m_bVisible) {
        composed = action;
    } else if (m_bVisible && AreWeOnTheObject(x, y)) {
        composed = FoundAssociatedRegion(x, y) + action;
    } else {
        composed = "not" + action;
    }
    m_strCurrAction = composed;
    RunStateScript(composed);

    // The parent acts before its children; children get the point relative to
    // this object. An input without a position stays without one all the way
    // down (shifting (-1, -1) would turn it into a point that grandchildren
    // would hit-test).
    for (const auto& entry : SnapshotChildren(m_cChildren)) {
        if (m_bReleased || Program().shutdownRequested) return;
        if (!entry.value || !StillChild(m_cChildren, entry) || !entry.value->Visible()) continue;
        if (noPosition) {
            entry.value->UpdateGameObject(x, y, action);
        } else {
            entry.value->UpdateGameObject(static_cast<std::int16_t>(x - m_nXPos),
                                          static_cast<std::int16_t>(y - m_nYPos), action);
        }
    }
}

// ---- loading ----

void CoreGameObject::LoadObject(const std::string& objType, const std::string& objName,
                                const std::string& dataFileName, std::int16_t /*depth*/,
                                MessageReceiver* parent, std::int16_t& width, std::int16_t& height,
                                const std::string& children, GameObject* derivedObject,
                                const std::string& preferences, SurfaceRef drawingSurfaceNew) {
    m_ptrDerivedObject = derivedObject;
    m_strCurrentDirectory = ObjectDirectory(dataFileName);
    m_hDrawingSurface = std::move(drawingSurfaceNew);
    m_strObjectType = objType;
    m_strObjectName = objName;
    m_nXPos = 0;
    m_nYPos = 0;
    m_ptrParent = parent;

    LoadDataFile(dataFileName);

    m_strCurrAnimation.clear();
    if (EqualsIgnoreCase(m_strPictureName, "nothing")) m_hPictureHandle.reset();

    // The size is the first loaded frame's frame-set size, or its own size
    // when the frame set has none; a screen-sized object without frames.
    if (!m_cFrames.Empty() && m_cFrames.Front()) {
        const AnimationFrame& first = *m_cFrames.Front();
        const bool noFrameSet = first.FrameSetWidth == 0 && first.FrameSetHeight == 0;
        m_nWidth = ToPixels(noFrameSet ? first.width : first.FrameSetWidth);
        m_nHeight = ToPixels(noFrameSet ? first.height : first.FrameSetHeight);
    } else {
        m_nWidth = 800;
        m_nHeight = 600;
    }
    width = m_nWidth;
    height = m_nHeight;

    // The object's own settings go to the core itself.
    ApplySettings(preferences, this);
    LoadChildrenObjects(children, m_hDrawingSurface);
}

std::string CoreGameObject::LoadCurrentDirectory(const std::string& fileName) {
    std::optional<std::string> expanded =
        TryExpandObjectPath(m_strCurrentDirectory, m_strObjectName, m_strObjectType, fileName);
    if (expanded) return *expanded;
    ReportContentError(fileName, 0,
                       NoParentFolderExpectation() + " (object " + m_strObjectName + ")");
    return "nothing";
}

std::string CoreGameObject::RootObjectName() {
    return RootNameOf(m_strObjectName);
}

// ---- on and off ----

// An object without a current state (none of its state names has matched a
// request yet) has no state to start: it is switched on all the same, shows
// and plays nothing of its own, and its children are switched on as usual.
void CoreGameObject::TurnOn() {
    m_bObjectOn = true;
    if (m_ptrCurrObjState) ProcessState(m_ptrCurrObjState->Name);
    GameObject* self = Self();
    for (const auto& entry : SnapshotChildren(m_cChildren)) {
        if (!entry.value) continue;
        entry.value->SetParent(self);
        entry.value->TurnOn();
    }
}

void CoreGameObject::TurnOff() {
    m_bObjectOn = false;
    KillObjectTimer();
    if (!m_strCurrSound.empty()) {
        if (std::shared_ptr<SoundState>* sound = m_cSoundStates.Find(m_strCurrSound)) {
            if (*sound) (*sound)->StopSound();
        }
    }
    // The next TurnOn starts the animation afresh.
    m_strCurrAnimation.clear();
    if (m_cReturnState) {
        // Off now, so this only makes the remembered state current again.
        const std::string returnState = *m_cReturnState;
        m_cReturnState.reset();
        ProcessState(returnState);
    }
    for (const auto& entry : SnapshotChildren(m_cChildren)) {
        if (entry.value) entry.value->TurnOff();
    }
}

// ---- the tree ----

namespace {

// Whether `target` is `root` or anywhere in its tree.
bool InTree(GameObject& root, const GameObject* target) {
    if (&root == target) return true;
    for (const auto& entry : root.Children()) {
        if (entry.value && InTree(*entry.value, target)) return true;
    }
    return false;
}

}  // namespace

void CoreGameObject::AddChildObject(GameObjectRef newObject) {
    if (!newObject) return;
    // Content can ask an object to take itself or one of its own ancestors as
    // a child ("addglobalobj" naming a global object that holds this one).
    // The tree would then have no end: every walk over it (a click, a frame,
    // turning it on) would recurse until the stack runs out.
    const GameObject* self = m_ptrDerivedObject != nullptr ? m_ptrDerivedObject : this;
    if (InTree(*newObject, self)) {
        ReportContentProblem("The object '" + newObject->ObjectName() +
                             "' cannot become a child of '" + m_strObjectName +
                             "', which it holds itself; it was not added.");
        return;
    }
    // A second child of the same name is ignored.
    if (!m_cChildren.Add(newObject->ObjectName(), newObject)) return;
    if (m_bObjectOn) newObject->TurnOn();
}

void CoreGameObject::RemoveChild(const std::string& Name) {
    GameObjectRef child;
    for (const auto& entry : m_cChildren) {
        if (entry.value && EqualsIgnoreCase(entry.value->ObjectName(), Name)) {
            child = entry.value;
            break;
        }
    }
    if (!child) return;
    // Switched off, not released: it may be added again.
    child->TurnOff();
    for (auto it = m_cChildren.begin(); it != m_cChildren.end(); ++it) {
        if (it->value == child) {
            m_cChildren.Erase(it);
            break;
        }
    }
}

// The parent is another object's kind object or the game logic layer; both
// take messages the same way. The core names itself as the sender.
void CoreGameObject::NotifyParent(const std::string& message, bool verifyMode, bool isValid) {
    if (m_ptrParent == nullptr) return;
    const MessagePassage passage(message);
    if (!passage.Open()) return;
    m_ptrParent->HandleMessage(message, this, verifyMode, isValid);
}

void CoreGameObject::NotifyChild(const std::string& message, const std::string& className) {
    const MessagePassage passage(message);
    if (!passage.Open()) return;
    for (const auto& entry : SnapshotChildren(m_cChildren)) {
        if (entry.value && EqualsIgnoreCase(entry.value->ObjectType(), className)) {
            entry.value->HandleMessage(message, this, false, false);
        }
    }
}

// ---- release ----

void CoreGameObject::Release(bool finalRelease) {
    // Global objects belong to the global list; trees that show them only
    // borrow them. While the globals themselves are released at shutdown no
    // name counts as global.
    if (!finalRelease && IsGlobalObject(m_strObjectName)) return;
    if (m_bReleased) return;
    m_bReleased = true;

    // A released object neither animates nor sounds again.
    KillObjectTimer();

    GameObject* self = m_ptrDerivedObject;
    for (const auto& entry : SnapshotChildren(m_cChildren)) {
        if (entry.value) entry.value->Release(false);
    }
    // Global objects outlive the trees that showed them; one that still names
    // this object as its parent would otherwise keep a reference to an object
    // that may soon be gone. A released parent would only have dropped their
    // messages anyway.
    for (const auto& entry : Program().registries().globalObjects) {
        if (!entry.value) continue;
        MessageReceiver* parent = entry.value->Parent();
        if (parent != nullptr && (parent == this || parent == self))
            entry.value->SetParent(nullptr);
    }

    m_hPictureHandle.reset();
    m_hPictureBitmap.reset();

    m_ptrCurrObjState.reset();
    m_cObjStates.Clear();
    m_cAnimationStates.Clear();
    m_cSoundStates.Clear();
    m_cScriptStates.clear();
    m_cFrames.Clear();
    m_cRegionLists.Clear();
    m_cCurrentFrames.clear();
    m_cReturnState.reset();
    m_ptrParent = nullptr;
    m_ptrDerivedObject = nullptr;
    m_cChildren.Clear();
    m_ptrDShowObj.reset();
    // m_ptrPictureDD stays until the object is destroyed.
}

// Verification walked an object's scripts in a mode where statements are
// checked rather than run. Nothing in this system calls it (every caller
// passes verifyMode false), so there is nothing for it to do.
void CoreGameObject::Verify() {}

}  // namespace pimbley
