#pragma once
// The media player the sound states run over: one player plays one file at a
// time. The null player (tests, headless) advances with the virtual clock; the
// real one decodes with FFmpeg and mixes through SDL.
#include <cstdint>
#include <memory>
#include <string>

namespace pimbley::platform {

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    // Loads a file (full native or content-mapped path). False when it is
    // missing or cannot be decoded; the player then plays nothing.
    virtual bool RenderFile(const std::string& path) = 0;
    virtual void Run() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetPositionMs(std::int64_t ms) = 0;
    virtual std::int64_t PositionMs() const = 0;
    virtual std::int64_t DurationMs() const = 0;
    virtual void SetRate(double rate) = 0;
    // Hundredths of a decibel: 0 is full volume, -10000 silence.
    virtual void SetVolume(std::int32_t volume) = 0;
    // Hundredths of a decibel: -10000 full left, 0 centre, 10000 full right.
    virtual void SetBalance(std::int32_t balance) = 0;
    // True while running and not played out.
    virtual bool IsPlaying() const = 0;
    // True once the file has played to its end.
    virtual bool IsComplete() const = 0;
};

class MediaPlayerFactory {
public:
    virtual ~MediaPlayerFactory() = default;
    virtual std::unique_ptr<MediaPlayer> CreatePlayer() = 0;
};

}  // namespace pimbley::platform
