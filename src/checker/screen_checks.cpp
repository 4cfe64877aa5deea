// What a screen shows: frames cut from inside their pictures, and hot spots
// that one click can reach at once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checker/reference_walk.h"
#include "content/object_file_records.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "engine/animation_frame.h"
#include "platform/files/file_system.h"
#include "program/program_state.h"

namespace pimbley::checker {

namespace {

struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

std::int32_t Int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(value);
}

// The size a bitmap file's header gives; null when it is no bitmap (the
// game reports a picture it cannot load).
std::optional<PictureSize> BitmapSize(const std::string& fullPath) {
    std::string bytes;
    if (!Program().services.files->ReadAll(fullPath, bytes)) return std::nullopt;
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::int32_t width = Int32At(bytes, 18);
    const std::int32_t height = Int32At(bytes, 22);
    // A negative height is a top-down bitmap of that many rows.
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    return PictureSize{width, std::abs(height)};
}

}  // namespace

void Walker::CheckFrames(const ObjectInfo& object) {
    if (object.picture.empty() || object.frames.empty() || !Exists(object.picture)) return;
    const std::optional<PictureSize> size = BitmapSize(app_ + object.picture);
    if (!size) return;
    for (const FrameInfo& frame : object.frames) {
        const FrameRecord& f = frame.record;
        if (f.horizontalStableZero) continue;
        const std::int64_t right = static_cast<std::int64_t>(f.textureX) + f.width;
        const std::int64_t bottom = static_cast<std::int64_t>(f.textureY) + f.height;
        if (f.textureX >= 0 && f.textureY >= 0 && right <= size->width && bottom <= size->height)
            continue;
        // Reported at the line of the picture position, where the cut begins.
        Problem(frame.file, f.line + 4,
                "a frame cut from inside its picture " + Quoted(object.picture) + " (" +
                    std::to_string(size->width) + " x " + std::to_string(size->height) +
                    " pixels), not frame " + Quoted(f.name) + " cut from (" +
                    std::to_string(f.textureX) + ", " + std::to_string(f.textureY) + ") to (" +
                    std::to_string(right) + ", " + std::to_string(bottom) + ")");
    }
}

