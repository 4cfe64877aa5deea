/*
 * Builds the line lists for the content tree's text formats, packs frame pictures into sheets,
 * cuts screen pictures into deduplicated tiles, writes text, pictures and sounds under the content
 * root, and checks scripts for structure. The record writers only return `Lines`, which callers
 * pass to `ContentTree::Text`; `Sheet` and `TileBackground` supply the `FrameRec`s and atlas
 * images for `FrameFile` and `Picture`. `ContentTree` counts every error in `failures_` instead of
 * stopping, and `CheckScript` reports into that same count.
 */
#include "content.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

namespace demo {
namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char keeps `std::tolower` defined for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Case-insensitive substring test, so "end" also matches "endif", "End" or a longer word
// containing it.
bool Has(const std::string& text, const std::string& needle) {
    return Lower(text).find(Lower(needle)) != std::string::npos;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

Lines ObjectFile(const std::string& kind, const std::string& name, const std::string& data,
                 const std::string& children, const std::string& settings) {
    // Four "0" lines always sit between the name and the data file name.
    return {kind, name, "0", "0", "0", "0", data, children, settings};
}

Lines DataFile(const std::string& states, const std::string& anim, const std::string& sounds,
               const std::string& scripts) {
    // The trailing "nothing" closes the list of four file names.
    return {states, anim, sounds, scripts, "nothing"};
}

Lines StateFile(const std::vector<StateRec>& states) {
    // An empty state list is written as a single "nothing", not as an empty file.
    if (states.empty()) return {"nothing"};
    Lines out;
    for (const StateRec& s : states) {
        // Six lines per state, the last one the "nothing" separator.
        out.insert(out.end(), {s.name, s.sound, s.anim, s.script, s.note, "nothing"});
    }
    return out;
}

Lines AnimFile(const std::string& picture, const std::string& frames,
               const std::vector<AnimState>& states) {
    Lines out{picture, frames};
    // With no picture only the picture and frames lines are written, and `states` is ignored.
    if (picture == "nothing") return out;
    for (const AnimState& a : states) {
        out.push_back(a.name);
        out.push_back(std::to_string(a.interval));
        out.push_back(a.loop ? "loop" : "nonloop");
        out.push_back("nothing");
        for (const auto& set : a.sets) {
            std::string line;
            // Joins a set's frame names with single spaces; an empty set gives an empty line.
            for (const std::string& f : set) line += (line.empty() ? "" : " ") + f;
            out.push_back(line);
        }
        out.push_back("statedone");
    }
    return out;
}

Lines FrameFile(const std::vector<FrameRec>& frames) {
    Lines out;
    for (const FrameRec& f : frames) {
        // Nine lines per frame; an empty list gives an empty file, unlike `StateFile` and
        // `RegionFile`.
        out.insert(out.end(),
                   {f.name, f.regions, f.hplace, f.vplace, std::to_string(f.tx),
                    std::to_string(f.ty), std::to_string(f.w), std::to_string(f.h), "nothing"});
    }
    return out;
}

Lines RegionFile(const std::vector<RegionRec>& regions) {
    if (regions.empty()) return {"nothing"};
    Lines out;
    for (const RegionRec& r : regions) {
        out.insert(out.end(), {r.name, std::to_string(r.x1), std::to_string(r.y1),
                               std::to_string(r.x2), std::to_string(r.y2)});
    }
    return out;
}

Lines SoundFile(const std::vector<SoundRec>& sounds) {
    Lines out;
    for (const SoundRec& s : sounds) out.insert(out.end(), {s.name, s.path, s.loop, s.directive});
    return out;
}

Lines ScriptList(const std::vector<ScriptRec>& scripts) {
    Lines out;
    for (const ScriptRec& s : scripts) out.insert(out.end(), {s.name, s.path, "-"});
    return out;
}

void Sheet::Add(const std::string& name, const Image& image) {
    items_.emplace_back(name, image);
}

// Row packing: each image goes right of the previous one until it would pass `maxWidth`, then a
// new row starts below the tallest image of the row. With widths 500, 500 and 300 and the default
// 1200, the third starts a new row at x 0, because 1000 + 300 > 1200.
void Sheet::Pack(int maxWidth) {
    int x = 0, y = 0, rowH = 0, width = 0;
    for (const auto& [name, img] : items_) {
        // The `x > 0` test puts an image wider than `maxWidth` alone at the start of a row, so the
        // atlas can be wider than `maxWidth`.
        if (x > 0 && x + img.width() > maxWidth) {
            y += rowH;
            x = 0;
            rowH = 0;
        }
        cells_[name] = {x, y, img.width(), img.height()};
        x += img.width();
        width = std::max(width, x);
        rowH = std::max(rowH, img.height());
    }
    // The atlas is at least 1 x 1, even with no images added.
    atlas_ = Image(std::max(width, 1), std::max(y + rowH, 1));
    for (const auto& [name, img] : items_) {
        const Cell& c = cells_[name];
        atlas_.Paste(img, c.x, c.y);
    }
}

const Sheet::Cell& Sheet::cell(const std::string& name) const {
    // `at` throws `std::out_of_range` for a name that was not packed, including any name before
    // `Pack`.
    return cells_.at(name);
}

FrameRec Sheet::Frame(const std::string& frameName, const std::string& cellName,
                      const std::string& regions) const {
    const Cell& c = cell(cellName);
    FrameRec f;
    f.name = frameName;
    f.regions = regions;
    f.tx = c.x;
    f.ty = c.y;
    f.w = c.w;
    f.h = c.h;
    // Placement stays "stable", so the frame shows at the object's own position.
    return f;
}

TiledPicture TileBackground(const Image& scene, const std::string& animName) {
    constexpr int kTile = 25;
    // Integer division drops any partial tile at the right or bottom edge.
    const int cols = scene.width() / kTile, rows = scene.height() / kTile;
    std::map<std::string, int> seen;
    std::vector<Image> unique;
    std::vector<int> index;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Image tile = scene.Crop(c * kTile, r * kTile, kTile, kTile);
            std::string key;
            for (const Rgb& p : tile.pixels())
                key += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
            // `emplace` keeps the first index for a key, so a repeated tile points to the slot of
            // its first occurrence.
            auto [it, added] = seen.emplace(key, static_cast<int>(unique.size()));
            if (added) unique.push_back(tile);
            index.push_back(it->second);
        }
    }
    const int perRow = 32;
    // Rounds up: 100 unique tiles need (100 + 31) / 32 = 4 rows, giving an 800 x 100 atlas.
    const int atlasRows = (static_cast<int>(unique.size()) + perRow - 1) / perRow;
    TiledPicture out;
    out.atlas = Image(perRow * kTile, atlasRows * kTile);
    for (size_t i = 0; i < unique.size(); ++i) {
        out.atlas.Paste(unique[i], static_cast<int>(i % perRow) * kTile,
                        static_cast<int>(i / perRow) * kTile);
    }
    out.anim.name = animName;
    out.anim.interval = 1000;
    out.anim.loop = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int pos = r * cols + c, u = index[pos];
            FrameRec f;
            f.name = "tile" + std::to_string(pos);
            // Only tile 0 carries the "stable/width" and "stable/height" placement; the others get
            // their pixel offsets in the scene.
            if (pos == 0) {
                f.hplace = "stable/" + std::to_string(scene.width());
                f.vplace = "stable/" + std::to_string(scene.height());
            } else {
                f.hplace = std::to_string(c * kTile);
                f.vplace = std::to_string(r * kTile);
            }
            // Unique tile 37 lies at atlas column 5 and row 1, so tx 125 and ty 25.
            f.tx = (u % perRow) * kTile;
            f.ty = (u / perRow) * kTile;
            f.w = kTile;
            f.h = kTile;
            out.frames.push_back(f);
            // Each tile is its own one-frame set, in row-major order.
            out.anim.sets.push_back({f.name});
        }
    }
    return out;
}

