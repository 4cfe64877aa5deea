/*
 * Mixes every audible player into one SDL float stereo stream on SDL's audio thread, while
 * game-thread players reach it only through queued commands and per-slot atomics. Each
 * SdlMediaPlayer owns one mixer slot and sends numbered commands. Fill swaps them out under a
 * try-lock, applies them in order to that slot's Voice, mixes, and publishes position, completion
 * and the last applied serial. Until a slot's published serial reaches the player's own last one,
 * the player answers from the state it predicted when sending. PCM that a voice may still read is
 * kept in a retired list until the command that ends the reading has been applied. The factory
 * gives silent clock-kept players when the device cannot open or every slot is taken, and can pair
 * each heard player with such a player for its answers.
 */
#include "platform/audio/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/null_media_player.h"
#include "platform/files/file_system.h"

namespace pimbley::platform {

namespace {

// The decoder's rate equals the device rate, so Mix steps through the PCM at the voice's rate with
// no further rate conversion.
static_assert(SdlMediaPlayerFactory::kRate == DecodedAudio::kRate);
static_assert(SdlMediaPlayerFactory::kChannels == DecodedAudio::kChannels);

// Players that hold a voice at once; beyond that, players keep time silently.
constexpr int kMaxVoices = 1024;

// Hundredths of a decibel to an amplitude factor; -10000 and below is silence.
float GainOf(std::int32_t hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    // Amplitude is 10^(dB/20), and hundredths of a dB divide by 2000: -600 gives 10^-0.3, about
    // 0.50, so half amplitude. Positive values are capped at full gain rather than amplifying.
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// One game-thread request for one slot. Send sets serial from a counter shared by every slot, so
// serials grow across the whole queue and a slot's applied serial can be compared with any
// player's last sent one. Apply reads only the fields its kind uses.
struct Command {
    enum class Kind : std::uint8_t { Source, Run, Pause, Stop, Seek, Rate, Gain, Release };
    Kind kind = Kind::Stop;
    int slot = 0;
    std::uint64_t serial = 0;
    const std::int16_t* data = nullptr;
    std::int64_t frames = 0;  // Source: length; Seek: target
    double rate = 1.0;
    float left = 1.0f;
    float right = 1.0f;
};

// What the audio thread tells the game thread about one voice.
struct Published {
    std::atomic<std::int64_t> position{0};  // frames
    std::atomic<bool> completed{false};
    // Compared with a player's last serial to decide whether position and completed already
    // reflect every command that player sent.
    std::atomic<std::uint64_t> applied{0};  // serial of the last command carried out
};

// A voice as the audio thread sees it; touched by no other thread.
struct Voice {
    const std::int16_t* data = nullptr;
    std::int64_t frames = 0;
    double position = 0;  // in source frames, fractional while the rate is not 1
    double rate = 1.0;
    float left = 1.0f;
    float right = 1.0f;
    // Fill mixes a voice only while it is active, running and not completed; Source and Release
    // both start from a fresh Voice, clearing all three.
    bool active = false;
    bool running = false;
    bool completed = false;
};

// The once_flag is shared, so whichever of the two Open failures happens first is the only one
// reported per process.
void SayNoSoundOnce(const std::string& why) {
    static std::once_flag said;
    std::call_once(said, [&] {
        std::fprintf(stderr, "Pimbley: %s; the game goes on without sound\n", why.c_str());
    });
}

}  // namespace

class SdlAudioMixer {
  public:
    // freeSlots_ is filled from the top down, so back() yields slot 0 first and slots are handed
    // out lowest first. Both command vectors reserve the same room because Fill swaps them rather
    // than copying.
    SdlAudioMixer() : published_(std::make_unique<Published[]>(kMaxVoices)) {
        voices_.resize(kMaxVoices);
        pending_.reserve(256);
        processing_.reserve(256);
        for (int slot = kMaxVoices - 1; slot >= 0; --slot) freeSlots_.push_back(slot);
    }

