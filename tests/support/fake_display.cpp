/*
 * Wraps each step of the memory display so that it first logs its call and checks the failure
 * list, and runs the real step only when no failure matches. Refused does both jobs in that order,
 * so the call log also holds refused calls. SetMode and TestMode match failures against the depth
 * asked for. The other steps match against the depth of the current mode. The lost_ flag is set by
 * LoseSurfaces and cleared only by a successful RestoreBackBuffer or by Close.
 */
#include "support/fake_display.h"

namespace pimbley::platform {

// The switch has no default, so the final "?" covers any value outside the enumerators.
const char* DisplayStepName(DisplayStep step) {
    switch (step) {
        case DisplayStep::kCreate:
            return "Create";
        case DisplayStep::kSetMode:
            return "SetMode";
        case DisplayStep::kSetCooperativeLevel:
            return "SetCooperativeLevel";
        case DisplayStep::kCreatePrimary:
            return "CreatePrimary";
        case DisplayStep::kCreateBackBuffer:
            return "CreateBackBuffer";
        case DisplayStep::kGetPixelFormat:
            return "GetPixelFormat";
        case DisplayStep::kTestMode:
            return "TestMode";
        case DisplayStep::kPresent:
            return "Present";
        case DisplayStep::kRestoreBackBuffer:
            return "RestoreBackBuffer";
        case DisplayStep::kRestorePrimary:
            return "RestorePrimary";
        case DisplayStep::kToggleFullScreen:
            return "ToggleFullScreen";
    }
    return "?";
}

// No mode gives 0, RGB565 gives 16, and any other format gives 32.
int FakeDisplay::CurrentDepth() const {
    const std::optional<PixelFormat> mode = Mode();
    if (!mode) return 0;
    return *mode == PixelFormat::RGB565 ? 16 : 32;
}

// A failure matches on its step together with either the exact depth or kAnyDepth, and the first
// match is enough.
bool FakeDisplay::Refused(DisplayStep step, int depth, const std::string& call) {
    calls_.push_back(call);
    for (const Failure& f : failures_) {
        if (f.step == step && (f.depth == kAnyDepth || f.depth == depth)) return true;
    }
    return false;
}

bool FakeDisplay::Create() {
    return !Refused(DisplayStep::kCreate, CurrentDepth(), "Create") && MemoryDisplay::Create();
}

// Logs, for example, "SetMode 16" and matches the requested depth. Fail(kSetMode, 16) therefore
// refuses only the 16-bit attempt, and a later 32-bit attempt goes through.
bool FakeDisplay::SetMode(int width, int height, int bitsPerPixel) {
    return !Refused(DisplayStep::kSetMode, bitsPerPixel,
                    "SetMode " + std::to_string(bitsPerPixel)) &&
           MemoryDisplay::SetMode(width, height, bitsPerPixel);
}

bool FakeDisplay::SetCooperativeLevel() {
    return !Refused(DisplayStep::kSetCooperativeLevel, CurrentDepth(), "SetCooperativeLevel") &&
           MemoryDisplay::SetCooperativeLevel();
}

bool FakeDisplay::CreatePrimary() {
    return !Refused(DisplayStep::kCreatePrimary, CurrentDepth(), "CreatePrimary") &&
           MemoryDisplay::CreatePrimary();
}

bool FakeDisplay::CreateBackBuffer() {
    return !Refused(DisplayStep::kCreateBackBuffer, CurrentDepth(), "CreateBackBuffer") &&
           MemoryDisplay::CreateBackBuffer();
}

bool FakeDisplay::GetPixelFormat(PixelMasks& masks) {
    return !Refused(DisplayStep::kGetPixelFormat, CurrentDepth(), "GetPixelFormat") &&
           MemoryDisplay::GetPixelFormat(masks);
}

bool FakeDisplay::TestMode(int width, int height, int bitsPerPixel) {
    return !Refused(DisplayStep::kTestMode, bitsPerPixel,
                    "TestMode " + std::to_string(bitsPerPixel)) &&
           MemoryDisplay::TestMode(width, height, bitsPerPixel);
}

// Refusal is checked before loss, so a registered Present failure reports kFailed even while the
// surfaces are lost.
PresentResult FakeDisplay::Present() {
    if (Refused(DisplayStep::kPresent, CurrentDepth(), "Present")) return PresentResult::kFailed;
    if (lost_) return PresentResult::kSurfaceLost;
    return MemoryDisplay::Present();
}

bool FakeDisplay::RestoreBackBuffer() {
    if (Refused(DisplayStep::kRestoreBackBuffer, CurrentDepth(), "RestoreBackBuffer")) return false;
    // lost_ is cleared only after the base restore succeeds, so a refused or failed restore leaves
    // Present reporting kSurfaceLost.
    if (!MemoryDisplay::RestoreBackBuffer()) return false;
    lost_ = false;
    return true;
}

bool FakeDisplay::RestorePrimary() {
    return !Refused(DisplayStep::kRestorePrimary, CurrentDepth(), "RestorePrimary") &&
           MemoryDisplay::RestorePrimary();
}

bool FakeDisplay::ToggleFullScreen() {
    return !Refused(DisplayStep::kToggleFullScreen, CurrentDepth(), "ToggleFullScreen") &&
           MemoryDisplay::ToggleFullScreen();
}

// No failure can be registered for this step, so it is only logged.
void FakeDisplay::RestoreMode() {
    calls_.push_back("RestoreMode");
    MemoryDisplay::RestoreMode();
}

void FakeDisplay::Close() {
    calls_.push_back("Close");
    // After Close, IsLost is false again.
    lost_ = false;
    MemoryDisplay::Close();
}

}  // namespace pimbley::platform
