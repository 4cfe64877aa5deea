#include "platform/video/draw_recorder.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace pimbley::platform {

namespace {

// Every recorder holding an undrawn frame (one thread draws). Kept here, not as
// an inline member: MinGW's linker takes an inline thread_local's init function
// as defined twice.
thread_local std::vector<DrawRecorder*> withUndrawnFrames;

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x0 >= x1 || y0 >= y1) return false;
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Overlapping or sharing an edge: one rectangle covers both at no extra cost.
bool Touch(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

Rect Bounds(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

struct CommandHash {
    std::size_t operator()(const DrawCommand& c) const {
        std::uint64_t h = c.version * 0x9E3779B97F4A7C15ull;
        for (const std::int64_t v :
             {static_cast<std::int64_t>(c.kind), std::int64_t{c.to.x}, std::int64_t{c.to.y},
              std::int64_t{c.to.w}, std::int64_t{c.to.h}, std::int64_t{c.fromX},
              std::int64_t{c.fromY}, std::int64_t{c.value}}) {
            h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001B3ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

}  // namespace

bool MergeRects(std::vector<Rect>& rects, std::size_t most) {
    // Passes until none merges: a rectangle that grew may now touch one
    // already passed over.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size();) {
                if (!Touch(rects[i], rects[j])) {
                    ++j;
                    continue;
                }
                rects[i] = Bounds(rects[i], rects[j]);
                rects[j] = rects.back();
                rects.pop_back();
                merged = true;
            }
        }
    }
    return rects.size() <= most;
}

DrawRecorder::~DrawRecorder() {
    if (recording_ == this) recording_ = nullptr;
    DropUndrawnFrame();
}

void DrawRecorder::SetDrawWhenNeeded(bool on) {
    drawWhenNeeded_ = on;
    if (!on) DrawUndrawnFrame();
}

void DrawRecorder::Begin(Surface& target) {
    // An undrawn frame aimed elsewhere is not hidden by what comes next.
    if (undrawnTarget_ != nullptr && undrawnTarget_ != &target) DrawUndrawnFrame();
    target_ = &target;
    current_.clear();
    drawnEarly_ = 0;
    // Pixels written between frames are not what the last list left there.
    whole_ = invalidated_ || target.Version() != targetVersion_;
    invalidated_ = false;
    target.SetRecorder(this);
    recording_ = this;
}

void DrawRecorder::SourceGone(const Surface* source) {
    if (source == target_) return;
    for (std::size_t i = drawnEarly_; i < current_.size(); ++i) {
        if (current_[i].source == source) {
            DrawPendingNow();
            return;
        }
    }
}

void DrawRecorder::DrawPendingNow() {
    if (target_ == nullptr) return;
    // The frame before this one goes under what is drawn now.
    DrawUndrawnFrame();
    target_->SetRecorder(nullptr);
    for (; drawnEarly_ < current_.size(); ++drawnEarly_)
        Draw(*target_, current_[drawnEarly_], nullptr);
    target_->SetRecorder(this);
    whole_ = true;
}

void DrawRecorder::Draw(Surface& target, const DrawCommand& c, const Rect* clip) {
    Rect to = c.to;
    if (clip != nullptr && !Intersect(c.to, *clip, to)) return;
    const int fromX = c.fromX + (to.x - c.to.x), fromY = c.fromY + (to.y - c.to.y);
    switch (c.kind) {
        case DrawCommand::Kind::kFill:
            target.FillRect(to, c.value);
            break;
        case DrawCommand::Kind::kCopy:
            target.Blit(*c.source, Rect{fromX, fromY, to.w, to.h}, to.x, to.y);
            break;
        case DrawCommand::Kind::kKeyed:
            target.BlitKeyed(*c.source, Rect{fromX, fromY, to.w, to.h}, to.x, to.y, c.value);
            break;
    }
}

bool DrawRecorder::FindChanges(const std::vector<DrawCommand>& current, const Surface& target,
                               std::vector<Rect>& rects) {
    // Each step of this frame is paired with an equal step of the last one,
    // first with first; what finds no partner changed the picture where it
    // lands. Partners must keep their order, or overlapping steps may have
    // swapped which one is on top. Most frames differ from the last in a few
    // steps, or none: the equal steps at both ends pair off at once.
    const std::size_t n0 = previous_.size(), n1 = current.size();
    std::size_t head = 0;
    while (head < n0 && head < n1 && previous_[head] == current[head]) ++head;
    std::size_t tail = 0;
    while (tail < n0 - head && tail < n1 - head &&
           previous_[n0 - 1 - tail] == current[n1 - 1 - tail])
        ++tail;
    const std::size_t end0 = n0 - tail, end1 = n1 - tail;
    if (head == end0 && head == end1) return true;

    partner_.assign(end1 - head, kNoPartner);
    paired_.assign(end0 - head, false);
    constexpr std::size_t kFewSteps = 48;
    if (end0 == end1) {
        // As many steps as before (objects that animate or move, none added
        // or taken away): each pairs with the step in its own place, if equal.
        for (std::size_t i = head; i < end1; ++i) {
            if (!(previous_[i] == current[i])) continue;
            paired_[i - head] = true;
            partner_[i - head] = i;
        }
    } else if (end0 - head <= kFewSteps) {
        for (std::size_t i = head; i < end1; ++i) {
            for (std::size_t j = head; j < end0; ++j) {
                if (paired_[j - head] || !(previous_[j] == current[i])) continue;
                paired_[j - head] = true;
                partner_[i - head] = j;
                break;
            }
        }
    } else {
        std::unordered_map<DrawCommand, std::vector<std::size_t>, CommandHash> earlier;
        earlier.reserve(end0 - head);
        for (std::size_t j = end0; j-- > head;) earlier[previous_[j]].push_back(j);
        for (std::size_t i = head; i < end1; ++i) {
            auto found = earlier.find(current[i]);
            if (found == earlier.end() || found->second.empty()) continue;
            const std::size_t j = found->second.back();
            found->second.pop_back();
            paired_[j - head] = true;
            partner_[i - head] = j;
        }
    }
    std::size_t lastPartner = 0;
    std::size_t changes = 0;
    for (std::size_t i = head; i < end1; ++i) {
        const std::size_t j = partner_[i - head];
        if (j == kNoPartner) {
            if (++changes > kMostRecordedChanges) return false;
            rects.push_back(current[i].to);
            continue;
        }
        if (j < lastPartner) return false;
        lastPartner = j;
    }
    for (std::size_t j = head; j < end0; ++j) {
        if (paired_[j - head]) continue;
        if (++changes > kMostRecordedChanges) return false;
        rects.push_back(previous_[j].to);
    }
    // A step that changed in place reports the same rectangle twice.
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        return std::tie(a.y, a.x, a.h, a.w) < std::tie(b.y, b.x, b.h, b.w);
    });
    rects.erase(std::unique(rects.begin(), rects.end(),
                            [](const Rect& a, const Rect& b) {
                                return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
                            }),
                rects.end());
    if (!MergeRects(rects, kMostRects)) return false;
    long long area = 0;
    for (const Rect& r : rects) area += static_cast<long long>(r.w) * r.h;
    return area * 2 <= static_cast<long long>(target.Width()) * target.Height();
}

