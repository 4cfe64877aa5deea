#pragma once
// Drawing only what changed. While a frame is drawn, every copy and fill
// aimed at the back buffer is recorded instead of drawn; at the end of the
// frame the list is compared with the last frame's. Where the two differ
// (a frame that moved, changed, appeared or disappeared, or a picture whose
// pixels changed) the whole list is drawn again clipped to those rectangles;
// elsewhere the back buffer already holds the same pixels, since drawing the
// same list twice over a picture gives the picture it gave once.
//
// Content that changes nearly everywhere is drawn whole, as without the
// recorder, so the comparison never costs more than it saves.
//
// With no one to present to (a headless run), a finished frame may be left
// undrawn until something reads or writes the target, or writes or drops a
// picture the frame draws from: then it is drawn, and the pixels are those
// drawing it at once would have given. A frame that the next one hides
// wholly (every step of it lies under an opaque step of the next) is never
// drawn at all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video/surface.h"

namespace pimbley::platform {

// What a frame changed on the back buffer: nothing, a few rectangles, or the
// whole of it.
struct FrameChanges {
    bool whole = false;
    std::vector<Rect> rects;  // without overlaps; empty when whole
    bool None() const { return !whole && rects.empty(); }
};

// One recorded drawing step, already clipped to the target.
struct DrawCommand {
    enum class Kind : std::uint8_t { kCopy, kKeyed, kFill };
    Kind kind = Kind::kFill;
    // Names the source's pixels (0 for fills); equal versions draw the same.
    std::uint64_t version = 0;
    // Only dereferenced in the frame that recorded it.
    const Surface* source = nullptr;
    Rect to;        // on the target, within it
    int fromX = 0;  // the source pixel drawn at (to.x, to.y)
    int fromY = 0;
    std::uint32_t value = 0;  // the key, or the fill's pixel

    bool operator==(const DrawCommand& other) const {
        return kind == other.kind && version == other.version && to.x == other.to.x &&
               to.y == other.to.y && to.w == other.to.w && to.h == other.to.h &&
               fromX == other.fromX && fromY == other.fromY && value == other.value;
    }
};

class DrawRecorder {
  public:
    // Beyond these the frame is drawn whole: a changed area of more than half
    // the target, or more separate rectangles than are worth clipping to.
    static constexpr int kMostRects = 64;
    static constexpr int kMostRecordedChanges = 256;

    DrawRecorder() = default;
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    // Starts recording the drawing aimed at `target`.
    void Begin(Surface& target);
    // Stops recording, draws what changed into the target and says what that was.
    FrameChanges End();
    // The next frame is drawn and reported whole (a new window, a new screen,
    // the game active again).
    void Invalidate() { invalidated_ = true; }
    // Whether End may leave its frame undrawn, as above (End then reports the
    // frame whole, since what it changes is not known until it is drawn).
    // Turning it off draws the frame left undrawn.
    void SetDrawWhenNeeded(bool on);
    bool HasUndrawnFrame() const { return undrawnTarget_ != nullptr; }
    // Draws the frame left undrawn, if any.
    void DrawUndrawnFrame();

    // --- Called by the target surface while recording ---
    void Record(const DrawCommand& command) { current_.push_back(command); }
    // The target's pixels are being written some other way: what was recorded
    // so far is drawn at once, and the frame will be drawn and reported whole.
    void DrawPendingNow();

    // `source` is about to go: what was recorded from it is drawn now.
    void SourceGone(const Surface* source);
    // The recorder between Begin and End, if any (one thread draws).
    static DrawRecorder* Recording() { return recording_; }

    // How many frames were drawn whole, and in part, since the recorder was made.
    std::int64_t WholeFrames() const { return wholeFrames_; }
    std::int64_t PartFrames() const { return partFrames_; }
    // Frames never drawn because the next one hid them.
    std::int64_t HiddenFrames() const { return hiddenFrames_; }

    // --- Called by surfaces ---
    // `source` is about to change or go: every undrawn frame drawing from it
    // is drawn first.
    static void SourceOfUndrawnFrameChanging(const Surface* source);
    // The target of the undrawn frame goes: there is nothing to draw it into.
    void UndrawnTargetGone();

  private:
    void Draw(Surface& target, const DrawCommand& command, const Rect* clip);
    bool FindChanges(const std::vector<DrawCommand>& current, const Surface& target,
                     std::vector<Rect>& rects);
    // Draws `frame` into `target` as End does: in part where it differs from
    // the last frame drawn, or whole. Returns what it changed.
    FrameChanges DrawFrame(Surface& target, std::vector<DrawCommand>& frame, bool whole);
    // Whether drawing `later` over any picture hides everything `earlier`
    // could have drawn.
    static bool Hides(const std::vector<DrawCommand>& later,
                      const std::vector<DrawCommand>& earlier, const Surface& target);
    // Lets go of the undrawn frame without drawing it.
    void DropUndrawnFrame();
    // Takes the marks of the undrawn frame `frame` off its sources and target.
    void Unlink(const std::vector<DrawCommand>& frame);

    static inline thread_local DrawRecorder* recording_ = nullptr;
    Surface* target_ = nullptr;
    std::vector<DrawCommand> previous_;
    std::vector<DrawCommand> current_;
    std::size_t drawnEarly_ = 0;  // commands of this frame already drawn
    bool invalidated_ = true;
    bool whole_ = false;
    std::uint64_t targetVersion_ = 0;
    std::int64_t wholeFrames_ = 0;
    std::int64_t partFrames_ = 0;
    std::int64_t hiddenFrames_ = 0;
    bool drawWhenNeeded_ = false;
    // The finished frame not drawn yet, its target (null with none) and
    // whether it must be drawn whole.
    std::vector<DrawCommand> undrawn_;
    Surface* undrawnTarget_ = nullptr;
    bool undrawnWhole_ = false;
    // Scratch of FindChanges, kept to spare an allocation per frame.
    static constexpr std::size_t kNoPartner = static_cast<std::size_t>(-1);
    std::vector<std::size_t> partner_;
    std::vector<bool> paired_;
};

// The rectangles merged so that none overlaps another; false when there are
// more than `most` of them afterwards.
bool MergeRects(std::vector<Rect>& rects, std::size_t most);

}  // namespace pimbley::platform
