// The files an object's data file names besides its scripts: the state file,
// the animation file with its picture, frame file and region files, and the
// sound file. Each fills the collections of the object that reads it.
//
// Every reader takes a file as a sequence of fixed-length records. A faulty
// record (cut short, a number that is no number, a name used twice) is
// reported once and skipped; the rest of the file still loads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/message_box.h"
#include "content/program_state.h"
#include "content/shutdown.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/animation_frame.h"
#include "engine/animation_state.h"
#include "engine/core_object.h"
#include "engine/obj_state.h"
#include "engine/pictures.h"
#include "engine/region.h"
#include "engine/registries.h"
#include "sound/dshow_obj.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

bool IsWord(const std::string& text, const char* word) {
    return EqualsIgnoreCase(text, word);
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string TrimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A whole file, read once, with a cursor. Line numbers are 1-based.
class LineReader {
  public:
    static std::optional<LineReader> Open(const std::string& path) {
        std::unique_ptr<TextStream> stream = OpenTextFile(path, TextStream::kRead, false);
        if (!stream) return std::nullopt;
        LineReader reader;
        reader.path_ = path;
        while (!stream->AtEndOfStream()) reader.lines_.push_back(stream->ReadLine());
        stream->Close();
        reader.contentEnd_ = reader.lines_.size();
        while (reader.contentEnd_ > 0 && IsBlank(reader.lines_[reader.contentEnd_ - 1]))
            --reader.contentEnd_;
        return reader;
    }

    const std::string& Path() const { return path_; }
    bool AtEnd() const { return next_ >= lines_.size(); }
    // Nothing but blank lines is left: an editor's trailing empty lines end
    // the file rather than start a record.
    bool OnlyBlankLeft() const { return next_ >= contentEnd_; }
    std::size_t Remaining() const { return lines_.size() - next_; }
    // The number of the line the next Read returns.
    std::int32_t NextLineNumber() const { return static_cast<std::int32_t>(next_ + 1); }
    // The number of the line just after the file's last line.
    std::int32_t EndLineNumber() const { return static_cast<std::int32_t>(lines_.size() + 1); }
    const std::string& Read() { return lines_[next_++]; }

  private:
    std::string path_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::size_t contentEnd_ = 0;
};

// Reads `count` lines of one record into `record`. When the file ends first,
// reports the record as cut short and returns false.
bool ReadRecord(LineReader& file, std::size_t count, std::vector<std::string>& record,
                const std::string& expected) {
    record.clear();
    if (file.Remaining() < count) {
        ReportContentError(file.Path(), file.EndLineNumber(), expected + ", but the file ends");
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) record.push_back(file.Read());
    return true;
}

std::optional<std::int32_t> Number(const std::string& text, NumberRange range) {
    return ParseContentNumber(text, RoundMode::HalfEven, range);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string NumberExpectation(const std::string& what, NumberRange range, const std::string& text) {
    return what + " as " + ExpectedNumberText(range) + ", not " + Quoted(text);
}

// `kind` comes with its article: "a state", "an animation state".
std::string UsedTwiceExpectation(const char* kind, const std::string& name) {
    return std::string(kind) + " name not used before in this object, not " + Quoted(name) +
           " again";
}

// ---- placement lines ----

struct Placement {
    std::int32_t value = 0;    // ScreenX or ScreenY
    std::int32_t setSize = 0;  // FrameSetWidth or FrameSetHeight
};

enum class PlacementOutcome { kOk, kBad, kStableZero };

PlacementOutcome ParsePlacement(const std::string& line, bool horizontal, Placement& out,
                                std::string& problem) {
    out = Placement{};
    auto piece = [&problem, &line](const std::string& text, std::int32_t& into) {
        std::optional<std::int32_t> n = Number(text, NumberRange::Int16);
        if (!n) {
            problem = "a placement whose pieces are " +
                      std::string(ExpectedNumberText(NumberRange::Int16)) + ", not " + Quoted(line);
            return false;
        }
        into = *n;
        return true;
    };
    auto twoPieces = [&problem, &line](const char* separator, std::vector<std::string>& pieces) {
        // The first space goes, so '120 \300' reads like '120\300'.
        pieces = SplitTokens(SF_remove(line, " "), separator);
        if (pieces.size() < 2) {
            problem = std::string("a placement with a value on both sides of '") + separator +
                      "', not " + Quoted(line);
            return false;
        }
        return true;
    };

    std::vector<std::string> pieces;
    if (line.find('\\') != std::string::npos) {
        if (!twoPieces("\\", pieces)) return PlacementOutcome::kBad;
        if (!piece(pieces[0], out.value) || !piece(pieces[1], out.setSize))
            return PlacementOutcome::kBad;
        return PlacementOutcome::kOk;
    }
    if (line.find('/') != std::string::npos) {
        if (!twoPieces("/", pieces)) return PlacementOutcome::kBad;
        if (ContainsIgnoreCase(pieces[0], "stable")) {
            out.value = -1;
        } else if (!piece(pieces[0], out.value)) {
            return PlacementOutcome::kBad;
        }
        return piece(pieces[1], out.setSize) ? PlacementOutcome::kOk : PlacementOutcome::kBad;
    }
    if (line.find('+') != std::string::npos) {
        if (!twoPieces("+", pieces)) return PlacementOutcome::kBad;
        std::int32_t offset = 0;
        if (!piece(pieces[1], offset)) return PlacementOutcome::kBad;
        if (ContainsIgnoreCase(pieces[0], "stable")) {
            // Beyond the object's position by the offset; 'stable+1' is the
            // object's position itself, 'stable+0' the screen's edge.
            if (offset == 0 && horizontal) return PlacementOutcome::kStableZero;
            out.value = -offset;
            return PlacementOutcome::kOk;
        }
        std::int32_t base = 0;
        if (!piece(pieces[0], base)) return PlacementOutcome::kBad;
        out.value = base + offset;
        return PlacementOutcome::kOk;
    }
    if (ContainsIgnoreCase(line, "stable")) {
        out.value = -1;
        return PlacementOutcome::kOk;
    }
    std::optional<std::int32_t> n = Number(line, NumberRange::Int32);
    if (!n) {
        problem = "a placement (a number, 'stable', 'stable+N', 'A+B', 'A/B' or 'A\\B'), not " +
                  Quoted(line);
        return PlacementOutcome::kBad;
    }
    out.value = *n;
    return PlacementOutcome::kOk;
}

// ---- region files ----

std::vector<Region> LoadRegionFile(const std::string& path) {
    std::vector<Region> regions;
    std::optional<LineReader> file = LineReader::Open(path);
    if (!file || file->AtEnd()) return regions;
    std::int32_t nameLine = file->NextLineNumber();
    std::string name = file->Read();
    if (IsWord(name, "nothing")) return regions;
    std::vector<std::string> record;
    // A name on the file's last line starts no region.
    while (!file->AtEnd()) {
        if (IsBlank(name) && file->OnlyBlankLeft()) break;
        if (!ReadRecord(*file, 4, record, "the X1, Y1, X2 and Y2 lines of region " + Quoted(name)))
            break;
        static constexpr const char* kCorners[] = {"X1", "Y1", "X2", "Y2"};
        std::int16_t corners[4] = {};
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            std::optional<std::int32_t> n =
                Number(record[static_cast<std::size_t>(i)], NumberRange::Int16);
            if (!n) {
                ReportContentError(
                    path, nameLine + 1 + i,
                    NumberExpectation(std::string(kCorners[i]) + " of region " + Quoted(name),
                                      NumberRange::Int16, record[static_cast<std::size_t>(i)]));
                ok = false;
            } else {
                corners[i] = static_cast<std::int16_t>(*n);
            }
        }
        if (ok) {
            Region region;
            region.Name = name;
            region.X1 = corners[0];
            region.Y1 = corners[1];
            region.X2 = corners[2];
            region.Y2 = corners[3];
            regions.push_back(std::move(region));
        }
        if (file->AtEnd()) break;
        nameLine = file->NextLineNumber();
        name = file->Read();
    }
    return regions;
}

// ---- frame files ----

// Returns false when loading must stop (the game is ending).
bool LoadFrameFile(CoreGameObject& object, const std::string& path) {
    std::optional<LineReader> file = LineReader::Open(path);
    if (!file) return true;
    const std::string& appPath = Program().settings.AppPath;
    std::vector<std::string> record;
    while (!file->AtEnd() && !file->OnlyBlankLeft()) {
        const std::int32_t first = file->NextLineNumber();
        if (!ReadRecord(*file, 9, record, "the nine lines of a frame")) break;
        const std::string name = TrimSpaces(record[0]);

        auto frame = std::make_shared<AnimationFrame>();
        frame->Name = name;
        std::string problem;
        std::int32_t badLine = 0;

        Placement x;
        Placement y;
        switch (ParsePlacement(record[2], true, x, problem)) {
            case PlacementOutcome::kStableZero:
                // Content that asks for this cannot be shown sensibly; the game
                // ends as after a crash, so that a half-loaded screen is never
                // saved over the player's game. The box keeps its exact words;
                // the log gets the place.
                if (Program().diagnostics.logEvent) {
                    Program().diagnostics.logEvent(
                        ContentErrorText(path, first + 2,
                                         "a horizontal placement other than "
                                         "'stable+0' (frame " +
                                             Quoted(name) + ")"));
                }
                ShowMessageBox("Error: Cannot have the line 'stable+0'");
                RequestFatalEnd();
                return false;
            case PlacementOutcome::kBad:
                badLine = first + 2;
                break;
            case PlacementOutcome::kOk:
                break;
        }
        if (badLine == 0 && ParsePlacement(record[3], false, y, problem) != PlacementOutcome::kOk) {
            badLine = first + 3;
        }
        std::int32_t* const numbers[] = {&frame->textureX, &frame->textureY, &frame->width,
                                         &frame->height};
        static constexpr const char* kNumberNames[] = {"textureX", "textureY", "width", "height"};
        for (std::size_t i = 0; i < 4 && badLine == 0; ++i) {
            std::optional<std::int32_t> n = Number(record[4 + i], NumberRange::Int32);
            if (!n) {
                badLine = first + 4 + static_cast<std::int32_t>(i);
                problem = NumberExpectation(std::string("the frame's ") + kNumberNames[i],
                                            NumberRange::Int32, record[4 + i]);
            } else {
                *numbers[i] = *n;
            }
        }
        if (badLine != 0) {
            ReportContentError(path, badLine, problem + " (frame " + Quoted(name) + ")");
            continue;
        }
        if (object.Frames().Contains(name)) {
            ReportContentError(path, first, UsedTwiceExpectation("a frame", name));
            continue;
        }
        frame->ScreenX = x.value;
        frame->FrameSetWidth = x.setSize;
        frame->ScreenY = y.value;
        frame->FrameSetHeight = y.setSize;

        if (IsWord(record[1], "nothing")) {
            frame->RegionName = "nothing";
        } else {
            frame->RegionName = name;
            const std::string regionPath = object.LoadCurrentDirectory(record[1]);
            std::vector<Region> regions;
            // "nothing" here means the path's macro could not be expanded (reported).
            if (!IsWord(regionPath, "nothing")) regions = LoadRegionFile(appPath + regionPath);
            // The frame's list is stored even when its file was missing, so
            // every RegionName other than "nothing" names a list.
            object.RegionLists().Set(name, std::move(regions));
        }
        object.Frames().Add(name, std::move(frame));
    }
    return true;
}

}  // namespace

