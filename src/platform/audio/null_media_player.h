#pragma once
// The player of tests and headless runs: it plays nothing aloud, but learns
// each file's exact length by decoding it once and moves its position with the
// clock it is given, so "a state ends when its sound ends" happens at the same
// virtual instant on every run. It keeps only the length, never the samples,
// and decodes a file when its length is first needed, not when it is loaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/media_player.h"

namespace pimbley::platform {
class AudioCache;
class FileSystem;
class TimerService;
}  // namespace pimbley::platform

namespace pimbley::platform {

class NullMediaPlayer : public MediaPlayer {
  public:
    // `files` maps content paths, `clock` gives the time, `cache` decodes each
    // file once; all three outlive the player.
    NullMediaPlayer(FileSystem& files, const TimerService& clock, AudioCache& cache)
        : files_(&files), clock_(&clock), cache_(&cache) {}
    bool RenderFile(const std::string& path) override;
    const std::string& LastError() const override { return error_; }
    void Run() override;
    void Pause() override;
    void Stop() override;
    void SetPositionMs(std::int64_t ms) override;
    std::int64_t PositionMs() const override;
    std::int64_t DurationMs() const override;
    void SetRate(double rate) override;
    void SetVolume(std::int32_t volume) override { volume_ = volume; }
    void SetBalance(std::int32_t balance) override { balance_ = balance; }
    bool IsPlaying() const override;
    bool IsComplete() const override;

    double Rate() const { return rate_; }
    std::int32_t Volume() const { return volume_; }
    std::int32_t Balance() const { return balance_; }
    const std::string& File() const { return file_; }

  private:
    enum class Mode { Stopped, Paused, Running };
    // Position in (fractional) milliseconds at the current instant.
    double ExactPosition() const;
    // Folds the time run so far into the base position.
    void Rebase();
    // Decodes the file's length the first time it is needed.
    void EnsureLength() const;
    void SetLength(std::int64_t frames) const;

    FileSystem* files_;
    const TimerService* clock_;
    AudioCache* cache_;
    std::string file_;
    std::filesystem::path resolved_;  // the native file
    mutable std::string error_;
    mutable bool lengthKnown_ = true;
    mutable std::int64_t durationMs_ = 0;
    mutable double exactDurationMs_ = 0;
    Mode mode_ = Mode::Stopped;
    double basePosition_ = 0;  // ms of the file at baseClock_
    std::int64_t baseClock_ = 0;
    double rate_ = 1.0;
    std::int32_t volume_ = 0;
    std::int32_t balance_ = 0;
    bool completed_ = false;  // reached the end before the last Pause
};

class NullMediaPlayerFactory : public MediaPlayerFactory {
  public:
    // The file system and the clock outlive the factory and its players.
    NullMediaPlayerFactory(FileSystem& files, const TimerService& clock,
                           std::shared_ptr<AudioCache> cache)
        : files_(files), clock_(clock), cache_(std::move(cache)) {}
    std::unique_ptr<MediaPlayer> CreatePlayer() override;

  private:
    FileSystem& files_;
    const TimerService& clock_;
    std::shared_ptr<AudioCache> cache_;
};

}  // namespace pimbley::platform