FrameChanges DrawRecorder::DrawFrame(Surface& target, std::vector<DrawCommand>& frame, bool whole) {
    FrameChanges changes;
    if (!whole && !FindChanges(frame, target, changes.rects)) whole = true;
    if (whole) {
        changes.rects.clear();
        changes.whole = true;
        for (std::size_t i = drawnEarly_; i < frame.size(); ++i) Draw(target, frame[i], nullptr);
        ++wholeFrames_;
    } else {
        for (const Rect& r : changes.rects) {
            for (const DrawCommand& c : frame) Draw(target, c, &r);
        }
        ++partFrames_;
    }
    targetVersion_ = target.Version();
    previous_.swap(frame);
    frame.clear();
    return changes;
}

FrameChanges DrawRecorder::End() {
    if (target_ == nullptr) return FrameChanges{};
    Surface& target = *target_;
    target.SetRecorder(nullptr);
    if (recording_ == this) recording_ = nullptr;
    target_ = nullptr;
    // A frame part drawn already (something wrote the target another way)
    // is finished at once.
    if (!drawWhenNeeded_ || drawnEarly_ != 0) {
        DrawUndrawnFrame();
        FrameChanges changes = DrawFrame(target, current_, whole_);
        drawnEarly_ = 0;
        return changes;
    }
    bool whole = whole_;
    if (undrawnTarget_ != nullptr) {
        if (Hides(current_, undrawn_, target)) {
            // Never drawn; what it was to be drawn over is still what is there.
            whole = whole || undrawnWhole_;
            DropUndrawnFrame();
            ++hiddenFrames_;
        } else {
            DrawUndrawnFrame();
        }
    }
    undrawn_.swap(current_);
    current_.clear();
    for (const DrawCommand& c : undrawn_) {
        if (c.source != nullptr) ++c.source->undrawn_.uses;
    }
    undrawnTarget_ = &target;
    undrawnWhole_ = whole;
    target.undrawn_.frameOf = this;
    withUndrawnFrames.push_back(this);
    FrameChanges changes;
    changes.whole = true;
    return changes;
}

