#pragma once
// A thin wrapper over one platform media player. A game object owns one that
// all its own sounds share, so it holds one file at a time: handing it another
// file replaces the player, which ends the sound that was playing.
#include <cstdint>
#include <memory>
#include <string>

namespace pimbley {

namespace platform {
class MediaPlayer;
}

class DShowObj {
  public:
    DShowObj();
    ~DShowObj();
    DShowObj(const DShowObj&) = delete;
    DShowObj& operator=(const DShowObj&) = delete;

    // Stops and drops the player.
    void Remove();
    // Loads `fileName` (full path as the program writes it) unless it is the
    // file already held (compared ignoring case). A file that cannot be played
    // is reported once and leaves an empty sound in the player.
    void Initialize(const std::string& fileName);
    // From the beginning.
    void Play();
    void Pause();
    // Stops and rewinds.
    void StopSound();
    // True until the sound has played to its end (a stopped or paused sound has
    // not); false without a player. Completion is polled, so the time-out is
    // accepted for the record and never waited on.
    bool StillPlaying(std::int32_t msTimeout);
    // Values of 0 or less play at 0.1.
    void SetRate(double newRate);
    // Clamped to [-10000, 0], hundredths of a decibel.
    void SetVolume(std::int32_t newVolume);

    const std::string& FileName() const { return fileName_; }
    // The player, or null; for tests and diagnostics.
    platform::MediaPlayer* Player() const { return player_.get(); }

  private:
    std::string fileName_;
    std::unique_ptr<platform::MediaPlayer> player_;
};

// Reports a sound file that cannot be played, once per path and program state:
// stderr and the event log, and a message box when `showBox`.
void ReportSoundFileFailure(const std::string& path, const std::string& text, bool showBox);

}  // namespace pimbley
