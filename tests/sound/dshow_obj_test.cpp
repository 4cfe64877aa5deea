/*
 * Tests DShowObj, which holds one media player at a time for one sound file, against headless
 * services: null players whose positions follow a virtual clock and a message-box service that
 * records what it shows. The fixture installs a media factory that counts the players it makes,
 * points AppPath at the test fixtures and captures every logged line. The cases cover reuse of the
 * player for the same file and replacement for another, play, pause and stop timing, clamping of
 * rate and volume, calls with no player, and reporting an undecodable file once per program state.
 */
#include "sound/dshow_obj.h"

#include <gtest/gtest.h>

#include "platform/audio/null_media_player.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

using platform::NullMediaPlayer;

// The headless services with a media factory that counts the players it makes.
class CountingFactory : public platform::NullMediaPlayerFactory {
  public:
    using NullMediaPlayerFactory::NullMediaPlayerFactory;
    // Counts before delegating, so each reuse or replacement by Initialize shows in the count.
    std::unique_ptr<platform::MediaPlayer> CreatePlayer() override {
        ++created;
        return NullMediaPlayerFactory::CreatePlayer();
    }
    int created = 0;
};

platform::Services CountingServices() {
    platform::Services services = platform::Services::Headless();
    // The counting factory gets the same file and timer services and decode cache as the headless
    // factory it replaces.
    services.media =
        std::make_unique<CountingFactory>(*services.files, *services.timers, services.decodeCache);
    return services;
}

class DShowObjTest : public ::testing::Test {
  protected:
    DShowObjTest() : program(CountingServices()) {
        program->settings.AppPath = PIMBLEY_FIXTURES;
        program->diagnostics.logEvent = [this](const std::string& line) { logged.push_back(line); };
    }
    void Advance(std::int64_t ms) {
        // Moves the virtual clock the null players' positions follow; the cast holds only while
        // the headless timer service is a VirtualTimerService.
        static_cast<platform::VirtualTimerService&>(*Program().services.timers).Advance(ms);
    }
    int Created() { return static_cast<CountingFactory&>(*Program().services.media).created; }
    NullMediaPlayer& PlayerOf(DShowObj& obj) {
        // dynamic_cast to a reference throws std::bad_cast if the player is of another type.
        return dynamic_cast<NullMediaPlayer&>(*obj.Player());
    }
    std::string Path(const std::string& name) {
        return program->settings.AppPath + "\\sounds\\" + name;
    }
    const std::vector<platform::RecordedMessageBox>& Boxes() {
        return static_cast<platform::RecordingMessageBoxService&>(*Program().services.messageBoxes)
            .Shown();
    }

    // Declared before obj, so the program state is built first and destroyed after obj.
    ScopedProgramState program;
    std::vector<std::string> logged;
    DShowObj obj;
};

TEST_F(DShowObjTest, KeepsThePlayerForTheSameFileAndReplacesItForAnother) {
    obj.Initialize(Path("tone_500ms.wma"));
    EXPECT_EQ(Created(), 1);
    obj.SetVolume(-3000);
    // The file name is compared without case, so the player and its volume of -3000 are kept.
    obj.Initialize(Path("TONE_500MS.WMA"));  // the same file, other case: nothing happens
    EXPECT_EQ(Created(), 1);
    EXPECT_EQ(PlayerOf(obj).Volume(), -3000);
    obj.Initialize(Path("tone_2s.wma"));
    EXPECT_EQ(Created(), 2);
    EXPECT_EQ(obj.FileName(), Path("tone_2s.wma"));
    EXPECT_EQ(PlayerOf(obj).Volume(), 0);  // a new player starts at full volume and rate 1
    EXPECT_EQ(PlayerOf(obj).Rate(), 1.0);
    obj.Remove();
    EXPECT_EQ(obj.Player(), nullptr);
    EXPECT_FALSE(obj.StillPlaying(0));
    // After Remove the same file can be handed to it again.
    obj.Initialize(Path("tone_2s.wma"));
    EXPECT_EQ(Created(), 3);
}