void DrawRecorder::DrawUndrawnFrame() {
    if (undrawnTarget_ == nullptr) return;
    Surface& target = *undrawnTarget_;
    // Let go first, so that drawing into the target does not come back here.
    std::vector<DrawCommand> frame;
    frame.swap(undrawn_);
    Unlink(frame);
    // It may be drawn while the next frame is being recorded into the target.
    DrawRecorder* const recording = target.Recorder();
    target.SetRecorder(nullptr);
    const std::size_t drawnEarly = drawnEarly_;
    drawnEarly_ = 0;
    DrawFrame(target, frame, undrawnWhole_);
    drawnEarly_ = drawnEarly;
    target.SetRecorder(recording);
    // Keep the storage for the next undrawn frame.
    undrawn_.swap(frame);
}

void DrawRecorder::DropUndrawnFrame() {
    if (undrawnTarget_ == nullptr) return;
    Unlink(undrawn_);
    undrawn_.clear();
}

void DrawRecorder::Unlink(const std::vector<DrawCommand>& frame) {
    for (const DrawCommand& c : frame) {
        if (c.source != nullptr) --c.source->undrawn_.uses;
    }
    undrawnTarget_->undrawn_.frameOf = nullptr;
    undrawnTarget_ = nullptr;
    withUndrawnFrames.erase(std::find(withUndrawnFrames.begin(), withUndrawnFrames.end(), this));
}

void DrawRecorder::UndrawnTargetGone() {
    DropUndrawnFrame();
}

void DrawRecorder::SourceOfUndrawnFrameChanging(const Surface* source) {
    // Drawing a frame takes its recorder off the list.
    const std::vector<DrawRecorder*> recorders = withUndrawnFrames;
    for (DrawRecorder* recorder : recorders) {
        for (const DrawCommand& c : recorder->undrawn_) {
            if (c.source == source) {
                recorder->DrawUndrawnFrame();
                break;
            }
        }
    }
}

bool DrawRecorder::Hides(const std::vector<DrawCommand>& later,
                         const std::vector<DrawCommand>& earlier, const Surface& target) {
    // The same steps again draw what they drew before.
    if (later == earlier) return true;
    // Beyond this many steps the search below is not worth its cost.
    constexpr std::size_t kMostSteps = 256;
    const auto opaque = [](const DrawCommand& c) {
        return c.kind != DrawCommand::Kind::kKeyed ||
               c.source->OpaqueWithin(Rect{c.fromX, c.fromY, c.to.w, c.to.h}, c.value);
    };
    const auto contains = [](const Rect& outer, const Rect& inner) {
        return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    };
    const Rect whole{0, 0, target.Width(), target.Height()};
    for (const DrawCommand& c : later) {
        if (contains(c.to, whole) && opaque(c)) return true;
    }
    if (earlier.size() > kMostSteps || later.size() > kMostSteps) return false;
    // Every pixel an earlier step drew lies under a step that draws every
    // pixel of its own, whatever was there before.
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const Rect& drawn = earlier[i].to;
        // Most often the step in the same place covers it.
        bool hidden = i < later.size() && contains(later[i].to, drawn) && opaque(later[i]);
        for (std::size_t j = 0; !hidden && j < later.size(); ++j) {
            hidden = j != i && contains(later[j].to, drawn) && opaque(later[j]);
        }
        if (!hidden) return false;
    }
    return true;
}

}  // namespace pimbley::platform
