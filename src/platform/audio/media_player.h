#pragma once
// The media player the sound states run over: one player plays one file at a
// time. The null player (tests, headless) advances with the virtual clock; the
// real one decodes with FFmpeg and mixes through SDL.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace pimbley::platform {

class MediaPlayer {
  public:
    virtual ~MediaPlayer() = default;
    // Loads a file (full path as the program writes it; the file layer maps it).
    // False when it is missing or cannot be decoded; the player then holds an
    // empty sound that is complete as soon as it runs. LastError() says why.
    virtual bool RenderFile(const std::string& path) = 0;
    virtual const std::string& LastError() const = 0;
    virtual void Run() = 0;
    virtual void Pause() = 0;
    // Stops without rewinding; clears completion.
    virtual void Stop() = 0;
    // Seeks; clears completion.
    virtual void SetPositionMs(std::int64_t ms) = 0;
    virtual std::int64_t PositionMs() const = 0;
    // The decoded length, rounded up to whole milliseconds.
    virtual std::int64_t DurationMs() const = 0;
    // Speed factor, 1 = normal; values of 0 or less are ignored.
    virtual void SetRate(double rate) = 0;
    // Hundredths of a decibel: 0 is full volume, -10000 silence.
    virtual void SetVolume(std::int32_t volume) = 0;
    // Hundredths of a decibel: -10000 full left, 0 centre, 10000 full right.
    virtual void SetBalance(std::int32_t balance) = 0;
    // True while running and not played out.
    virtual bool IsPlaying() const = 0;
    // True once a run has reached the end of the file, until Stop, a seek or
    // another file.
    virtual bool IsComplete() const = 0;
};

class MediaPlayerFactory {
  public:
    virtual ~MediaPlayerFactory() = default;
    // Never null.
    virtual std::unique_ptr<MediaPlayer> CreatePlayer() = 0;

    // Sound files that failed are reported once per run: true the first time
    // a path is marked, false afterwards.
    bool MarkReported(const std::string& path) { return reported_.insert(path).second; }

  private:
    std::set<std::string> reported_;
};

}  // namespace pimbley::platform