namespace {

struct Rect {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    bool Empty() const { return x1 >= x2 || y1 >= y2; }
};

Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// One "if action = ..." pattern that answers a click: the region it asks for
// ("" outside every region, "*" anywhere on the object) and the cursor ("" or
// "*" for any).
struct ClickPattern {
    std::string region;
    std::string cursor;
};

bool CursorsMeet(const std::string& a, const std::string& b) {
    const auto any = [](const std::string& c) { return c.empty() || c == "*"; };
    return any(a) || any(b) || EqualsIgnoreCase(a, b);
}

// A hot spot: where on the screen one pattern of an object answers a click.
struct HotSpot {
    const Instance* instance = nullptr;
    std::string what;  // "hot spot 'arm'" or "frame 'face'"
    ClickPattern pattern;
    Rect rect;
};

bool IsAncestor(const Instance* above, const Instance* below) {
    for (const Instance* at = below->parent; at != nullptr; at = at->parent)
        if (at == above) return true;
    return false;
}

// The position and visibility that an object's own settings line and then
// the line that placed it give it. `placed` tells whether the content gives
// its position at all: the tool bar and the pie menus place their children
// themselves.
void Placement(const Instance& instance, std::int32_t& x, std::int32_t& y, bool& visible,
               bool& placed) {
    x = 0;
    y = 0;
    visible = true;
    placed = false;
    for (const std::string* line : {&instance.info->settings, &instance.settings}) {
        for (const std::string& word : SplitTokens(*line, " ")) {
            const SettingWord parsed = ParseSettingWord(word);
            if (parsed.setting == Setting::XPos && parsed.number) {
                x = *parsed.number;
                placed = true;
            }
            if (parsed.setting == Setting::YPos && parsed.number) {
                y = *parsed.number;
                placed = true;
            }
            if (parsed.setting == Setting::Visible && parsed.value) {
                if (EqualsIgnoreCase(*parsed.value, "on")) visible = true;
                if (EqualsIgnoreCase(*parsed.value, "off")) visible = false;
            }
        }
    }
}

std::string Corners(const Rect& r) {
    return "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ") to (" +
           std::to_string(r.x2) + ", " + std::to_string(r.y2) + ")";
}

std::vector<ClickPattern> ClickPatterns(const ObjectInfo& object, const std::string& scriptName) {
    std::vector<ClickPattern> patterns;
    for (const auto& script : object.scripts) {
        if (!script || !EqualsIgnoreCase(script->name, scriptName)) continue;
        for (const ScriptLine& line : script->lines) {
            const std::vector<std::string> words = SplitTokens(TrimSpaces(line.text), " ");
            if (words.size() < 4 || !(Is(words[0], "if") || Is(words[0], "elseif")) ||
                !Is(words[1], "action") || words[2] != "=") {
                continue;
            }
            const std::string& pattern = words[3];
            const std::size_t at = FoldedCopy(pattern).find("mouseclick");
            if (at == std::string::npos || Has(pattern.substr(0, at), "not")) continue;
            patterns.push_back({pattern.substr(0, at), pattern.substr(at + 10)});
        }
    }
    return patterns;
}

// The hot spots of one object placed at (x, y) in its parent, whose own
// place on the screen is (baseX, baseY).
void AddHotSpots(Walker& walker, const Instance& instance, std::int32_t baseX, std::int32_t baseY,
                 std::int32_t x, std::int32_t y,
                 std::map<std::string, std::vector<RegionRecord>>& regionFiles,
                 std::vector<HotSpot>& spots) {
    const ObjectInfo& object = *instance.info;
    std::string stateName = "default";
    for (const std::string* line : {&object.settings, &instance.settings}) {
        std::string state;
        std::string runState;
        SettingsStates(*line, state, runState);
        if (!state.empty()) stateName = state;
    }
    const StateRecord* state = object.FindState(stateName);
    if (state == nullptr) return;
    const std::vector<ClickPattern> patterns = ClickPatterns(object, state->script);
    if (patterns.empty()) return;
    const auto frames = object.firstFrames.find(FoldedCopy(state->animation));
    if (frames == object.firstFrames.end()) return;
    // Only a point inside the object's own box is on it.
    Rect box{baseX + x, baseY + y, baseX + x + object.width, baseY + y + object.height};
    for (const std::string& name : frames->second) {
        const FrameInfo* frame = object.FindFrame(name);
        if (frame == nullptr) continue;
        const FrameRecord& f = frame->record;
        const std::int32_t fx = baseX + ResolveCoordinate(x, f.x.value);
        const std::int32_t fy = baseY + ResolveCoordinate(y, f.y.value);
        Rect shown{fx, fy, fx + f.width, fy + f.height};
        if (object.width > 0 && object.height > 0) shown = Intersection(shown, box);
        for (const ClickPattern& pattern : patterns) {
            if (pattern.region.empty() || pattern.region == "*") {
                spots.push_back({&instance, "frame " + Quoted(f.name), pattern, shown});
                continue;
            }
            if (Is(f.regionFile, "nothing")) continue;
            const std::optional<std::string> path =
                TryExpandObjectPath(object.directory, object.name, object.kind, f.regionFile);
            if (!path || !walker.Exists(*path)) continue;
            auto known = regionFiles.find(FoldedCopy(*path));
            if (known == regionFiles.end()) {
                known =
                    regionFiles.emplace(FoldedCopy(*path), ReadRegionFile(walker.AppPath() + *path))
                        .first;
            }
            for (const RegionRecord& region : known->second) {
                if (!EqualsIgnoreCase(region.name, pattern.region)) continue;
                const Rect spot = Intersection(
                    {fx + region.x1, fy + region.y1, fx + region.x2, fy + region.y2}, shown);
                spots.push_back({&instance, "hot spot " + Quoted(region.name), pattern, spot});
            }
        }
    }
}

}  // namespace

// Where two objects of one screen both answer the same click, one click
// starts both: the child cannot tell which it meant. Each object is taken as
// the screen shows it first: its starting state's first frames, at its place,
// and the click patterns of that state's script.
void Walker::CheckHotSpots(const Instance& screen) {
    std::vector<HotSpot> spots;
    std::map<std::string, std::vector<RegionRecord>> regionFiles;
    // Children stand relative to their parent's place.
    const auto collect = [&](const auto& self, const Instance& instance, std::int32_t baseX,
                             std::int32_t baseY) -> void {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool visible = true;
        bool placed = false;
        Placement(instance, x, y, visible, placed);
        if (!visible) return;  // nor any of its children
        if (&instance != &screen && placed)
            AddHotSpots(*this, instance, baseX, baseY, x, y, regionFiles, spots);
        for (const std::unique_ptr<Instance>& child : instance.children)
            self(self, *child, baseX + x, baseY + y);
    };
    collect(collect, screen, 0, 0);

    std::set<std::pair<const Instance*, const Instance*>> reported;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        for (std::size_t j = i + 1; j < spots.size(); ++j) {
            const HotSpot& a = spots[i];
            const HotSpot& b = spots[j];
            if (a.instance == b.instance || IsAncestor(a.instance, b.instance) ||
                IsAncestor(b.instance, a.instance) ||
                !CursorsMeet(a.pattern.cursor, b.pattern.cursor)) {
                continue;
            }
            const Rect both = Intersection(a.rect, b.rect);
            if (both.Empty() || !reported.insert({a.instance, b.instance}).second) continue;
            const Instance& later = *b.instance;
            const std::string file =
                later.placedIn.empty() ? later.info->objectFile : later.placedIn;
            Problem(file, later.placedIn.empty() ? 9 : later.placedLine,
                    "clickable objects whose hot spots do not overlap, not " +
                        Quoted(a.instance->info->name) + " (" + a.what + ") and " +
                        Quoted(later.info->name) + " (" + b.what +
                        ") both answering a click from " + Corners(both) + " on screen " +
                        Quoted(screen.info->name));
        }
    }
}

}  // namespace pimbley::checker
