/*
 * Plays no sound and only tracks where a file would be: the position is the one stored at the last
 * rebase, plus the clock time since then times the rate while running, capped at the decoded
 * length. Every call that changes mode, position or rate rebases first, so time already passed
 * counts at the old mode and rate.
 */
#include "platform/null_media_player.h"

#include <algorithm>

#include "platform/audio_decoder.h"
#include "platform/file_system.h"
#include "platform/timer_service.h"

namespace pimbley::platform {

bool NullMediaPlayer::RenderFile(const std::string& path) {
    Stop();
    file_ = path;
    error_.clear();
    basePosition_ = 0;
    durationMs_ = 0;
    exactDurationMs_ = 0;
    // When the load fails, the length stays 0, so the position reads 0 and the player never plays.
    auto audio = cache_->Load(files_->Resolve(path), error_);
    if (!audio) return false;
    exactDurationMs_ = audio->DurationSeconds() * 1000.0;
    durationMs_ = audio->DurationMs();
    return true;
}

double NullMediaPlayer::ExactPosition() const {
    double position = basePosition_;
    if (mode_ == Mode::Running)
        position += static_cast<double>(clock_->NowMs() - baseClock_) * rate_;
    return std::min(position, exactDurationMs_);
}

void NullMediaPlayer::Rebase() {
    // Completion is latched here, before the caller leaves the running mode, because IsComplete
    // sees a player past its end only while it runs.
    if (mode_ == Mode::Running && ExactPosition() >= exactDurationMs_) completed_ = true;
    basePosition_ = ExactPosition();
    baseClock_ = clock_->NowMs();
}

void NullMediaPlayer::Run() {
    Rebase();
    mode_ = Mode::Running;
}

void NullMediaPlayer::Pause() {
    Rebase();
    mode_ = Mode::Paused;
}

void NullMediaPlayer::Stop() {
    Rebase();
    mode_ = Mode::Stopped;
    completed_ = false;
}

void NullMediaPlayer::SetPositionMs(std::int64_t ms) {
    Rebase();
    basePosition_ = std::clamp(static_cast<double>(ms), 0.0, exactDurationMs_);
    completed_ = false;
}

std::int64_t NullMediaPlayer::PositionMs() const {
    return static_cast<std::int64_t>(ExactPosition());
}

void NullMediaPlayer::SetRate(double rate) {
    if (!(rate > 0)) return;
    Rebase();
    rate_ = rate;
}

bool NullMediaPlayer::IsPlaying() const {
    return mode_ == Mode::Running && ExactPosition() < exactDurationMs_;
}

bool NullMediaPlayer::IsComplete() const {
    return completed_ || (mode_ == Mode::Running && ExactPosition() >= exactDurationMs_);
}

std::unique_ptr<MediaPlayer> NullMediaPlayerFactory::CreatePlayer() {
    return std::make_unique<NullMediaPlayer>(files_, clock_, *cache_);
}

}  // namespace pimbley::platform
