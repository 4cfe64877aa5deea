#include "platform/audio/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/audio_decoder.h"
#include "platform/system/virtual_timer_service.h"
#include "program/program_state.h"
#include "support/process_support.h"
#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

const std::string kSounds = std::string(PIMBLEY_FIXTURES) + "/sounds/";

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
  public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        pimbley::testing::SetEnvironment(name, value.c_str());
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                pimbley::testing::SetEnvironment(it->first, it->second->c_str());
            } else {
                pimbley::testing::SetEnvironment(it->first, nullptr);
            }
        }
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The real device runs in real time; the test can only wait for it. The
// limit is generous so that a loaded machine only makes the test slower.
constexpr auto kPatience = std::chrono::seconds(30);

bool WaitFor(const MediaPlayer& player, bool (MediaPlayer::*query)() const, bool wanted) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while ((player.*query)() != wanted) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Waits until the device has played `ms` of the player's file.
bool WaitForPosition(const MediaPlayer& player, std::int64_t ms) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (player.PositionMs() < ms) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A stretch of output louder than silence, per channel, in 10 ms windows.
struct Segment {
    double startMs;
    double lengthMs;
    float leftRms;
    float rightRms;
    double frequency;  // left channel, from sign changes
};

std::vector<Segment> LoudSegments(const std::vector<float>& pcm) {
    constexpr int kWindow = SdlMediaPlayerFactory::kRate / 100;
    const std::size_t frames = pcm.size() / 2;
    std::vector<Segment> segments;
    std::size_t start = 0;
    bool inside = false;
    auto close = [&](std::size_t end) {
        double l = 0, r = 0;
        for (std::size_t i = start; i < end; ++i) {
            l += pcm[i * 2] * pcm[i * 2];
            r += pcm[i * 2 + 1] * pcm[i * 2 + 1];
        }
        // The pitch from the middle half, away from the ragged edges.
        const std::size_t from = start + (end - start) / 4;
        const std::size_t to = end - (end - start) / 4;
        int crossings = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            if ((pcm[i * 2] < 0) != (pcm[(i - 1) * 2] < 0)) ++crossings;
        }
        const double n = static_cast<double>(end - start);
        const double rate = SdlMediaPlayerFactory::kRate;
        segments.push_back({start * 1000.0 / rate, n * 1000.0 / rate,
                            static_cast<float>(std::sqrt(l / n)),
                            static_cast<float>(std::sqrt(r / n)),
                            crossings / 2.0 / (static_cast<double>(to - from) / rate)});
    };
    for (std::size_t w = 0; w + kWindow <= frames; w += kWindow) {
        float peak = 0;
        for (std::size_t i = w * 2; i < (w + kWindow) * 2; ++i)
            peak = std::max(peak, std::abs(pcm[i]));
        const bool loud = peak > 0.005f;
        if (loud && !inside) start = w;
        if (!loud && inside) close(w);
        inside = loud;
    }
    if (inside) close(frames / kWindow * kWindow);
    return segments;
}

