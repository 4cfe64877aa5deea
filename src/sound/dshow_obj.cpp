/*
 * Wraps one platform media player per DShowObj. Initialize builds a fresh player from the
 * program's media factory and renders one file into it; the playback calls then act on that player
 * and do nothing while none is held. Failures go through ReportSoundFileFailure, which lets the
 * factory record each path so that it is reported only once.
 */
#include "sound/dshow_obj.h"

#include <algorithm>
#include <cstdio>

#include "base/text_compare.h"
#include "platform/audio/media_player.h"
#include "program/message_box.h"
#include "program/program_state.h"

namespace pimbley {

void ReportSoundFileFailure(const std::string& path, const std::string& text, bool showBox) {
    ProgramState& program = Program();
    platform::MediaPlayerFactory* media = program.services.media.get();
    // The path is case-folded before it is marked, so two spellings that differ only in case count
    // as one report. Without a factory nothing is recorded, and every call reports.
    if (media != nullptr && !media->MarkReported(FoldedCopy(path))) return;
    std::fprintf(stderr, "Pimbley: %s\n", text.c_str());
    if (program.diagnostics.logEvent) program.diagnostics.logEvent(text);
    if (showBox) ShowMessageBox(text);
}

DShowObj::DShowObj() = default;

DShowObj::~DShowObj() {
    Remove();
}

void DShowObj::Remove() {
    if (player_) player_->Stop();
    player_.reset();
    // A removed player holds no file, so the same file can be handed to it again.
    fileName_.clear();
}

void DShowObj::Initialize(const std::string& fileName) {
    // When the same file is already held, the player is kept, so a sound that is playing is not
    // cut off.
    if (player_ && EqualsIgnoreCase(fileName, fileName_)) return;
    Remove();
    platform::MediaPlayerFactory* media = Program().services.media.get();
    if (media != nullptr) player_ = media->CreatePlayer();
    if (!player_) {
        ReportSoundFileFailure(fileName, "No media player for " + fileName, true);
        return;
    }
    if (!player_->RenderFile(fileName)) {
        ReportSoundFileFailure(fileName, "Cannot play " + fileName + ": " + player_->LastError(),
                               true);
    }
    // The name is recorded even when rendering failed, so a later Initialize with the same file
    // returns early instead of reporting again.
    fileName_ = fileName;
    player_->SetRate(1.0);
}

void DShowObj::Play() {
    if (!player_) return;
    player_->SetPositionMs(0);
    player_->Run();
}

void DShowObj::Pause() {
    if (player_) player_->Pause();
}

void DShowObj::StopSound() {
    if (!player_) return;
    player_->Stop();
    player_->SetPositionMs(0);
}

bool DShowObj::StillPlaying(std::int32_t /*msTimeout*/) {
    return player_ && !player_->IsComplete();
}

void DShowObj::SetRate(double newRate) {
    if (player_) player_->SetRate(newRate <= 0 ? 0.1 : newRate);
}

void DShowObj::SetVolume(std::int32_t newVolume) {
    if (player_) player_->SetVolume(std::clamp(newVolume, -10000, 0));
}

}  // namespace pimbley
