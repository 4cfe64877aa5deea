// The files an object's data file names besides its scripts: the state file,
// the animation file with its picture, frame file and region files, and the
// sound file. Each fills the collections of the object that reads it.
//
// The content readers hand out the files' records and report what cannot be
// read; here they become the object's own, and a record whose name the object
// already has is reported once and skipped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/object_records.h"
#include "content/string_functions.h"
#include "engine/animation_frame.h"
#include "engine/animation_state.h"
#include "engine/core_object.h"
#include "engine/obj_state.h"
#include "engine/pictures.h"
#include "engine/region.h"
#include "engine/registries.h"
#include "program/message_box.h"
#include "program/program_state.h"
#include "program/shutdown.h"
#include "sound/dshow_obj.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

bool IsWord(const std::string& text, const char* word) {
    return EqualsIgnoreCase(text, word);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// `kind` comes with its article: "a state", "an animation state".
std::string UsedTwiceExpectation(const char* kind, const std::string& name) {
    return std::string(kind) + " name not used before in this object, not " + Quoted(name) +
           " again";
}

std::vector<Region> LoadRegionFile(const std::string& path) {
    std::vector<Region> regions;
    for (RegionRecord& record : ReadRegionFile(path)) {
        Region region;
        region.Name = std::move(record.name);
        region.X1 = record.x1;
        region.Y1 = record.y1;
        region.X2 = record.x2;
        region.Y2 = record.y2;
        regions.push_back(std::move(region));
    }
    return regions;
}

// Returns false when loading must stop (the game is ending).
bool LoadFrameFile(CoreGameObject& object, const std::string& path) {
    FrameFileReader file(path);
    const std::string& appPath = Program().settings.AppPath;
    while (std::optional<FrameRecord> record = file.Next()) {
        const std::string& name = record->name;
        if (record->horizontalStableZero) {
            // Content that asks for this cannot be shown sensibly; the game
            // ends as after a crash, so that a half-loaded screen is never
            // saved over the player's game. The box keeps its exact words;
            // the log gets the place.
            if (Program().diagnostics.logEvent) {
                Program().diagnostics.logEvent(ContentErrorText(path, record->line + 2,
                                                                "a horizontal placement other than "
                                                                "'stable+0' (frame " +
                                                                    Quoted(name) + ")"));
            }
            ShowMessageBox("Error: Cannot have the line 'stable+0'");
            RequestFatalEnd();
            return false;
        }
        if (object.Frames().Contains(name)) {
            ReportContentError(path, record->line, UsedTwiceExpectation("a frame", name));
            continue;
        }
        auto frame = std::make_shared<AnimationFrame>();
        frame->Name = name;
        frame->textureX = record->textureX;
        frame->textureY = record->textureY;
        frame->width = record->width;
        frame->height = record->height;
        frame->ScreenX = record->x.value;
        frame->FrameSetWidth = record->x.setSize;
        frame->ScreenY = record->y.value;
        frame->FrameSetHeight = record->y.setSize;

        if (IsWord(record->regionFile, "nothing")) {
            frame->RegionName = "nothing";
        } else {
            frame->RegionName = name;
            const std::string regionPath = object.LoadCurrentDirectory(record->regionFile);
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
    StateFileReader file(path);
    while (std::optional<StateRecord> record = file.Next()) {
        if (m_cObjStates.Contains(record->name)) {
            ReportContentError(path, record->line, UsedTwiceExpectation("a state", record->name));
            continue;
        }
        auto state = std::make_shared<ObjState>();
        state->Name = record->name;
        state->SoundState = record->sound;
        state->AnimationState = record->animation;
        state->ScriptState = record->script;
        state->SourceFile = path;
        state->SourceLine = record->line;
        m_cObjStates.Add(record->name, std::move(state));
    }
}

// ---- animation file ----

void CoreGameObject::LoadAnimationFile(const std::string& path) {
    if (Program().shutdownRequested) return;
    AnimationFileReader file(path);
    std::optional<std::string> pictureLine = file.PictureLine();
    if (!pictureLine) return;
    const std::string pictureName =
        SF_replace(LoadCurrentDirectory(*pictureLine), "<rootobjectname>", RootObjectName());
    if (!LoadObjectPicture(*this, pictureName, path, 1)) return;

    std::optional<std::string> frameFileLine = file.FrameFileLine();
    if (!frameFileLine) return;
    const std::string frameFile = LoadCurrentDirectory(*frameFileLine);
    if (!IsWord(frameFile, "nothing") &&
        !LoadFrameFile(*this, Program().settings.AppPath + frameFile))
        return;

    while (std::optional<AnimationStateHeader> header = file.NextState()) {
        const std::string& name = header->name;
        // The directive line is expanded like any path and has no further effect.
        LoadCurrentDirectory(header->directive);

        auto animation = std::make_shared<AnimationState>();
        animation->SetName(name);
        const std::optional<std::int16_t> interval = file.Interval(*header);
        if (interval) animation->SetInterval(*interval);
        // The loop flag first: each frame set takes it as it is added.
        animation->SetLoopState(header->loop);

        while (std::optional<FrameSetLine> frameSet = file.NextFrameSet(*header)) {
            for (const std::string& frameName : frameSet->frames) {
                if (!m_cFrames.Contains(frameName)) {
                    ReportContentError(path, frameSet->line,
                                       "a frame of the frame file, not " + Quoted(frameName) +
                                           " (animation state " + Quoted(name) + ")");
                }
            }
            animation->AddFrameSet(frameSet->frames);
        }
        if (!file.StateClosed()) return;
        if (!interval) continue;
        if (m_cAnimationStates.Contains(name)) {
            ReportContentError(path, header->line,
                               UsedTwiceExpectation("an animation state", name));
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
    SoundFileReader file(path);
    ProgramState& program = Program();
    while (std::optional<SoundRecord> record = file.Next()) {
        const std::int32_t first = record->line;
        const std::string& name = record->name;
        const std::string soundPath = SF_replace(record->path, "<objectname>", m_strObjectName);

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
        sound->SetLoopState(record->loop);
        for (const std::string& word : SplitTokens(record->directive, " ")) {
            const std::vector<std::string> pieces = SplitTokens(word, "_");
            if (!pieces.empty() && IsWord(pieces[0], "load")) sound->LoadSound();
        }
        m_cSoundStates.Add(name, std::move(sound));
    }
}

}  // namespace pimbley
