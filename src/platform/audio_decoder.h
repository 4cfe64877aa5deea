#pragma once
// Whole-file audio decoding with FFmpeg into the one PCM format the players
// use (48 kHz, interleaved stereo float), and the per-process cache that makes
// every file decode only once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pimbley::platform {

struct DecodedAudio {
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    std::vector<float> samples;  // interleaved, kChannels per frame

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

// The duration the container claims, in seconds; negative when unknown.
double ContainerDurationSeconds(const std::filesystem::path& file);

// Decodes a file the first time it is asked for and hands out the same PCM
// afterwards. Keyed by native path; a file that changed on disk (size or time)
// is decoded again. Failures are not cached, so a file that appears later plays.
class AudioCache {
  public:
    std::shared_ptr<const DecodedAudio> Load(const std::filesystem::path& file, std::string& error);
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
