#include "platform/audio/null_media_player.h"

#include <algorithm>
#include <optional>

#include "platform/audio/audio_decoder.h"
#include "platform/files/file_system.h"
#include "platform/system/timer_service.h"

namespace pimbley::platform {

bool NullMediaPlayer::RenderFile(const std::string& path) {
    Stop();
    file_ = path;
    error_.clear();
    basePosition_ = 0;
    durationMs_ = 0;
    exactDurationMs_ = 0;
    lengthKnown_ = true;
    resolved_ = files_->Resolve(path);
    if (const std::optional<std::int64_t> frames = cache_->KnownFrames(resolved_)) {
        SetLength(*frames);
        return true;
    }
    // Only the length matters here, and only once the sound runs: a file is
    // decoded when that is first asked, not when a state merely names it.
    if (!ProbeAudioFile(resolved_, error_)) return false;
    lengthKnown_ = false;
    return true;
}

void NullMediaPlayer::SetLength(std::int64_t frames) const {
    exactDurationMs_ = static_cast<double>(frames) * 1000.0 / DecodedAudio::kRate;
    durationMs_ = FramesToMs(frames);
    lengthKnown_ = true;
}

void NullMediaPlayer::EnsureLength() const {
    if (lengthKnown_) return;
    // A file that cannot be decoded after all plays as an empty sound.
    SetLength(cache_->Frames(resolved_, error_).value_or(0));
}

std::int64_t NullMediaPlayer::DurationMs() const {
    EnsureLength();
    return durationMs_;
}

double NullMediaPlayer::ExactPosition() const {
    double position = basePosition_;
    if (mode_ == Mode::Running)
        position += static_cast<double>(clock_->NowMs() - baseClock_) * rate_;
    // The start needs no length: a sound set going and stopped, paused or
    // re-rated in the same instant is not decoded for it.
    if (position <= 0) return 0;
    EnsureLength();
    return std::min(position, exactDurationMs_);
}

void NullMediaPlayer::Rebase() {
    const double position = ExactPosition();
    // Unknown only at the start, where just an empty file would have ended;
    // that shows once the length is asked for.
    if (mode_ == Mode::Running && lengthKnown_ && position >= exactDurationMs_) completed_ = true;
    basePosition_ = position;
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
    // The start needs no length; a play always seeks there first.
    if (ms <= 0) {
        basePosition_ = 0;
    } else {
        EnsureLength();
        basePosition_ = std::clamp(static_cast<double>(ms), 0.0, exactDurationMs_);
    }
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
    EnsureLength();
    return mode_ == Mode::Running && ExactPosition() < exactDurationMs_;
}

bool NullMediaPlayer::IsComplete() const {
    EnsureLength();
    return completed_ || (mode_ == Mode::Running && ExactPosition() >= exactDurationMs_);
}

std::unique_ptr<MediaPlayer> NullMediaPlayerFactory::CreatePlayer() {
    return std::make_unique<NullMediaPlayer>(files_, clock_, *cache_);
}

}  // namespace pimbley::platform