    // The factory and every player share the mixer, so it is destroyed only after the last player
    // has sent its release.
    ~SdlAudioMixer() {
        // Closing waits for the audio thread to leave the callback.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        // A failed device open still leaves the subsystem initialized, so the flag makes sure it
        // is quit here either way.
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SayNoSoundOnce(std::string("no audio (") + SDL_GetError() + ")");
            return false;
        }
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = SdlMediaPlayerFactory::kRate;
        want.format = AUDIO_F32SYS;
        want.channels = SdlMediaPlayerFactory::kChannels;
        // 1024 frames per callback; at 48 kHz each Fill covers about 21 ms.
        want.samples = 1024;
        want.callback = &SdlAudioMixer::Callback;
        want.userdata = this;
        // have is left unread: with no changes allowed, SDL converts from this exact float stereo
        // spec, which Callback and Fill assume.
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware wants.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            SayNoSoundOnce(std::string("the audio device cannot be opened (") + SDL_GetError() +
                           ")");
            return false;
        }
        // Devices open paused; this starts the callbacks, after which Fill may run at any moment
        // on SDL's thread.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // Game thread. -1 when every voice is taken.
    int AcquireSlot() {
        // No lock: only the game thread touches freeSlots_.
        if (freeSlots_.empty()) return -1;
        const int slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }

    // Returns the serial of the release.
    std::uint64_t ReleaseSlot(int slot) {
        Command command;
        command.kind = Command::Kind::Release;
        command.slot = slot;
        const std::uint64_t serial = Send(command);
        // Commands run in order, so a later owner's commands follow the release.
        freeSlots_.push_back(slot);
        return serial;
    }

    // Game thread: queues a command and returns its serial.
    std::uint64_t Send(Command command) {
        // Serials start at 1, so an applied value of 0 means no command has been carried out for
        // that slot yet.
        command.serial = ++nextSerial_;
        {
            std::lock_guard lock(queueMutex_);
            pending_.push_back(command);
        }
        // Retired PCM is freed only here, so a buffer waits for the first Send after its serial
        // has been applied.
        DropRetired();
        return command.serial;
    }

    // Keeps PCM alive until the audio thread has carried out `serial`, the
    // command after which it no longer reads it.
    void Retire(std::shared_ptr<const DecodedAudio> audio, std::uint64_t serial) {
        // A null pointer (a failed load, or nothing loaded) is not kept.
        if (audio) retired_.emplace_back(serial, std::move(audio));
    }

    const Published& Slot(int slot) const { return published_[slot]; }

  private:
    void DropRetired() {
        // appliedAll_ is the last serial of the most recent batch; batches run in serial order, so
        // every serial up to it has been applied. The acquire pairs with the release store in
        // Fill, so the audio thread's reads of that PCM are finished.
        const std::uint64_t done = appliedAll_.load(std::memory_order_acquire);
        std::erase_if(retired_, [done](const auto& entry) { return entry.first <= done; });
    }

    static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<SdlAudioMixer*>(userdata);
        // One frame is two 4-byte floats, so 8192 bytes make 1024 frames.
        const int frames =
            length / static_cast<int>(sizeof(float) * SdlMediaPlayerFactory::kChannels);
        self->Fill(reinterpret_cast<float*>(stream), frames);
    }

    // Audio thread.
    void Fill(float* out, int frames) {
        {
            // Never wait for the game thread: what is not taken now is taken next time.
            std::unique_lock lock(queueMutex_, std::try_to_lock);
            // A failed try-lock leaves processing_ empty, because the last batch was cleared, so
            // this call applies nothing and pending commands wait for the next callback. After a
            // swap, pending_ holds the cleared buffer for the game thread to refill.
            if (lock.owns_lock()) std::swap(pending_, processing_);
        }
        // Commands are applied before mixing, so a Source, Seek or Run takes effect within this
        // very buffer.
        for (const Command& command : processing_) Apply(command);

        std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
        for (Voice& voice : voices_) {
            if (voice.active && voice.running && !voice.completed) Mix(voice, out, frames);
        }
        // Overlapping voices can sum past full scale; the clamp keeps every sample within [-1, 1].
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);

