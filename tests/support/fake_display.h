#pragma once
// A display for tests: a memory display that can be told to fail any step,
// at any colour depth, and to lose its surfaces, and that records every call
// in order ("Create", "SetMode 32", "Present", ...).
#include <string>
#include <vector>

#include "platform/video/memory_display.h"

namespace pimbley::platform {

enum class DisplayStep {
    kCreate,
    kSetMode,
    kSetCooperativeLevel,
    kCreatePrimary,
    kCreateBackBuffer,
    kGetPixelFormat,
    kTestMode,
    kPresent,
    kRestoreBackBuffer,
    kRestorePrimary,
    kToggleFullScreen,
};

const char* DisplayStepName(DisplayStep step);

class FakeDisplay final : public MemoryDisplay {
  public:
    static constexpr int kAnyDepth = 0;

    // Makes `step` fail whenever it runs at `depth`: for SetMode and TestMode
    // the depth asked for, for the other steps the depth of the mode set at
    // the time (0 before any). kAnyDepth fails it at every depth.
    void Fail(DisplayStep step, int depth = kAnyDepth) {
        failures_.push_back(Failure{step, depth});
    }
    // The surfaces are lost: Present reports it until RestoreBackBuffer runs.
    void LoseSurfaces() { lost_ = true; }

    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    bool Create() override;
    bool SetMode(int width, int height, int bitsPerPixel) override;
    bool SetCooperativeLevel() override;
    bool CreatePrimary() override;
    bool CreateBackBuffer() override;
    bool GetPixelFormat(PixelMasks& masks) override;
    bool TestMode(int width, int height, int bitsPerPixel) override;
    PresentResult Present() override;
    bool IsLost() const override { return lost_; }
    bool RestoreBackBuffer() override;
    bool RestorePrimary() override;
    bool ToggleFullScreen() override;
    void RestoreMode() override;
    void Close() override;

  private:
    struct Failure {
        DisplayStep step;
        int depth;
    };
    // Records the call and says whether it is to fail.
    bool Refused(DisplayStep step, int depth, const std::string& call);
    int CurrentDepth() const;

    std::vector<Failure> failures_;
    std::vector<std::string> calls_;
    bool lost_ = false;
};

}  // namespace pimbley::platform
