/*
 * Runs NullMediaPlayer against a virtual clock that the tests advance by hand. RenderFile loads a
 * file through the decode cache, which the players of one program state share. Run, Pause, Stop,
 * SetPositionMs and SetRate change how clock milliseconds turn into file position. The decoded
 * length, rounded up to whole milliseconds, decides when IsComplete turns true. The tests also
 * check when the cache decodes a file and what it keeps afterwards.
 */
#include "platform/audio/null_media_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/audio/audio_decoder.h"
#include "platform/system/virtual_timer_service.h"
#include "program/program_state.h"
#include "support/temp_folder_support.h"

namespace pimbley::platform {
namespace {

const std::string kSounds = std::string(PIMBLEY_FIXTURES) + "/sounds/";

class NullMediaPlayerTest : public ::testing::Test {
  protected:
    void Advance(std::int64_t ms) {
        // The program state's timer service is taken to be the virtual one; the tests move time
        // only through it.
        static_cast<VirtualTimerService&>(*Program().services.timers).Advance(ms);
    }
    // The decoded length in exact milliseconds.
    static double ExactMs(const std::string& file) {
        std::string error;
        auto audio = (*Program().services.decodeCache).Load(kSounds + file, error);
        // -1 marks a file that did not decode.
        return audio ? audio->DurationSeconds() * 1000 : -1;
    }

    static NullMediaPlayer MakePlayer() {
        return NullMediaPlayer(*Program().services.files, *Program().services.timers,
                               *Program().services.decodeCache);
    }

    // Declared before player so that the program state exists when MakePlayer reads its services.
    ScopedProgramState program;
    NullMediaPlayer player = MakePlayer();
};

TEST_F(NullMediaPlayerTest, PlaysOutAtTheDecodedLength) {
    ASSERT_TRUE(player.RenderFile(kSounds + "tone_2s.wma")) << player.LastError();
    const std::int64_t duration = player.DurationMs();
    // Rounded up: an exact length of 1999.4 ms would give 2000.
    EXPECT_EQ(duration, static_cast<std::int64_t>(std::ceil(ExactMs("tone_2s.wma"))));
    EXPECT_LT(duration, 2010);  // the container's 2042 ms is not what plays
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsComplete());

    Advance(1000);  // time before Run does not count
    player.Run();
    // One millisecond short of the length the player still plays; the last millisecond completes
    // it.
    Advance(duration - 1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FALSE(player.IsComplete());
    EXPECT_EQ(player.PositionMs(), duration - 1);
    Advance(1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsComplete());
    Advance(5000);
    // Time past the end does not move the position beyond the length.
    EXPECT_LE(player.PositionMs(), duration);
    EXPECT_TRUE(player.IsComplete());

    // Rewinding clears completion; running again plays the whole length again.
    player.SetPositionMs(0);
    EXPECT_FALSE(player.IsComplete());
    EXPECT_TRUE(player.IsPlaying());
    Advance(duration);
    EXPECT_TRUE(player.IsComplete());
}

TEST_F(NullMediaPlayerTest, PauseAndStopFreezeThePosition) {
    ASSERT_TRUE(player.RenderFile(kSounds + "tone_500ms.wma"));
    player.Run();
    Advance(200);
    player.Pause();
    Advance(1000);
    EXPECT_EQ(player.PositionMs(), 200);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsComplete());
    player.Run();
    Advance(100);
    EXPECT_EQ(player.PositionMs(), 300);
    player.Stop();
    Advance(1000);
    EXPECT_EQ(player.PositionMs(), 300);
    EXPECT_FALSE(player.IsComplete());
    player.Run();
    // Run resumes from 300 ms, so only the rest of the length is left.
    Advance(player.DurationMs() - 300);
    EXPECT_TRUE(player.IsComplete());
    // A pause after the end keeps the completion; a stop clears it.
    player.Pause();
    EXPECT_TRUE(player.IsComplete());
    player.Stop();
    EXPECT_FALSE(player.IsComplete());
}

TEST_F(NullMediaPlayerTest, RateScalesTheClock) {
    struct Case {
        double rate;
        double changedAt;  // ms into the run, or -1 for a rate set before Run
    };
    const Case cases[] = {{2.0, -1}, {0.5, -1}, {0.1, -1}, {2.0, 100}, {0.25, 300}};
    const double exact = ExactMs("tone_500ms.wma");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << " from " << c.changedAt);
        // A fresh player per case; the fixture's player stays at rate 1 for the check at the end.
        NullMediaPlayer p = MakePlayer();
        ASSERT_TRUE(p.RenderFile(kSounds + "tone_500ms.wma"));
        // File milliseconds played at rate 1 before the change; until then, clock time and file
        // time match.
        const double before = c.changedAt < 0 ? 0 : c.changedAt;
        if (c.changedAt < 0) p.SetRate(c.rate);
        p.Run();
        if (c.changedAt >= 0) {
            Advance(static_cast<std::int64_t>(c.changedAt));
            p.SetRate(c.rate);
        }
        // The rest of the file at the new rate, in whole clock milliseconds.
        const auto rest = static_cast<std::int64_t>(std::ceil((exact - before) / c.rate));
        // If the file were exactly 500 ms, then at 0.25 from 300 this gives (500 - 300) / 0.25 =
        // 800 clock ms, and at 2.0 from 100 it gives (500 - 100) / 2 = 200.
        Advance(rest - 1);
        EXPECT_TRUE(p.IsPlaying());
        Advance(1);
        EXPECT_FALSE(p.IsPlaying());
        EXPECT_TRUE(p.IsComplete());
    }
    // Rates of 0 or less are ignored.
    player.SetRate(0);
    player.SetRate(-1);
    EXPECT_EQ(player.Rate(), 1.0);
}