TEST_F(DShowObjTest, PlayRestartsAndStillPlayingLastsUntilTheEnd) {
    obj.Initialize(Path("tone_500ms.wma"));
    const std::int64_t duration = PlayerOf(obj).DurationMs();
    obj.Play();
    Advance(300);
    EXPECT_TRUE(obj.StillPlaying(0));
    obj.Play();  // from the beginning again
    EXPECT_EQ(PlayerOf(obj).PositionMs(), 0);
    // StillPlaying stays true until the position reaches the full duration and turns false at
    // exactly that point.
    Advance(duration - 1);
    EXPECT_TRUE(obj.StillPlaying(0));
    Advance(1);
    EXPECT_FALSE(obj.StillPlaying(0));
    // Played out, then stopped: rewound, and no longer counted as finished.
    obj.StopSound();
    EXPECT_EQ(PlayerOf(obj).PositionMs(), 0);
    EXPECT_TRUE(obj.StillPlaying(0));
    Advance(2000);
    EXPECT_EQ(PlayerOf(obj).PositionMs(), 0);
    // Paused half-way: still playing, frozen.
    obj.Play();
    Advance(100);
    obj.Pause();
    Advance(2000);
    EXPECT_TRUE(obj.StillPlaying(0));
    EXPECT_EQ(PlayerOf(obj).PositionMs(), 100);
}

TEST_F(DShowObjTest, RateAndVolumeAreKeptInRange) {
    obj.Initialize(Path("tone_500ms.wma"));
    const struct {
        double rate;
        double expected;
    } rates[] = {{0, 0.1}, {-3, 0.1}, {0.5, 0.5}, {2, 2}};
    for (const auto& c : rates) {
        obj.SetRate(c.rate);
        EXPECT_EQ(PlayerOf(obj).Rate(), c.expected) << c.rate;
    }
    const struct {
        std::int32_t volume;
        std::int32_t expected;
    } volumes[] = {{200, 0}, {0, 0}, {-500, -500}, {-10000, -10000}, {-20000, -10000}};
    for (const auto& c : volumes) {
        obj.SetVolume(c.volume);
        EXPECT_EQ(PlayerOf(obj).Volume(), c.expected) << c.volume;
    }
    // Rate 0 plays at a tenth of the speed.
    obj.SetRate(0);
    obj.Play();
    const auto duration = PlayerOf(obj).DurationMs();
    // At rate 0.1 a sound of duration d ends after 10 times d of clock time; 10 ms short of that
    // it is still playing.
    Advance(duration * 10 - 10);
    EXPECT_TRUE(obj.StillPlaying(0));
    Advance(10);
    EXPECT_FALSE(obj.StillPlaying(0));
}

TEST_F(DShowObjTest, WithoutAPlayerEverythingIsANoOp) {
    obj.Play();
    obj.Pause();
    obj.StopSound();
    obj.SetRate(2);
    obj.SetVolume(-100);
    EXPECT_FALSE(obj.StillPlaying(0));
    EXPECT_EQ(obj.Player(), nullptr);
    EXPECT_EQ(Created(), 0);
}

TEST_F(DShowObjTest, AnUndecodableFileIsReportedOnceAndPlaysAsNothing) {
    testing::TempFolder folder;
    // 3000 bytes of 'x', which Initialize reports as a file it cannot use.
    folder.Write("broken.wma", std::string(3000, 'x'));
    const std::string broken = folder.str() + "/broken.wma";
    obj.Initialize(broken);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Pimbley");
    // The box names the file, and the logged line carries exactly the box's text.
    EXPECT_NE(Boxes()[0].text.find(broken), std::string::npos);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], Boxes()[0].text);

    obj.Play();
    EXPECT_FALSE(obj.StillPlaying(0));

    // The same file again, on this player and on another: no second report.
    obj.Initialize(Path("tone_500ms.wma"));
    // Loading a good file in between does not make the broken one reportable again.
    obj.Initialize(broken);
    DShowObj other;
    other.Initialize(broken);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(logged.size(), 1u);

    // A fresh program state reports it again.
    ScopedProgramState next;
    DShowObj third;
    third.Initialize(broken);
    // The third object's report goes to next's own message-box service.
    EXPECT_EQ(static_cast<platform::RecordingMessageBoxService&>(*next->services.messageBoxes)
                  .Shown()
                  .size(),
              1u);
}

}  // namespace
}  // namespace pimbley