// The whole real path: decode, mix on SDL's audio thread, write through SDL's
// disk driver into a file that the test reads back.
TEST(SdlAudioTest, MixesSoundsIntoTheDeviceOutput) {
    testing::TempFolder folder;
    const auto output = folder.path() / "out.raw";
    ScopedEnvironment environment;
    environment.Set("SDL_AUDIODRIVER", "disk");
    environment.Set("SDL_DISKAUDIOFILE", output.string());
    ScopedProgramState program;
    std::string error;
    const auto tone = (*Program().services.decodeCache).Load(kSounds + "tone_500ms.wma", error);
    ASSERT_TRUE(tone) << error;
    const double toneMs = tone->DurationSeconds() * 1000;
    {
        SdlMediaPlayerFactory factory(*Program().services.files, *Program().services.timers,
                                      Program().services.decodeCache);
        ASSERT_TRUE(factory.HasDevice());
        auto player = factory.CreatePlayer();
        ASSERT_TRUE(player->RenderFile(kSounds + "tone_500ms.wma")) << player->LastError();
        EXPECT_EQ(player->DurationMs(), tone->DurationMs());

        Pause(100);
        // 1: full volume, centre.
        player->Run();
        EXPECT_TRUE(player->IsPlaying());  // true at once, before the audio thread runs
        ASSERT_TRUE(WaitFor(*player, &MediaPlayer::IsComplete, true));
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(player->PositionMs(), tone->Frames() * 1000 / DecodedAudio::kRate);
        Pause(150);
        // 2: silent at -10000.
        player->SetVolume(-10000);
        player->SetPositionMs(0);
        EXPECT_FALSE(player->IsComplete());
        ASSERT_TRUE(WaitFor(*player, &MediaPlayer::IsComplete, true));
        Pause(150);
        // 3: full left (the right channel is cut), -20 dB.
        player->SetVolume(-2000);
        player->SetBalance(-10000);
        player->Stop();
        player->SetPositionMs(0);
        player->Run();
        ASSERT_TRUE(WaitFor(*player, &MediaPlayer::IsComplete, true));
        Pause(150);
        // 4: double speed, centre, full volume; paused half-way for a while.
        player->SetVolume(0);
        player->SetBalance(0);
        player->SetRate(2.0);
        player->SetPositionMs(0);
        ASSERT_TRUE(WaitForPosition(*player, 200));  // 100 ms at double speed
        player->Pause();
        const std::int64_t pausedAt = player->PositionMs();
        EXPECT_GT(pausedAt, 0);
        Pause(150);
        EXPECT_EQ(player->PositionMs(), pausedAt);
        EXPECT_FALSE(player->IsComplete());
        player->Run();
        ASSERT_TRUE(WaitFor(*player, &MediaPlayer::IsComplete, true));
        Pause(200);
    }  // closing the device flushes the file

    std::ifstream in(output, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> pcm(bytes.size() / sizeof(float));
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(float));
    const auto segments = LoudSegments(pcm);
    ASSERT_EQ(segments.size(), 4u);  // phase 2 is silent; the pause splits phase 4

    const Segment& full = segments[0];
    EXPECT_NEAR(full.lengthMs, toneMs, 25);
    EXPECT_GT(full.leftRms, 0.03f);
    EXPECT_NEAR(full.rightRms, full.leftRms, full.leftRms * 0.05f);
    EXPECT_NEAR(full.frequency, 440, 440 * 0.02);

    const Segment& left = segments[1];
    EXPECT_NEAR(left.lengthMs, toneMs, 25);
    EXPECT_NEAR(left.leftRms, full.leftRms * 0.1f, full.leftRms * 0.01f);
    EXPECT_EQ(left.rightRms, 0.0f);

    // Twice as fast: half as long in total, an octave up.
    EXPECT_NEAR(segments[2].lengthMs + segments[3].lengthMs, toneMs / 2, 25);
    EXPECT_NEAR(segments[2].frequency, 880, 880 * 0.02);

    // Silent after the last sound: the file goes on past it.
    const double endMs = pcm.size() / 2 * 1000.0 / SdlMediaPlayerFactory::kRate;
    EXPECT_GT(endMs - (segments[3].startMs + segments[3].lengthMs), 100);
}

TEST(SdlAudioTest, PlayersComeAndGoWhilePlaying) {
    ScopedEnvironment environment;
    environment.Set("SDL_AUDIODRIVER", "dummy");
    ScopedProgramState program;
    SdlMediaPlayerFactory factory(*Program().services.files, *Program().services.timers,
                                  Program().services.decodeCache);
    ASSERT_TRUE(factory.HasDevice());
    std::vector<std::unique_ptr<MediaPlayer>> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(factory.CreatePlayer());
        ASSERT_TRUE(
            players.back()->RenderFile(kSounds + (i % 2 ? "tone_2s.wma" : "tone_500ms.wma")));
        players.back()->Run();
    }
    // The audio thread may still be reading what these players held; the cache
    // letting go as well must not free it under the thread (AddressSanitizer
    // watches).
    (*Program().services.decodeCache).Clear();
    Pause(50);
    players.erase(players.begin(), players.begin() + 4);
    ASSERT_TRUE(players[0]->RenderFile(kSounds + "silence_1s.wma"));
    players[0]->Run();
    Pause(50);
    // An undecodable file is an empty sound: complete as soon as it runs.
    EXPECT_FALSE(players[1]->RenderFile(kSounds + "missing.wma"));
    players[1]->Run();
    EXPECT_TRUE(players[1]->IsComplete());
    EXPECT_TRUE(WaitFor(*players[1], &MediaPlayer::IsComplete, true));
    EXPECT_FALSE(players[1]->IsPlaying());
    EXPECT_TRUE(players[2]->IsPlaying());
    players.clear();
    Pause(30);
}

TEST(SdlAudioTest, WithoutADeviceTheGameKeepsTimeSilently) {
    ScopedEnvironment environment;
    environment.Set("SDL_AUDIODRIVER", "no_such_driver");
    ScopedProgramState program;
    SdlMediaPlayerFactory factory(*Program().services.files, *Program().services.timers,
                                  Program().services.decodeCache);
    EXPECT_FALSE(factory.HasDevice());
    auto player = factory.CreatePlayer();
    ASSERT_TRUE(player->RenderFile(kSounds + "tone_500ms.wma"));
    player->Run();
    auto& clock = static_cast<VirtualTimerService&>(*Program().services.timers);
    clock.Advance(player->DurationMs() - 1);
    EXPECT_TRUE(player->IsPlaying());
    clock.Advance(1);
    EXPECT_TRUE(player->IsComplete());
}

}  // namespace
}  // namespace pimbley::platform
