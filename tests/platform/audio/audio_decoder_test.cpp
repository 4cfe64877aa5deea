#include "platform/audio/audio_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(PIMBLEY_FIXTURES) / "sounds";

// Sign changes of one channel over the middle of the sound, as a frequency.
double MeasuredFrequency(const DecodedAudio& audio, int channel) {
    const std::int64_t from = audio.Frames() / 4;
    const std::int64_t to = audio.Frames() * 3 / 4;
    int crossings = 0;
    for (std::int64_t i = from + 1; i < to; ++i) {
        const float a = audio.At(static_cast<std::size_t>((i - 1) * 2 + channel));
        const float b = audio.At(static_cast<std::size_t>(i * 2 + channel));
        if ((a < 0) != (b < 0)) ++crossings;
    }
    return crossings / 2.0 / (static_cast<double>(to - from) / DecodedAudio::kRate);
}

float Peak(const DecodedAudio& audio) {
    float peak = 0;
    for (std::size_t i = 0; i < audio.samples.size(); ++i)
        peak = std::max(peak, std::abs(audio.At(i)));
    return peak;
}

struct Tone {
    const char* file;
    double seconds;    // decoded length, as the ffmpeg program decodes it (fixture README)
    double frequency;  // 0: silence
};

// The fixtures are planar float WMA at 44.1 kHz mono and 22.05 kHz stereo; all
// must come out as 48 kHz interleaved stereo of the right length and pitch.
TEST(AudioDecoderTest, DecodesWmaToExactLengthAndPitch) {
    const Tone tones[] = {
        {"tone_500ms.wma", 20480 / 44100.0, 440},
        {"tone_2s.wma", 44032 / 22050.0, 660},
        {"silence_1s.wma", 43008 / 44100.0, 0},
    };
    for (const Tone& tone : tones) {
        SCOPED_TRACE(tone.file);
        std::string error;
        auto audio = DecodeAudioFile(kSounds / tone.file, error);
        ASSERT_TRUE(audio) << error;
        EXPECT_TRUE(error.empty());
        ASSERT_EQ(audio->samples.size() % 2, 0u);
        // Exact to the output sample, while the container claims at least 10 ms
        // more: the decoded figure is the one to trust.
        EXPECT_NEAR(audio->DurationSeconds(), tone.seconds, 1.0 / DecodedAudio::kRate);
        EXPECT_GT(ContainerDurationSeconds(kSounds / tone.file), audio->DurationSeconds() + 0.01);
        EXPECT_EQ(audio->DurationMs(),
                  (audio->Frames() * 1000 + DecodedAudio::kRate - 1) / DecodedAudio::kRate);
        if (tone.frequency == 0) {
            EXPECT_LT(Peak(*audio), 1e-3f);
            continue;
        }
        EXPECT_GT(Peak(*audio), 0.05f);
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_NEAR(MeasuredFrequency(*audio, channel), tone.frequency, tone.frequency * 0.02);
        }
        // Both output channels carry the tone in step (mono spread, stereo kept apart).
        const std::int64_t mid = audio->Frames() / 2;
        for (std::int64_t i = mid; i < mid + 100; ++i) {
            EXPECT_NEAR(audio->At(static_cast<std::size_t>(i * 2)),
                        audio->At(static_cast<std::size_t>(i * 2 + 1)), 0.05f);
        }
    }
}

TEST(AudioDecoderTest, FilesThatCannotBeDecodedGiveAnError) {
    testing::TempFolder folder;
    folder.Write("garbage.wma", std::string(4000, 'x'));
    folder.Write("empty.wma", "");
    // A real file cut off inside its header.
    std::ifstream in(kSounds / "tone_2s.wma", std::ios::binary);
    std::string head(300, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    folder.Write("cut.wma", head);

    for (const char* name : {"missing.wma", "garbage.wma", "empty.wma", "cut.wma"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto audio = DecodeAudioFile(folder.path() / name, error);
        EXPECT_FALSE(audio);
        EXPECT_FALSE(error.empty());
    }
}

// A player plays the part of a damaged file that is there.
TEST(AudioDecoderTest, AFileCutShortDecodesWhatIsThere) {
    testing::TempFolder folder;
    std::ifstream in(kSounds / "tone_2s.wma", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    folder.Write("half.wma", bytes.substr(0, bytes.size() / 2));
    std::string error;
    auto audio = DecodeAudioFile(folder.path() / "half.wma", error);
    ASSERT_TRUE(audio) << error;
    EXPECT_GT(audio->DurationSeconds(), 0.7);
    EXPECT_LT(audio->DurationSeconds(), 1.3);
}

TEST(AudioDecoderTest, CacheDecodesOnceAndNoticesAChangedFile) {
    testing::TempFolder folder;
    const auto copy = folder.path() / "sound.wma";
    std::filesystem::copy_file(kSounds / "tone_500ms.wma", copy);
    AudioCache cache;
    std::string error;
    auto first = cache.Load(copy, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(cache.Load(copy, error), first);
    EXPECT_EQ(cache.Size(), 1u);

    std::filesystem::copy_file(kSounds / "tone_2s.wma", copy,
                               std::filesystem::copy_options::overwrite_existing);
    auto changed = cache.Load(copy, error);
    ASSERT_TRUE(changed) << error;
    EXPECT_NE(changed, first);
    EXPECT_NEAR(changed->DurationSeconds(), 44032 / 22050.0, 0.001);

    // Failures are not remembered: a file that turns up later plays.
    const auto late = folder.path() / "late.wma";
    EXPECT_FALSE(cache.Load(late, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::copy_file(kSounds / "tone_500ms.wma", late);
    EXPECT_TRUE(cache.Load(late, error));

    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_NE(cache.Load(copy, error), changed);
}

}  // namespace
}  // namespace pimbley::platform
