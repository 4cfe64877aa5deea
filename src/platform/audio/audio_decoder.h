#pragma once
// Whole-file audio decoding with FFmpeg into the one PCM format the players
// use (48 kHz, interleaved stereo, 16-bit), and the per-process cache that
// makes every file decode only once. Sixteen bits are more than the content's
// sounds carry and half the memory of float; the mixer works in float.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pimbley::platform {

struct DecodedAudio {
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    std::vector<std::int16_t> samples;  // interleaved, kChannels per frame

    // Sample `i` as a float in [-1, 1).
    float At(std::size_t i) const { return static_cast<float>(samples[i]) * (1.0f / 32768.0f); }

    std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size()) / kChannels; }
    // The exact length of what was decoded (a container's own figure can be off).
    double DurationSeconds() const { return static_cast<double>(Frames()) / kRate; }
    // Rounded up, so a clock at this many milliseconds has reached the end.
    std::int64_t DurationMs() const { return (Frames() * 1000 + kRate - 1) / kRate; }
};

// Decodes a native file completely. Null with `error` set (FFmpeg's own
// description) when the file is missing, has no audio or cannot be decoded.
std::shared_ptr<const DecodedAudio> DecodeAudioFile(const std::filesystem::path& file,
                                                    std::string& error);

// Decodes a native file completely only to count its frames (of the PCM
// DecodeAudioFile would make), keeping no samples. None with `error` set as
// DecodeAudioFile would.
std::optional<std::int64_t> DecodeAudioFrames(const std::filesystem::path& file,
                                              std::string& error);

// Opens a file and its audio decoder without decoding anything: false with
// `error` set when it is missing, holds no audio or has no decoder.
bool ProbeAudioFile(const std::filesystem::path& file, std::string& error);

// The length of decoded audio in milliseconds, rounded up, so a clock at this
// many milliseconds has reached the end.
inline std::int64_t FramesToMs(std::int64_t frames) {
    return (frames * 1000 + DecodedAudio::kRate - 1) / DecodedAudio::kRate;
}

// The duration the container claims, in seconds; negative when unknown.
double ContainerDurationSeconds(const std::filesystem::path& file);

// Decodes a file the first time it is asked for and hands out the same PCM
// afterwards. Keyed by native path; a file that changed on disk (size or time)
// is decoded again. Failures are not cached, so a file that appears later plays.
class AudioCache {
  public:
    std::shared_ptr<const DecodedAudio> Load(const std::filesystem::path& file, std::string& error);
    // The exact length in frames of the file's PCM. Only the number is kept,
    // so players that need no samples (the null player) hold no audio memory.
    std::optional<std::int64_t> Frames(const std::filesystem::path& file, std::string& error);
    // The length in frames when the file is cached as it is on disk; none
    // otherwise. Never decodes.
    std::optional<std::int64_t> KnownFrames(const std::filesystem::path& file) const;
    // Forgets everything (tests and benchmarks measure a cold decode).
    void Clear();
    std::size_t Size() const;

    AudioCache();
    ~AudioCache();
    AudioCache(const AudioCache&) = delete;
    AudioCache& operator=(const AudioCache&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pimbley::platform
