/*
 * Helpers that play the built program headless on a staged copy of the demo and read back what the
 * run left. A test first builds a DemoFolder, which either copies a folder named by
 * PIMBLEY_STAGED_DEMO or runs the staging script into its own path. It then calls PlayDemoScript,
 * which writes the script to a file and passes it through PlayDemo to PlayDemoWith; that one runs
 * the command and returns the exit code, stderr and trace lines. TraceTexts, LastTree and
 * FindTreeObject pick from those lines, ReadSavedGame and FindSaved read userdata.txt's nested
 * begin/end records, and ComparePictures and GermClicks serve picture and Bobbler tests.
 */
#include "demo/demo_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "base/text_compare.h"
#include "platform/video/png_writer.h"
#include "platform/video/surface.h"
#include "support/process_support.h"

namespace pimbley::testing {

namespace {

namespace fs = std::filesystem;

// Reads the record whose "begin" is lines[at]; `at` ends just past its "end".
std::optional<SavedObject> ReadRecord(const std::vector<std::string>& lines, std::size_t& at,
                                      int depth, std::string& why) {
    // Object trees are a few levels deep; anything deeper is not a saved game.
    if (depth > 32) {
        // ReadSavedGame starts screens at depth 1, so 32 nested levels in all are accepted.
        why = "records nested deeper than 32 levels";
        return std::nullopt;
    }
    // A record needs six lines: "begin" plus name, state, x, y and visible. With 10 lines and at =
    // 5, 5 + 6 = 11 > 10 fails.
    if (at + 6 > lines.size() || !EqualsIgnoreCase(lines[at], "begin")) {
        why = "line " + std::to_string(at + 1) + ": expected a record of 'begin' and five fields";
        return std::nullopt;
    }
    SavedObject object;
    object.name = lines[at + 1];
    object.state = lines[at + 2];
    object.x = lines[at + 3];
    object.y = lines[at + 4];
    object.visible = lines[at + 5];
    // Every line until this record's "end" must start a child record, read recursively and kept in
    // order.
    at += 6;
    while (at < lines.size() && !EqualsIgnoreCase(lines[at], "end")) {
        std::optional<SavedObject> child = ReadRecord(lines, at, depth + 1, why);
        if (!child) return std::nullopt;
        object.children.push_back(std::move(*child));
    }
    // The lines ran out before an "end", so the record is unterminated.
    if (at >= lines.size()) {
        why = "the record of '" + object.name + "' has no 'end'";
        return std::nullopt;
    }
    // Step past "end" so the caller resumes at the next sibling.
    ++at;
    return object;
}

// Depth-first and preorder, matching names case-insensitively. Only descendants are searched, not
// `parent` itself, and with duplicate names the first one met wins.
const SavedObject* FindIn(const SavedObject& parent, std::string_view name) {
    for (const SavedObject& child : parent.children) {
        if (EqualsIgnoreCase(child.name, name)) return &child;
        if (const SavedObject* found = FindIn(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// Lines are grouped by their time stamp, and a new stamp drops what was collected. The result is
// therefore the object lines of the last stamp that had any; two dumps with the same stamp end up
// together.
std::vector<TreeObject> LastTree(const std::vector<std::string>& trace) {
    std::vector<TreeObject> objects;
    std::string time;
    for (const std::string& line : trace) {
        std::istringstream in(line);
        std::string t, word, visible;
        TreeObject o;
        if (!(in >> t >> word) || word != "object") continue;
        if (t != time) objects.clear();
        time = t;
        in >> o.path >> o.kind >> o.x >> o.y >> o.w >> o.h >> visible >> o.state;
        // Only the exact text "True" counts as visible.
        o.visible = visible == "True";
        objects.push_back(o);
    }
    return objects;
}

const TreeObject* FindTreeObject(const std::vector<TreeObject>& tree, std::string_view path) {
    for (const TreeObject& o : tree) {
        // An exact, case-sensitive comparison; the first object with that path wins.
        if (o.path == path) return &o;
    }
    return nullptr;
}

bool Inside(const TreeObject& o, int x, int y) {
    // The border is excluded: with x = 100 and w = 50, only 101 to 149 are inside.
    return x > o.x && x < o.x + o.w && y > o.y && y < o.y + o.h;
}

bool CopyTree(const fs::path& from, const fs::path& to, std::error_code& ec) {
    ec.clear();
    fs::create_directories(to, ec);
    // On any error `ec` is set, the loop stops and the function returns false.
    for (auto it = fs::recursive_directory_iterator(from, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Each entry keeps its place relative to `from` under `to`.
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (ec) return false;
        // If is_directory fails, `ec` is set, the copy is skipped and the next check returns
        // false.
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (!ec) {
            // With default options copy_file reports an error when the target already exists.
            fs::copy_file(it->path(), target, ec);
        }
        if (ec) return false;
    }
    return !ec;
}

DemoFolder::DemoFolder() {
    // A test program that cannot run the script (the Windows build under
    // Wine) is given a folder the script staged beforehand, and copies it.
    if (const char* staged = std::getenv("PIMBLEY_STAGED_DEMO"); staged != nullptr && *staged) {
        std::error_code ec;
        std::error_code empty;
        // `empty` keeps an is_empty error from overwriting `ec`'s message; an empty copy also
        // counts as a failure.
        if (!CopyTree(staged, path(), ec) || fs::is_empty(path(), empty)) {
            ADD_FAILURE() << "copying the staged demo " << staged << " failed: " << ec.message();
        }
        // The staging script is not run when a staged folder is given.
        return;
    }
    // Staged by the very script tools/play.sh stages the demo with, so that a
    // content folder it leaves out is missing here too.
    TempFolder log;
    // /bin/sh runs stage-demo.sh from the tools folder beside PIMBLEY_DEMO, with this folder's
    // path as its argument. The script's output goes to the log folder.
    const int status = RunToFiles(
        {"/bin/sh", (fs::path(PIMBLEY_DEMO).parent_path() / "tools" / "stage-demo.sh").string(),
         str()},
        log.path() / "out.txt", log.path() / "err.txt");
    // The failure is recorded and the constructor still returns, so the test goes on and its later
    // checks show the effect.
    if (status != 0) {
        ADD_FAILURE() << "tools/stage-demo.sh failed with status " << status << ": "
                      << ReadBytes(log.path() / "err.txt").value_or("");
    }
}

DemoRun PlayDemo(const TempFolder& folder, const fs::path& input, const fs::path& output,
                 std::uint32_t seed) {
    return PlayDemoWith({PIMBLEY_BINARY}, folder, input, output, seed);
}

DemoRun PlayDemoWith(const std::vector<std::string>& program, const TempFolder& folder,
                     const fs::path& input, const fs::path& output, std::uint32_t seed) {
    TempFolder work;
    const fs::path trace = work.path() / "trace.txt";
    const fs::path err = work.path() / "err.txt";
    // These are appended after `program`, so {"wine", exe} becomes "wine exe --headless ...".
    const std::vector<std::string> args = {"--headless",   "--program-folder",  folder.str(),
                                           "--input",      input.string(),      "--trace",
                                           trace.string(), "--output",          output.string(),
                                           "--seed",       std::to_string(seed)};
    std::vector<std::string> command = program;
    command.insert(command.end(), args.begin(), args.end());
    DemoRun run;
    // The stdout file is captured but never read.
    run.exitCode = RunToFiles(command, work.path() / "out.txt", err);
    run.err = ReadBytes(err).value_or("<no stderr captured>");
    // A missing trace file gives an empty trace rather than a failure.
    run.trace = Lines(ReadBytes(trace).value_or(""));
    return run;
}

DemoRun PlayDemoScript(const TempFolder& folder, const std::string& script, const fs::path& output,
                       std::uint32_t seed) {
    TempFolder work;
    // The script goes to input.txt in a fresh work folder, and the path Write returns becomes
    // --input.
    return PlayDemo(folder, work.Write("input.txt", script), output, seed);
}

DemoRun PlayDemoScriptWith(const std::vector<std::string>& program, const TempFolder& folder,
                           const std::string& script, const fs::path& output, std::uint32_t seed) {
    TempFolder work;
    return PlayDemoWith(program, folder, work.Write("input.txt", script), output, seed);
}

std::vector<std::string> TraceTexts(const std::vector<std::string>& trace, std::string_view kind) {
    std::vector<std::string> texts;
    for (const std::string& line : trace) {
        // The first word is the time stamp; a line without a space is skipped.
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string_view rest = std::string_view(line).substr(space + 1);
        // A bare kind yields an empty text. Otherwise the kind must be followed by a space, so
        // "sounds x" does not match "sound". For "1500 screen elevator", rest is "screen elevator"
        // and the text is "elevator".
        if (rest == kind) {
            texts.emplace_back();
        } else if (rest.size() > kind.size() && rest.substr(0, kind.size()) == kind &&
                   rest[kind.size()] == ' ') {
            texts.emplace_back(rest.substr(kind.size() + 1));
        }
    }
    return texts;
}

std::optional<std::vector<SavedObject>> ReadSavedGame(const std::string& text, std::string& why) {
    const std::vector<std::string> lines = Lines(text);
    // The outermost "begin" has no fields of its own.
    if (lines.empty() || !EqualsIgnoreCase(lines.front(), "begin")) {
        why = "the first line is not 'begin'";
        return std::nullopt;
    }
    std::vector<SavedObject> screens;
    // Reading starts after the outer "begin", each screen being a record at depth 1.
    std::size_t at = 1;
    while (at < lines.size() && !EqualsIgnoreCase(lines[at], "end")) {
        std::optional<SavedObject> screen = ReadRecord(lines, at, 1, why);
        if (!screen) return std::nullopt;
        screens.push_back(std::move(*screen));
    }
    // `at` must rest on the closing "end" and that must be the last line. If the lines ran out, at
    // == size and this also fails.
    if (at + 1 != lines.size()) {
        why = "the closing 'end' is missing or not the last line";
        return std::nullopt;
    }
    return screens;
}

const SavedObject* FindSaved(const std::vector<SavedObject>& screens, std::string_view screen,
                             std::string_view object) {
    for (const SavedObject& record : screens) {
        // Only the first screen with that name is searched.
        if (EqualsIgnoreCase(record.name, screen)) return FindIn(record, object);
    }
    return nullptr;
}

std::string ComparePictures(const std::string& expectedPng, const std::string& actualPng) {
    using platform::PixelFormat;
    // Both pictures are decoded to the same format so their pixel values compare directly.
    const std::unique_ptr<platform::Surface> expected =
        platform::DecodePng(expectedPng, PixelFormat::XRGB8888);
    const std::unique_ptr<platform::Surface> actual =
        platform::DecodePng(actualPng, PixelFormat::XRGB8888);
    if (!expected) return "the expected picture is not a PNG";
    if (!actual) return "the actual picture is not a PNG";
    // The message gives the actual size first, then the expected one.
    if (expected->Width() != actual->Width() || expected->Height() != actual->Height()) {
        return "size " + std::to_string(actual->Width()) + " x " +
               std::to_string(actual->Height()) + ", expected " +
               std::to_string(expected->Width()) + " x " + std::to_string(expected->Height());
    }
    long differing = 0;
    std::string first;
    for (int y = 0; y < expected->Height(); ++y) {
        for (int x = 0; x < expected->Width(); ++x) {
            // The top byte of an XRGB pixel carries no colour.
            const std::uint32_t want = expected->GetPixel(x, y) & 0xFFFFFFu;
            const std::uint32_t got = actual->GetPixel(x, y) & 0xFFFFFFu;
            if (want == got) continue;
            // Every difference is counted, but only the first is described. The scan runs row by
            // row, so that is the topmost, then leftmost, one.
            if (differing++ == 0) {
                std::ostringstream text;
                text << "first at (" << x << ", " << y << "): 0x" << std::hex << got
                     << ", expected 0x" << want;
                first = text.str();
            }
        }
    }
    // Empty means the pictures match.
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ; " + first;
}

std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives nullopt.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PlaythroughUntil(const std::string& line) {
    // find matches `line` anywhere in the text, not only as a whole line. A missing file or an
    // absent line gives an empty string.
    const std::string all = ReadBytes(fs::path(PIMBLEY_DEMO) / "playthrough.txt").value_or("");
    const std::size_t at = all.find(line);
    return at == std::string::npos ? std::string() : all.substr(0, at);
}

std::optional<std::string> GermClicks(const std::vector<TreeObject>& good,
                                      const std::vector<TreeObject>& bad,
                                      std::string& unreachable) {
    // Each germ at a point of its round middle that no other cell's box holds
    // (a click on two germs would catch both, and the second click would then
    // cost a life); failing that, one that no friendly cell holds, and the
    // germs under it count as caught.
    std::vector<const TreeObject*> cells;
    // Friendly cells and germs are checked together; the germ being aimed at is excluded by its
    // address.
    for (const TreeObject& o : good) cells.push_back(&o);
    for (const TreeObject& o : bad) cells.push_back(&o);
    std::vector<bool> caught(bad.size(), false);
    std::string clicks;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // A germ caught by an earlier click needs no click of its own.
        if (caught[i]) continue;
        const TreeObject& germ = bad[i];
        bool found = false;
        // Pass 0 wants a point outside every other cell. Pass 1 only avoids cells whose kind is
        // "good".
        for (int pass = 0; pass < 2 && !found; ++pass) {
            // A 7 x 7 grid of offsets from -12 to 12 in steps of 4 around the centre is tried row
            // by row. A germ at x = 100, w = 40 is tried at x from 108 to 132.
            for (int dy = -12; dy <= 12 && !found; dy += 4) {
                for (int dx = -12; dx <= 12 && !found; dx += 4) {
                    const int x = germ.x + germ.w / 2 + dx, y = germ.y + germ.h / 2 + dy;
                    // Points on or beyond the 800 x 600 screen's edges are skipped.
                    if (x <= 0 || x >= 800 || y <= 0 || y >= 600) continue;
                    const bool covered = std::any_of(cells.begin(), cells.end(), [&](auto* c) {
                        return c != &germ && (pass == 0 || c->kind == "good") && Inside(*c, x, y);
                    });
                    if (covered) continue;
                    clicks += "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
                    // Every germ whose box holds the click is marked caught, so later germs under
                    // it are skipped.
                    for (std::size_t j = 0; j < bad.size(); ++j) {
                        if (Inside(bad[j], x, y)) caught[j] = true;
                    }
                    found = true;
                }
            }
        }
        // Neither pass found a point, so the germ's path is reported and no clicks are returned.
        if (!found) {
            unreachable = germ.path;
            return std::nullopt;
        }
    }
    return clicks;
}

}  // namespace pimbley::testing