TEST_F(NullMediaPlayerTest, AFileThatCannotPlayIsAnEmptySound) {
    EXPECT_FALSE(player.RenderFile(kSounds + "no_such_sound.wma"));
    EXPECT_FALSE(player.LastError().empty());
    EXPECT_EQ(player.DurationMs(), 0);
    EXPECT_FALSE(player.IsComplete());
    // No Advance is needed: a file that failed to load has zero length, so Run completes it at
    // once.
    player.Run();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsComplete());

    // The same player takes a good file afterwards.
    ASSERT_TRUE(player.RenderFile(kSounds + "tone_500ms.wma"));
    // A successful load clears the error left by the failed one.
    EXPECT_TRUE(player.LastError().empty());
    EXPECT_FALSE(player.IsComplete());
    player.Run();
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(NullMediaPlayerTest, DecodesOnlyWhenTheLengthMattersAndKeepsNoSamples) {
    (*Program().services.decodeCache).Clear();
    // Loaded, started, re-rated and stopped in one instant: no length needed.
    ASSERT_TRUE(player.RenderFile(kSounds + "tone_2s.wma")) << player.LastError();
    player.SetPositionMs(0);
    player.Run();
    player.SetRate(1.0);
    player.Stop();
    // Size 0 after the Clear above: none of these calls decoded anything.
    EXPECT_EQ((*Program().services.decodeCache).Size(), 0u);
    EXPECT_EQ((*Program().services.decodeCache).KnownFrames(kSounds + "tone_2s.wma"), std::nullopt);

    // Once time passes while it runs, the length is learnt, exactly.
    player.SetPositionMs(0);
    player.Run();
    Advance(1000);
    EXPECT_TRUE(player.IsPlaying());
    const std::optional<std::int64_t> frames =
        (*Program().services.decodeCache).KnownFrames(kSounds + "tone_2s.wma");
    ASSERT_TRUE(frames.has_value());
    // The length reported now comes from the frame count that the cache learnt.
    EXPECT_EQ(player.DurationMs(), FramesToMs(*frames));
    Advance(player.DurationMs());
    EXPECT_TRUE(player.IsComplete());

    // Only the length was kept: asking for the samples decodes them now.
    std::string error;
    auto audio = (*Program().services.decodeCache).Load(kSounds + "tone_2s.wma", error);
    ASSERT_TRUE(audio) << error;
    // Decoding now gives the same frame count that was learnt during play.
    EXPECT_EQ(audio->Frames(), *frames);
}

TEST_F(NullMediaPlayerTest, AFileThatIsNoSoundIsRefusedAtLoading) {
    testing::TempFolder folder;
    // A .wma name over text content, so only the contents show that it is no sound.
    const std::string text = folder.Write("notes.wma", "not a sound at all").string();
    EXPECT_FALSE(player.RenderFile(text));
    EXPECT_FALSE(player.LastError().empty());
    EXPECT_EQ(player.DurationMs(), 0);
}

TEST_F(NullMediaPlayerTest, EachFileIsDecodedOnce) {
    ASSERT_TRUE(player.RenderFile(kSounds + "silence_1s.wma"));
    // Cache size after the first load; another player and a second load of the same file must not
    // add to it.
    const std::size_t cached = (*Program().services.decodeCache).Size();
    NullMediaPlayer other = MakePlayer();
    ASSERT_TRUE(other.RenderFile(kSounds + "silence_1s.wma"));
    ASSERT_TRUE(player.RenderFile(kSounds + "silence_1s.wma"));
    EXPECT_EQ((*Program().services.decodeCache).Size(), cached);
    EXPECT_EQ(other.DurationMs(), player.DurationMs());
}

}  // namespace
}  // namespace pimbley::platform