        for (int slot = 0; slot < kMaxVoices; ++slot) {
            const Voice& voice = voices_[slot];
            if (!voice.active) continue;
            Published& published = published_[slot];
            // Mix can step past the end: with 100 frames and rate 1.5, position 99.5 becomes 101,
            // and the published value is capped at 100.
            published.position.store(
                std::min(static_cast<std::int64_t>(voice.position), voice.frames),
                std::memory_order_relaxed);
            published.completed.store(voice.completed, std::memory_order_relaxed);
        }
        // Every position and completed value is stored before the applied serials. The release
        // stores let a game thread that acquires a serial also see at least this callback's
        // position and completion.
        if (!processing_.empty()) {
            for (const Command& command : processing_) {
                // Several commands for one slot are stored in serial order, so the last store
                // leaves that slot's newest serial.
                published_[command.slot].applied.store(command.serial, std::memory_order_release);
            }
            appliedAll_.store(processing_.back().serial, std::memory_order_release);
            processing_.clear();
        }
    }

    void Apply(const Command& command) {
        Voice& voice = voices_[command.slot];
        switch (command.kind) {
            case Command::Kind::Source:
                // Starting from a fresh Voice puts the position at 0, not running and not
                // complete. A failed load arrives as null data with zero frames; any Run then
                // marks it complete at once, so Mix never reads the pointer.
                voice = Voice{};
                voice.data = command.data;
                voice.frames = command.frames;
                voice.active = true;
                voice.rate = command.rate;
                voice.left = command.left;
                voice.right = command.right;
                break;
            case Command::Kind::Run:
                voice.running = true;
                // Matches the game-side Run, which predicts completion when its position is at or
                // past Frames().
                if (voice.position >= static_cast<double>(voice.frames)) voice.completed = true;
                break;
            case Command::Kind::Pause:
                voice.running = false;
                break;
            case Command::Kind::Stop:
                voice.running = false;
                // The position is kept; Stop only halts the voice and clears completion, as
                // SdlMediaPlayer::Stop predicts.
                voice.completed = false;
                break;
            case Command::Kind::Seek:
                voice.position =
                    static_cast<double>(std::clamp<std::int64_t>(command.frames, 0, voice.frames));
                // A paused voice sought to its end is not complete until it runs, matching
                // SetPositionMs.
                voice.completed =
                    voice.running && voice.position >= static_cast<double>(voice.frames);
                break;
            case Command::Kind::Rate:
                voice.rate = command.rate;
                break;
            case Command::Kind::Gain:
                voice.left = command.left;
                voice.right = command.right;
                break;
            case Command::Kind::Release:
                // The slot becomes inactive so Fill skips it; its PCM may be freed once this
                // command's serial is applied.
                voice = Voice{};
                break;
        }
    }

    static void Mix(Voice& voice, float* out, int frames) {
        const double end = static_cast<double>(voice.frames);
        const std::int16_t* data = voice.data;
        // 16-bit samples to [-1, 1), folded into the voice's gains.
        const float left = voice.left * (1.0f / 32768.0f);
        const float right = voice.right * (1.0f / 32768.0f);
        for (int i = 0; i < frames; ++i) {
            if (voice.position >= end) {
                voice.completed = true;
                return;
            }
            const auto index = static_cast<std::int64_t>(voice.position);
            // Linear interpolation between neighbouring frames: at position 10.25 the output is
            // 0.75 of frame 10 plus 0.25 of frame 11. The last frame pairs with itself, so index +
            // 1 never reads past the end.
            const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
            const std::int64_t next = index + 1 < voice.frames ? index + 1 : index;
            const float l0 = data[index * 2];
            const float r0 = data[index * 2 + 1];
            const float l = l0 + (static_cast<float>(data[next * 2]) - l0) * fraction;
            const float r = r0 + (static_cast<float>(data[next * 2 + 1]) - r0) * fraction;
            out[i * 2] += l * left;
            out[i * 2 + 1] += r * right;
            // Rate 2 skips every other frame and 0.5 repeats each one through interpolation, so
            // speed and pitch change together.
            voice.position += voice.rate;
        }
        // A voice that reaches its end on the last frame of a buffer reports completion in this
        // callback rather than the next.
        if (voice.position >= end) voice.completed = true;
    }

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;

    std::mutex queueMutex_;
    std::vector<Command> pending_;  // guarded by queueMutex_

    // Audio thread only.
    std::vector<Command> processing_;
    std::vector<Voice> voices_;

    // Written by the audio thread and read by the game thread only through atomics; sized to
    // kMaxVoices, like voices_.
    std::unique_ptr<Published[]> published_;
    std::atomic<std::uint64_t> appliedAll_{0};

    // Game thread only.
    std::uint64_t nextSerial_ = 0;
    std::vector<int> freeSlots_;
    // Pairs of the serial that ends a voice's reads and the PCM kept alive until that serial is
    // applied.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const DecodedAudio>>> retired_;
};

namespace {

// One player on the mixer. Until the audio thread has caught up with this
// player's last command, reads answer from what that command will make true.
class SdlMediaPlayer : public MediaPlayer {
  public:
    SdlMediaPlayer(std::shared_ptr<SdlAudioMixer> mixer, int slot, FileSystem& files,
                   AudioCache& cache)
        : mixer_(std::move(mixer)), slot_(slot), files_(files), cache_(cache) {}

    ~SdlMediaPlayer() override {
        // The release serial is the one after which the audio thread no longer reads source_, so
        // it is the serial the PCM is retired against.
        const std::uint64_t released = mixer_->ReleaseSlot(slot_);
        mixer_->Retire(std::move(source_), released);
    }