// ---- state file ----

void CoreGameObject::LoadStateFile(const std::string& path) {
    if (Program().shutdownRequested) return;
    std::optional<LineReader> file = LineReader::Open(path);
    if (!file || file->AtEnd()) return;
    std::int32_t nameLine = file->NextLineNumber();
    std::string name = file->Read();
    if (IsWord(name, "nothing")) return;
    std::vector<std::string> record;
    // A name on the file's last line starts no state.
    while (!file->AtEnd()) {
        if (IsBlank(name) && file->OnlyBlankLeft()) break;
        if (IsBlank(name)) {
            // A blank line would shift every record after it by one; it is
            // reported where it stands and passed over.
            ReportContentError(path, nameLine, "a state name, not a blank line");
            nameLine = file->NextLineNumber();
            name = file->Read();
            continue;
        }
        if (!ReadRecord(*file, 5, record,
                        "the sound, animation and script lines and two further lines of state " +
                            Quoted(name))) {
            break;
        }
        static constexpr const char* kValueNames[] = {"sound", "animation", "script"};
        std::int32_t blank = 0;
        for (std::int32_t i = 0; i < 3 && blank == 0; ++i) {
            if (IsBlank(record[static_cast<std::size_t>(i)])) blank = i + 1;
        }
        if (blank != 0) {
            ReportContentError(path, nameLine + blank,
                               std::string("the ") + kValueNames[blank - 1] + " line of state " +
                                   Quoted(name) + " (a name or \"nothing\"), not a blank line");
        } else if (m_cObjStates.Contains(name)) {
            ReportContentError(path, nameLine, UsedTwiceExpectation("a state", name));
        } else {
            auto state = std::make_shared<ObjState>();
            state->Name = name;
            state->SoundState = record[0];
            state->AnimationState = record[1];
            state->ScriptState = record[2];
            state->SourceFile = path;
            state->SourceLine = nameLine;
            m_cObjStates.Add(name, std::move(state));
        }
        if (file->AtEnd()) break;
        nameLine = file->NextLineNumber();
        name = file->Read();
    }
}

