/*
 * Implements the helpers shared by the screen tests. They cover a fixture tree copied into a
 * temporary folder that becomes the program folder, and Recorder objects that log messages and
 * actions before handling them normally. They also register global objects, paint one-colour
 * pictures into objects, and run RunningGame, which starts a GameLogicLayer over the fixture.
 * RunningGame builds its tree first, then installs the globals, hooks the diagnostics trace and
 * creates and initialises the layer. Its destructor releases the layer before clearing the trace
 * hook that captures `this`.
 */
#include "screens/screen_support.h"

#include <filesystem>

#include "engine/animation_frame.h"
#include "engine/global_objects.h"
#include "engine/object_kinds.h"
#include "engine/registries.h"
#include "platform/video/surface.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_object.h"
#include "support/core_object_peer.h"
#include "support/object_support.h"

namespace pimbley::testing {

ScreensTree::ScreensTree(ProgramState& program) {
    // The whole fixture folder is copied recursively, so the layer can write saved games and flags
    // without touching the fixtures.
    std::filesystem::copy(std::filesystem::path(PIMBLEY_FIXTURES) / "screens", folder.path(),
                          std::filesystem::copy_options::recursive);
    program.settings.AppPath = folder.str();
}

std::string ScreensTree::Path(const std::string& relative) const {
    // A plain concatenation with no separator added, so `relative` must begin with one, as in
    // "\\Info\\Screens\\tools.txt".
    return folder.str() + relative;
}

void Recorder::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                             bool isValid) {
    // The message is recorded before it is handled, so it appears ahead of anything its handling
    // sends back to this object.
    messages.push_back(message);
    ForwardingGameObject::HandleMessage(message, child, verifyMode, isValid);
}

void Recorder::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) {
    actions.push_back(action);
    ForwardingGameObject::UpdateGameObject(x, y, action);
    // The callback runs after the normal handling, so it sees the object as the action left it.
    if (onAction) onAction(*this, action);
}

// The template is defined only in this file, so the explicit instantiations below are the only
// kinds other files can use; a new kind needs its own line here.
template <class Kind>
std::shared_ptr<Kind> MakeObject(const std::string& name, const std::string& type,
                                 const std::vector<std::string>& states) {
    return MakeObjectOf<Kind>(name, type, states);
}

template std::shared_ptr<Recorder> MakeObject<Recorder>(const std::string&, const std::string&,
                                                        const std::vector<std::string>&);
template std::shared_ptr<ToolObject> MakeObject<ToolObject>(const std::string&, const std::string&,
                                                            const std::vector<std::string>&);
template std::shared_ptr<ScreenObject> MakeObject<ScreenObject>(const std::string&,
                                                                const std::string&,
                                                                const std::vector<std::string>&);
template std::shared_ptr<ButtonObject> MakeObject<ButtonObject>(const std::string&,
                                                                const std::string&,
                                                                const std::vector<std::string>&);

std::shared_ptr<Recorder> MakeRecorder(const std::string& name, const std::string& type,
                                       const std::vector<std::string>& states) {
    return MakeObject<Recorder>(name, type, states);
}

void AddGlobal(const GameObjectRef& object) {
    // Keyed by the object's own name, which is how the layer and the screens find it.
    Program().registries().globalObjects.Add(object->ObjectName(), object);
}

std::shared_ptr<Recorder> InstallGlobals() {
    for (const char* cursor : {"handcursor", "personcursor", "cursorhand", "cursorscalpel"}) {
        // Cursors are plain buttons; the tools below are ToolObjects so the tool bar lays them
        // out.
        AddGlobal(MakeObject<ButtonObject>(cursor, "button"));
    }
    for (const char* tool : {"handtool", "medicalbooktool", "scalpeltool", "forcepstool"}) {
        AddGlobal(MakeObject<ToolObject>(tool, "tool"));
    }
    // The first state, "default", is current; the other two are states the doctor can be switched
    // to.
    auto doctor = MakeRecorder("doctor", "doctor", {"default", "helpmedicalbook", "helptoolitem"});
    AddGlobal(doctor);
    return doctor;
}