    SdlMediaPlayer(const SdlMediaPlayer&) = delete;
    SdlMediaPlayer& operator=(const SdlMediaPlayer&) = delete;

    bool RenderFile(const std::string& path) override {
        // The old PCM is held until the Source command below is applied, since the voice may still
        // be reading it.
        std::shared_ptr<const DecodedAudio> previous = std::move(source_);
        error_.clear();
        // On a failed load source_ is null and error_ holds the reason; the Source command is
        // still sent and resets the voice.
        source_ = cache_.Load(files_.Resolve(path), error_);
        Command command = Make(Command::Kind::Source);
        command.data = source_ ? source_->samples.data() : nullptr;
        command.frames = source_ ? source_->Frames() : 0;
        // The new source carries the current rate and gains, so settings made before loading
        // survive it.
        command.rate = rate_;
        SetGain(command);
        Send(command);
        mixer_->Retire(std::move(previous), lastSerial_);
        mode_ = Mode::Stopped;
        position_ = 0;
        completed_ = false;
        return source_ != nullptr;
    }

    const std::string& LastError() const override { return error_; }

    void Run() override {
        // Predictions are taken before Send. Once the command is queued, lastSerial_ moves ahead
        // and reads fall back on position_ and completed_ until the audio thread applies it.
        position_ = Position();
        completed_ = Completed() || position_ >= Frames();
        mode_ = Mode::Running;
        Send(Make(Command::Kind::Run));
    }

    void Pause() override {
        position_ = Position();
        completed_ = Completed();
        mode_ = Mode::Paused;
        Send(Make(Command::Kind::Pause));
    }

    void Stop() override {
        position_ = Position();
        completed_ = false;
        mode_ = Mode::Stopped;
        Send(Make(Command::Kind::Stop));
    }

    void SetPositionMs(std::int64_t ms) override {
        // Milliseconds to frames: 1500 ms is 1500 × 48000 / 1000 = 72000 frames, then clamped to
        // [0, Frames()].
        position_ = std::clamp<std::int64_t>(ms * DecodedAudio::kRate / 1000, 0, Frames());
        completed_ = mode_ == Mode::Running && position_ >= Frames();
        Command command = Make(Command::Kind::Seek);
        command.frames = position_;
        Send(command);
    }

    // Truncates: 100 frames give 100000 / 48000, which is 2 ms.
    std::int64_t PositionMs() const override { return Position() * 1000 / DecodedAudio::kRate; }
    std::int64_t DurationMs() const override { return source_ ? source_->DurationMs() : 0; }

    void SetRate(double rate) override {
        // !(rate > 0) also rejects NaN. rate_ is kept so that the next RenderFile's Source uses
        // it.
        if (!(rate > 0)) return;
        rate_ = rate;
        Command command = Make(Command::Kind::Rate);
        command.rate = rate;
        Send(command);
    }

    void SetVolume(std::int32_t volume) override {
        volume_ = volume;
        SendGain();
    }

    void SetBalance(std::int32_t balance) override {
        balance_ = balance;
        SendGain();
    }

    // mode_ is only the game side's record; a Running voice that has reached its end reports not
    // playing through Completed().
    bool IsPlaying() const override { return mode_ == Mode::Running && !Completed(); }
    bool IsComplete() const override { return Completed(); }

  private:
    enum class Mode { Stopped, Paused, Running };

    std::int64_t Frames() const { return source_ ? source_->Frames() : 0; }

    // Serials are global, so comparing the slot's last applied serial with this player's last sent
    // one tells whether every command the player sent has been carried out.
    bool CaughtUp() const {
        return mixer_->Slot(slot_).applied.load(std::memory_order_acquire) >= lastSerial_;
    }
    std::int64_t Position() const {
        return CaughtUp() ? mixer_->Slot(slot_).position.load(std::memory_order_relaxed)
                          : position_;
    }
    bool Completed() const {
        return CaughtUp() ? mixer_->Slot(slot_).completed.load(std::memory_order_relaxed)
                          : completed_;
    }

    Command Make(Command::Kind kind) const {
        Command command;
        command.kind = kind;
        command.slot = slot_;
        return command;
    }
    void Send(const Command& command) { lastSerial_ = mixer_->Send(command); }

    void SetGain(Command& command) const {
        const float volume = GainOf(volume_);
        // Balance attenuates one side only: balance 600 leaves the right side at full volume and
        // scales the left by about 0.50; -600 does the reverse.
        command.left = volume * (balance_ > 0 ? GainOf(-balance_) : 1.0f);
        command.right = volume * (balance_ < 0 ? GainOf(balance_) : 1.0f);
    }
    void SendGain() {
        Command command = Make(Command::Kind::Gain);
        SetGain(command);
        Send(command);
    }

