/*
 * Checks the beep two ways: the sample buffer BeepTone::Samples builds for several rates, and what
 * BeepTone::Play sends through SDL when the disk driver captures the output in a file.
 */
#include "platform/audio/beep_tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/process_support.h"
#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

TEST(BeepToneSamples, AreAShortToneThatStartsAndEndsSilent) {
    for (const int rate : {44100, 48000, 22050}) {
        SCOPED_TRACE(rate);
        const std::vector<std::int16_t> samples = BeepTone::Samples(rate);
        // 150 ms of sound: at 44100 Hz that is 44100 * 15 / 100 = 6615 samples.
        EXPECT_EQ(static_cast<int>(samples.size()), rate * 15 / 100);
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_GT(*high, 10000);
        EXPECT_LT(*low, -10000);
        EXPECT_EQ(samples.front(), 0);
        EXPECT_LT(std::abs(samples.back()), 200) << "faded out: no click";
        // 880 Hz: as many rising zero crossings as periods.
        int crossings = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
        }
        // 880 periods a second over 0.15 s gives 132.
        EXPECT_NEAR(crossings, 132, 2);
    }
}

// Through the sound device: SDL's disk driver writes what it plays to a file.
TEST(SdlBeepToneTest, IsPlayedOnTheSoundDevice) {
    testing::TempFolder folder;
    const auto output = folder.path() / "beep.raw";
    std::optional<std::string> oldDriver;
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) oldDriver = old;
    testing::SetEnvironment("SDL_AUDIODRIVER", "disk");
    testing::SetEnvironment("SDL_DISKAUDIOFILE", output.string().c_str());
    {
        BeepTone tone;
        ASSERT_TRUE(tone.Play());
        // The 150 ms tone has time to play out before the block ends and the BeepTone is
        // destroyed.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    // Puts back the old driver, or unsets it if none was set before.
    testing::SetEnvironment("SDL_AUDIODRIVER", oldDriver ? oldDriver->c_str() : nullptr);
    testing::SetEnvironment("SDL_DISKAUDIOFILE", nullptr);
    std::ifstream in(output, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> played(bytes.size() / 2);
    std::memcpy(played.data(), bytes.data(), played.size() * 2);
    // The file is read as 16-bit samples; at 44100 Hz, 6615 samples with half of them loud would
    // give about 3300, and the bound of 6615 / 4 = 1653 asks for only a quarter.
    const int loud = static_cast<int>(std::count_if(
        played.begin(), played.end(), [](std::int16_t s) { return std::abs(s) > 8000; }));
    // About half of a sine's samples lie above 60 % of its peak.
    EXPECT_GT(loud, 44100 * 15 / 100 / 4) << bytes.size() << " bytes played";
}

}  // namespace
}  // namespace pimbley::platform