void Paint(GameObject& object, std::uint32_t rgb, int w, int h) {
    auto* kind = dynamic_cast<ForwardingGameObject*>(&object);
    // Objects that are not forwarding kinds have no core to paint and are left unchanged.
    if (kind == nullptr) return;
    CoreGameObject& core = kind->core();
    auto picture = std::make_shared<platform::Surface>(w, h, platform::PixelFormat::XRGB8888);
    // The 0xRRGGBB value is split into bytes: 0x336699 gives r 0x33, g 0x66, b 0x99, mapped into
    // the surface's own pixel format.
    picture->Fill(picture->MapRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    core.SetPictureName("painted");
    core.SetPictureHandle(picture);
    // The same surface serves as both the picture handle and the display picture, and a single w x
    // h frame is set alongside them, so both drawing modes see it.
    CoreObjectPeer(core).SetDisplayPicture(picture);
    CoreObjectPeer(core).CurrentFrames() = {
        MakeFrame({.name = "painted", .width = w, .height = h})};
}

// `tree` is built in the initialiser list, so the fixture copy and AppPath are in place before the
// globals and the layer.
RunningGame::RunningGame(ProgramState& program, bool turnOn) : tree(program) {
    doctor = InstallGlobals();
    program.settings.AppActive = true;
    // Trace kind "message" goes to `traced`, "sound" and "stopsound" go to `sounds` prefixed with
    // their kind, and every other kind is dropped.
    program.diagnostics.trace = [this](const std::string& kind, const std::string& text) {
        if (kind == "message") {
            traced.push_back(text);
        } else if (kind == "sound" || kind == "stopsound") {
            sounds.push_back(kind + " " + text);
        }
    };
    layer = std::make_unique<GameLogicLayer>();
    // Hooked before Initialize, so any screen change made during initialisation is already
    // recorded in `shown`.
    layer->onScreenChanged = [this](const std::string& name) { shown.push_back(name); };
    layer->Initialize(nullptr);
    if (turnOn) layer->TurnOn();
}

RunningGame::~RunningGame() {
    // The layer goes first, while the trace hook that captures `this` is still set; the hook is
    // cleared afterwards.
    layer.reset();
    Program().diagnostics.trace = nullptr;
}

void RunningGame::Send(const std::string& message, GameObject* sender) {
    layer->HandleMessage(message, sender, false, false);
}

namespace {
GameObjectRef ChildOf(const GameObjectRef& screen, const std::string& name) {
    // A missing screen and a missing child both give null, so OnScreen and its siblings can be
    // called before anything is loaded.
    if (!screen) return nullptr;
    GameObjectRef* child = screen->Children().Find(name);
    return child ? *child : nullptr;
}
}  // namespace

GameObjectRef RunningGame::OnScreen(const std::string& name) {
    return ChildOf(layer->CurrentScreen, name);
}
GameObjectRef RunningGame::InToolBar(const std::string& name) {
    return ChildOf(layer->ToolBar, name);
}
GameObjectRef RunningGame::InCursorLayer(const std::string& name) {
    return ChildOf(layer->CursorLayer, name);
}

std::shared_ptr<Recorder> RunningGame::AddRecorder(GameObject& screen, const std::string& name,
                                                   const std::string& type) {
    auto recorder = MakeRecorder(name, type);
    recorder->SetParent(&screen);
    screen.AddChildObject(recorder);
    return recorder;
}

std::vector<std::string> RunningGame::TakeTraced() {
    // Swapping leaves `traced` empty, so each call returns only the messages that arrived since
    // the previous call.
    std::vector<std::string> taken;
    taken.swap(traced);
    return taken;
}

std::uint32_t RgbAt(const platform::Surface& surface, int x, int y) {
    std::uint8_t r = 0, g = 0, b = 0;
    surface.GetRGB(surface.GetPixel(x, y), r, g, b);
    // Packs the bytes back into 0xRRGGBB: r 0x12, g 0x34, b 0x56 give 0x123456, the inverse of
    // Paint's split.
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

std::string ContentErrors() {
    std::string all;
    // Every error is followed by a newline; with no errors the result is empty.
    for (const std::string& e : Program().diagnostics.contentErrors) all += e + "\n";
    return all;
}

}  // namespace pimbley::testing