ContentTree::ContentTree(std::filesystem::path root, std::filesystem::path work)
    : root_(std::move(root)), work_(std::move(work)) {}

std::filesystem::path ContentTree::Native(const std::string& path) const {
    std::string rel = path;
    // Content paths use backslashes and start with one; stripping the leading slashes keeps `root_
    // / rel` under the root, because joining an absolute path would replace `root_`.
    std::replace(rel.begin(), rel.end(), '\\', '/');
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    return root_ / rel;
}

void ContentTree::Fail(const std::string& what) {
    std::cerr << "demo content: " << what << "\n";
    ++failures_;
}

void ContentTree::Text(const std::string& path, const Lines& lines) {
    auto file = Native(path);
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the explicit "\r\n" from being translated; `trunc` replaces any earlier
    // file.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) f << l << "\r\n";
    // One check after all writes also catches a file that failed to open.
    if (!f) Fail("cannot write " + file.string());
}

void ContentTree::Picture(const std::string& path, const Image& image) {
    auto file = Native(path);
    std::filesystem::create_directories(file.parent_path());
    if (!WriteBmp(file, image)) Fail("cannot write " + file.string());
}

void ContentTree::Effect(const std::string& path, const Sound& sound) {
    // Mirrors the content-relative path under `work_/wav`, with a ".wav" extension.
    auto file = work_ / "wav" / Native(path).lexically_relative(root_);
    file.replace_extension(".wav");
    std::filesystem::create_directories(file.parent_path());
    if (!WriteWav(file, sound)) Fail("cannot write " + file.string());
}

