#pragma once
// The real media player: every file is decoded once to PCM (audio_decoder.h)
// and one SDL audio device mixes all playing players. SDL pulls the mix on its
// own audio thread; the game thread hands it commands and reads position and
// completion back through atomics, so neither waits for the other.
#include <memory>

#include "platform/audio/media_player.h"

namespace pimbley::platform {

class SdlAudioMixer;
class AudioCache;
class FileSystem;
class TimerService;

class SdlMediaPlayerFactory : public MediaPlayerFactory {
  public:
    // Opens the audio device of the driver SDL picks (SDL_AUDIODRIVER decides).
    // When none can be opened the game stays playable: it says so once on
    // stderr and its players keep time with the program clock in silence.
    // The file system and the clock outlive the factory and its players.
    //
    // With `timedByClock`, every player is heard through the device but tells
    // its position, its end and whether it plays by `clock`, as the silent
    // player does: a state that ends with its sound then ends at the same
    // instant of game time on every run, whatever the device's latency (the
    // game in a window, whose sessions replay headless).
    SdlMediaPlayerFactory(FileSystem& files, const TimerService& clock,
                          std::shared_ptr<AudioCache> cache, bool timedByClock = false);
    ~SdlMediaPlayerFactory() override;
    SdlMediaPlayerFactory(const SdlMediaPlayerFactory&) = delete;
    SdlMediaPlayerFactory& operator=(const SdlMediaPlayerFactory&) = delete;

    std::unique_ptr<MediaPlayer> CreatePlayer() override;
    bool HasDevice() const;

    // The device format: 48 kHz interleaved stereo 32-bit float.
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

  private:
    FileSystem& files_;
    const TimerService& clock_;
    std::shared_ptr<AudioCache> cache_;
    std::shared_ptr<SdlAudioMixer> mixer_;
    bool timedByClock_ = false;
};

}  // namespace pimbley::platform