    std::shared_ptr<SdlAudioMixer> mixer_;
    int slot_;
    FileSystem& files_;
    AudioCache& cache_;
    std::shared_ptr<const DecodedAudio> source_;
    std::string error_;
    std::uint64_t lastSerial_ = 0;
    // What the last command makes true, for reads before the audio thread has it.
    Mode mode_ = Mode::Stopped;
    std::int64_t position_ = 0;
    bool completed_ = false;
    double rate_ = 1.0;
    // 0 hundredths of a decibel is full gain.
    std::int32_t volume_ = 0;
    std::int32_t balance_ = 0;
};

// A player heard through the mixer whose answers come from a silent player
// on the program clock: every command goes to both.
class ClockTimedPlayer : public MediaPlayer {
  public:
    ClockTimedPlayer(std::unique_ptr<MediaPlayer> heard, std::unique_ptr<MediaPlayer> timing)
        : heard_(std::move(heard)), timing_(std::move(timing)) {}

    bool RenderFile(const std::string& path) override {
        // Both players load the file. Success and LastError come from the heard player, while
        // duration, position and state come from the timing one.
        timing_->RenderFile(path);
        return heard_->RenderFile(path);
    }
    const std::string& LastError() const override { return heard_->LastError(); }
    void Run() override {
        heard_->Run();
        timing_->Run();
    }
    void Pause() override {
        heard_->Pause();
        timing_->Pause();
    }
    void Stop() override {
        heard_->Stop();
        timing_->Stop();
    }
    void SetPositionMs(std::int64_t ms) override {
        heard_->SetPositionMs(ms);
        timing_->SetPositionMs(ms);
    }
    // Answers come from the clock-driven player, so they do not depend on when the device pulls
    // audio.
    std::int64_t PositionMs() const override { return timing_->PositionMs(); }
    std::int64_t DurationMs() const override { return timing_->DurationMs(); }
    void SetRate(double rate) override {
        heard_->SetRate(rate);
        timing_->SetRate(rate);
    }
    void SetVolume(std::int32_t volume) override {
        heard_->SetVolume(volume);
        timing_->SetVolume(volume);
    }
    void SetBalance(std::int32_t balance) override {
        heard_->SetBalance(balance);
        timing_->SetBalance(balance);
    }
    bool IsPlaying() const override { return timing_->IsPlaying(); }
    bool IsComplete() const override { return timing_->IsComplete(); }

  private:
    std::unique_ptr<MediaPlayer> heard_;
    std::unique_ptr<MediaPlayer> timing_;
};

}  // namespace

SdlMediaPlayerFactory::SdlMediaPlayerFactory(FileSystem& files, const TimerService& clock,
                                             std::shared_ptr<AudioCache> cache, bool timedByClock)
    : files_(files), clock_(clock), cache_(std::move(cache)), timedByClock_(timedByClock) {
    // A mixer whose Open fails is dropped here and its destructor closes what it opened; mixer_
    // then stays null and every player is silent.
    auto mixer = std::make_shared<SdlAudioMixer>();
    if (mixer->Open()) mixer_ = std::move(mixer);
}

SdlMediaPlayerFactory::~SdlMediaPlayerFactory() = default;

bool SdlMediaPlayerFactory::HasDevice() const {
    return mixer_ != nullptr;
}

std::unique_ptr<MediaPlayer> SdlMediaPlayerFactory::CreatePlayer() {
    if (mixer_) {
        const int slot = mixer_->AcquireSlot();
        if (slot >= 0) {
            auto heard = std::make_unique<SdlMediaPlayer>(mixer_, slot, files_, *cache_);
            // Players keep only a reference to *cache_, without holding a share of it.
            if (!timedByClock_) return heard;
            return std::make_unique<ClockTimedPlayer>(
                std::move(heard), std::make_unique<NullMediaPlayer>(files_, clock_, *cache_));
        }
        // Reported once per process; any player created while every slot is taken gets a silent
        // clock-kept player instead.
        static std::once_flag said;
        std::call_once(said, [] {
            std::fprintf(stderr, "Pimbley: more than %d sounds at once; the rest stay silent\n",
                         kMaxVoices);
        });
    }
    // Silent, but keeping time, so states still end with their sounds.
    return std::make_unique<NullMediaPlayer>(files_, clock_, *cache_);
}

}  // namespace pimbley::platform