void ContentTree::Speech(const std::string& path, const std::string& voice, int speed, int pitch,
                         const std::string& text, int delayMs) {
    auto rel = Native(path).lexically_relative(root_);
    rel.replace_extension(".wav");
    std::filesystem::create_directories(work_);
    // Append mode: each call adds one row and the file is never cleared here. The text goes last
    // because it may contain spaces.
    std::ofstream f(work_ / "speech.tsv", std::ios::app);
    f << rel.generic_string() << '\t' << voice << '\t' << speed << '\t' << pitch << '\t' << delayMs
      << '\t' << text << '\n';
    if (!f) Fail("cannot write the speech list");
}

void CheckScript(ContentTree& tree, const std::string& where, const Lines& lines) {
    // Reports 1-based line numbers; an index past the end is shown as "end of file".
    auto fail = [&](size_t i, const std::string& why) {
        tree.Fail(where + " line " + std::to_string(i + 1) + " (" +
                  (i < lines.size() ? lines[i] : std::string("end of file")) + "): " + why);
    };
    // The first word of the first line must be "begin", in any case.
    if (lines.empty() || Lower(Words(lines[0]).empty() ? "" : Words(lines[0])[0]) != "begin") {
        fail(0, "a script starts with begin");
        return;
    }
    // Contexts: 'b' = block (closed by a line containing "end"), 'r' = branch of a conditional.
    std::vector<char> stack{'b'};
    bool blockEmpty = true;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto words = Words(line);
        if (words.empty()) {
            fail(i, "blank line");
            continue;
        }
        if (Has(line, "subscript")) fail(i, "\"subscript\" makes this line an inclusion");
        const std::string first = words[0];
        const char ctx = stack.back();
        if (ctx == 'b' && Has(line, "end")) {
            // The whole line must be exactly "end" after lowercasing, so surrounding spaces also
            // fail.
            if (Lower(line) != "end") fail(i, "a block statement must not contain \"end\"");
            // `blockEmpty` is not saved per nesting level; a `begin` resets it, and closing a
            // block sets it false for the enclosing block.
            if (blockEmpty) fail(i, "a block needs a statement before its end");
            stack.pop_back();
            if (stack.empty() && i + 1 != lines.size()) fail(i + 1, "text after the script");
            blockEmpty = false;
            continue;
        }
        // `Has(line, "else")` also matches "elseif", so both start a new branch here.
        if (ctx == 'r' && (Has(line, "else") || Has(line, "endif"))) {
            stack.pop_back();  // the branch ends here; the line belongs to the conditional
            if (Lower(line) == "endif") {
                continue;  // conditional closed
            }
            if (Has(line, "end")) fail(i, "a condition line must not contain \"end\"");
            if (Lower(first) == "elseif") {
                if (Words(line).size() != 4) fail(i, "elseif takes: variable, word, pattern");
            } else if (Lower(line) != "else") {
                fail(i, "a branch statement must not contain \"else\"");
            }
            // The conditional stays open as a new branch until its "endif".
            stack.push_back('r');
            continue;
        }
        blockEmpty = false;
        // Case-sensitive on purpose, so "IF a b c" reaches the misplaced-keyword check below
        // instead of opening a conditional.
        if (first == "if") {
            if (Has(line, "else") || Has(line, "end")) {
                fail(i, "an if line must not contain \"else\" or \"end\"");
            }
            if (words.size() != 4) fail(i, "if takes: variable, word, pattern");
            stack.push_back('r');
            continue;
        }
        if (Lower(first) == "begin") {
            stack.push_back('b');
            blockEmpty = true;
            continue;
        }
        if (Lower(first) == "if" || Lower(first) == "elseif" || Lower(first) == "else") {
            fail(i, "misplaced keyword");
        }
    }
    // For example, {"begin", "if a b c", "x", "else", "y", "endif", "end"} pushes 'r' at "if",
    // swaps it at "else", pops it at "endif" and empties the stack at "end", so nothing is
    // reported.
    if (!stack.empty()) fail(lines.size(), "a block or conditional is not closed");
}

}  // namespace demo