// ---- animation file ----

void CoreGameObject::LoadAnimationFile(const std::string& path) {
    if (Program().shutdownRequested) return;
    std::optional<LineReader> file = LineReader::Open(path);
    if (!file) return;
    if (file->AtEnd()) {
        ReportContentError(path, 1, "the picture path or \"nothing\", but the file ends");
        return;
    }
    const std::string pictureName =
        SF_replace(LoadCurrentDirectory(file->Read()), "<rootobjectname>", RootObjectName());
    if (!LoadObjectPicture(*this, pictureName, path, 1)) return;

    if (file->AtEnd()) {
        ReportContentError(path, 2, "the frame file path, but the file ends");
        return;
    }
    const std::string frameFile = LoadCurrentDirectory(file->Read());
    if (!IsWord(frameFile, "nothing") &&
        !LoadFrameFile(*this, Program().settings.AppPath + frameFile))
        return;

    std::vector<std::string> header;
    while (!file->AtEnd() && !file->OnlyBlankLeft()) {
        const std::int32_t nameLine = file->NextLineNumber();
        const std::string name = file->Read();
        if (!ReadRecord(
                *file, 3, header,
                "the interval, loop and directive lines of animation state " + Quoted(name))) {
            return;
        }
        // The directive line is expanded like any path and has no further effect.
        LoadCurrentDirectory(header[2]);

        auto animation = std::make_shared<AnimationState>();
        animation->SetName(name);
        bool keep = true;
        if (std::optional<std::int32_t> interval = Number(header[0], NumberRange::Int16)) {
            animation->SetInterval(static_cast<std::int16_t>(*interval));
        } else {
            ReportContentError(path, nameLine + 1,
                               NumberExpectation("the interval of animation state " + Quoted(name) +
                                                     " in milliseconds",
                                                 NumberRange::Int16, header[0]));
            keep = false;
        }
        // The loop flag first: each frame set takes it as it is added.
        animation->SetLoopState(header[1]);

        bool closed = false;
        while (!file->AtEnd()) {
            const std::int32_t lineNumber = file->NextLineNumber();
            const std::string& line = file->Read();
            if (IsWord(line, "statedone")) {
                closed = true;
                break;
            }
            std::vector<std::string> frameNames = SplitTokens(line, " ");
            if (frameNames.empty()) {
                ReportContentError(
                    path, lineNumber,
                    "frame names on each frame set line of animation state " + Quoted(name));
                continue;
            }
            for (const std::string& frameName : frameNames) {
                if (!m_cFrames.Contains(frameName)) {
                    ReportContentError(path, lineNumber,
                                       "a frame of the frame file, not " + Quoted(frameName) +
                                           " (animation state " + Quoted(name) + ")");
                }
            }
            animation->AddFrameSet(frameNames);
        }
        if (!closed) {
            ReportContentError(
                path, file->EndLineNumber(),
                "\"statedone\" to end animation state " + Quoted(name) + ", but the file ends");
            return;
        }
        if (!keep) continue;
        if (m_cAnimationStates.Contains(name)) {
            ReportContentError(path, nameLine, UsedTwiceExpectation("an animation state", name));
            continue;
        }
        AddAnimationState(std::move(animation), name);
    }
}

// ---- sound file ----

void CoreGameObject::LoadSoundFile(const std::string& path) {
    if (Program().shutdownRequested) return;
    // All the object's own sounds play through this one player.
    m_ptrDShowObj = std::make_shared<DShowObj>();
    std::optional<LineReader> file = LineReader::Open(path);
    if (!file) return;
    ProgramState& program = Program();
    std::vector<std::string> record;
    while (!file->AtEnd() && !file->OnlyBlankLeft()) {
        const std::int32_t first = file->NextLineNumber();
        if (!ReadRecord(*file, 4, record, "the four lines of a sound")) break;
        const std::string& name = record[0];
        const std::string soundPath = SF_replace(record[1], "<objectname>", m_strObjectName);

        // A global sound, named on line 1 (kept under its own name) or on line
        // 2 (an alias under line 1's name); lines 3 and 4 do not apply.
        const bool globalByName = ContainsIgnoreCase(name, "globalsound_");
        if (globalByName || ContainsIgnoreCase(soundPath, "globalsound_")) {
            const std::string globalName =
                SF_remove(globalByName ? name : soundPath, "globalsound_");
            const std::int32_t line = globalByName ? first : first + 1;
            std::shared_ptr<SoundState>* global =
                program.registries().globalSoundStates.Find(globalName);
            if (global == nullptr || !*global) {
                ReportContentError(path, line, "a global sound, not " + Quoted(globalName));
                continue;
            }
            const std::string key = globalByName ? (*global)->Name() : name;
            if (!m_cSoundStates.Add(key, *global)) {
                ReportContentError(path, first, UsedTwiceExpectation("a sound", key));
            }
            continue;
        }

        if (m_cSoundStates.Contains(name)) {
            ReportContentError(path, first, UsedTwiceExpectation("a sound", name));
            continue;
        }
        const std::string fullPath = program.settings.AppPath + LoadCurrentDirectory(soundPath);
        auto sound = std::make_shared<SoundState>();
        sound->SetName(name);
        sound->SetParent(this);
        sound->SetSound(fullPath);
        sound->Initialize(fullPath, false);
        sound->SetLoopState(record[2]);
        for (const std::string& word : SplitTokens(record[3], " ")) {
            const std::vector<std::string> pieces = SplitTokens(word, "_");
            if (!pieces.empty() && IsWord(pieces[0], "load")) sound->LoadSound();
        }
        m_cSoundStates.Add(name, std::move(sound));
    }
}

}  // namespace pimbley
