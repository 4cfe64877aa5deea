/*
 * Tests SoundState, a named sound that plays either through a DShowObj of its own or, once given a
 * parent, through the one shared DShowObj its PlayerOwner hands out. OwnerStandIn plays the part
 * of a game object, and Make builds sounds in a fixed order: name, optional parent, sound file,
 * then Initialize, asking for an own player only when there is no parent. The fixture captures
 * trace and log lines and creates the owner's shared player before any sound exists. Cases cover
 * the .wav-to-.wma rule, loop parsing, lazy loading, missing files, one sound at a time per
 * object, global sounds beside object sounds, and music pausing.
 */
#include "sound/sound_state.h"

#include <gtest/gtest.h>

#include "platform/audio/null_media_player.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"
#include "sound/dshow_obj.h"
#include "sound/player_owner.h"

namespace pimbley {
namespace {

using platform::NullMediaPlayer;

// What a game object is to its sounds: the owner of one shared player, made
// when it is first asked for.
class OwnerStandIn : public PlayerOwner {
  public:
    std::shared_ptr<DShowObj> GetDShowObj() override {
        // Created on the first call and returned on every later one, so all sounds parented to
        // this owner reach one DShowObj.
        if (!player_) player_ = std::make_shared<DShowObj>();
        return player_;
    }
    // Reads the member without creating it, so tests can check whether GetDShowObj was ever
    // called.
    const std::shared_ptr<DShowObj>& OwnPlayer() const { return player_; }

  private:
    std::shared_ptr<DShowObj> player_;
};

class SoundStateTest : public ::testing::Test {
  protected:
    SoundStateTest() {
        program->settings.AppPath = PIMBLEY_FIXTURES;
        program->diagnostics.trace = [this](const std::string& kind, const std::string& text) {
            // Each trace line is the kind, a space, then the text, e.g. "sound " followed by the
            // content path.
            traced.push_back(kind + " " + text);
        };
        program->diagnostics.logEvent = [this](const std::string& line) { logged.push_back(line); };
        // An object's sounds share the player its sound file gave it.
        object.GetDShowObj();
    }
    void Advance(std::int64_t ms) {
        static_cast<platform::VirtualTimerService&>(*Program().services.timers).Advance(ms);
    }
    // Traces record the path relative to AppPath, as Content builds it; Full adds AppPath for the
    // files the sounds open.
    static std::string Content(const std::string& name) { return "\\sounds\\" + name; }
    std::string Full(const std::string& name) { return program->settings.AppPath + Content(name); }
    std::shared_ptr<SoundState> Make(const std::string& name, const std::string& file,
                                     bool parented) {
        auto state = std::make_shared<SoundState>();
        state->SetName(name);
        if (parented) state->SetParent(&object);
        state->SetSound(Full(file));
        state->Initialize(Full(file), !parented);
        return state;
    }
    static NullMediaPlayer* PlayerOf(const DShowObj* obj) {
        // Null for a null DShowObj, and, through the pointer form of dynamic_cast, also for a
        // player that is not a NullMediaPlayer.
        return obj ? dynamic_cast<NullMediaPlayer*>(obj->Player()) : nullptr;
    }
    std::size_t Boxes() {
        return static_cast<platform::RecordingMessageBoxService&>(*Program().services.messageBoxes)
            .Shown()
            .size();
    }

    ScopedProgramState program;
    OwnerStandIn object;
    std::vector<std::string> traced;
    std::vector<std::string> logged;
};

TEST(SoundExtensionRuleTest, FirstWavBecomesWma) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\obj\\door.wav", "\\obj\\door.wma"},     {"\\obj\\door.WAV", "\\obj\\door.wma"},
        {"\\wavs.wav\\x.wav", "\\wavs.wma\\x.wav"}, {"\\obj\\door.wma", "\\obj\\door.wma"},
        {"\\obj\\door.wave", "\\obj\\door.wmae"},   {"", ""},
    };
    // The first ".wav", in any case and anywhere in the path, becomes lowercase ".wma": a folder
    // named wavs.wav changes instead of the file, ".wave" becomes ".wmae", and an empty path stays
    // empty.
    for (const auto& c : cases) EXPECT_EQ(ApplySoundExtensionRule(c.in), c.out) << c.in;
}

TEST_F(SoundStateTest, AWavNameInContentPlaysTheWmaFile) {
    auto state = Make("door", "tone_500ms.WAV", false);
    // Sound() already reports the rewritten name; once played, the trace uses the content-relative
    // form of it.
    EXPECT_EQ(state->Sound(), Full("tone_500ms.wma"));
    EXPECT_TRUE(state->Available());
    ASSERT_TRUE(state->OwnPlayer());
    state->PlaySound();
    EXPECT_TRUE(state->IsPlaying());
    EXPECT_EQ(state->OwnPlayer()->FileName(), Full("tone_500ms.wma"));
    EXPECT_EQ(traced, std::vector<std::string>{"sound " + Content("tone_500ms.wma")});
    EXPECT_TRUE(logged.empty());
}

TEST_F(SoundStateTest, LoopSettingIsRecordedOnly) {
    SoundState state;
    // Only "loop", in any case, counts; "loops" and the empty string do not.
    for (const auto& [text, loop] : std::vector<std::pair<std::string, bool>>{
             {"loop", true}, {"LOOP", true}, {"nonloop", false}, {"loops", false}, {"", false}}) {
        state.SetLoopState(text);
        EXPECT_EQ(state.DoWeLoop(), loop) << text;
    }
}

TEST_F(SoundStateTest, OwnPlayerLoadsLazilyAndEndsWithItsSound) {
    auto state = Make("chime", "tone_500ms.wma", false);
    ASSERT_TRUE(state->OwnPlayer());
    // Initialize gave the unparented sound its DShowObj, but the file reaches a media player only
    // through LoadSound or PlaySound.
    EXPECT_EQ(state->OwnPlayer()->Player(), nullptr);  // nothing handed over yet
    EXPECT_FALSE(state->IsPlaying());
    state->LoadSound();
    EXPECT_TRUE(state->Loaded());
    NullMediaPlayer* player = PlayerOf(state->OwnPlayer().get());
    ASSERT_NE(player, nullptr);
    const auto duration = player->DurationMs();

    state->PlaySound();
    Advance(duration - 1);
    EXPECT_TRUE(state->IsPlaying());
    Advance(1);
    EXPECT_FALSE(state->IsPlaying());
    // Playing again restarts it on the same player.
    state->PlaySound();
    // The restart reuses the player LoadSound made rather than making another.
    EXPECT_EQ(PlayerOf(state->OwnPlayer().get()), player);
    EXPECT_TRUE(state->IsPlaying());
    state->StopSound();
    EXPECT_EQ(player->PositionMs(), 0);
    EXPECT_EQ(traced, (std::vector<std::string>{"sound " + Content("tone_500ms.wma"),
                                                "sound " + Content("tone_500ms.wma"),
                                                "stopsound " + Content("tone_500ms.wma")}));
}

TEST_F(SoundStateTest, AMissingFileIsReportedOnceAndPlaysAsNothing) {
    auto global = Make("gone", "missing.wav", false);
    auto owned = Make("gone", "missing.wav", true);
    // The global and the parented sound alike turn every call into a no-op and never report
    // playing.
    for (SoundState* state : {global.get(), owned.get()}) {
        EXPECT_FALSE(state->Available());
        state->PlaySound();
        state->Pause();
        state->SetVolume(-100);
        state->SetRate(2);
        state->StopSound();
        EXPECT_FALSE(state->IsPlaying());
    }
    // The global sound got no DShowObj at all, and the object's shared one received no file.
    EXPECT_FALSE(global->OwnPlayer());
    EXPECT_FALSE(global->Loaded());
    EXPECT_EQ(object.OwnPlayer()->Player(), nullptr);
    EXPECT_TRUE(traced.empty());
    // Two sounds named the same missing file, yet it is logged once and no message box appears.
    EXPECT_EQ(logged, std::vector<std::string>{"File " + Full("missing.wma") + " not found"});
    EXPECT_EQ(Boxes(), 0u);
    // A pre-load of the missing object sound reaches the shared player, which
    // fails quietly: the file was reported already.
    owned->LoadSound();
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SoundStateTest, AnObjectPlaysOneOfItsSoundsAtATime) {
    auto first = Make("first", "tone_2s.wma", true);
    auto second = Make("second", "tone_500ms.wma", true);
    // Parented sounds have no DShowObj of their own.
    EXPECT_FALSE(first->OwnPlayer());
    first->PlaySound();
    Advance(100);
    second->PlaySound();
    // The shared player now holds the second file; the first sound is gone.
    EXPECT_EQ(object.OwnPlayer()->FileName(), Full("tone_500ms.wma"));
    const auto duration = PlayerOf(object.OwnPlayer().get())->DurationMs();
    Advance(duration - 1);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(first->IsPlaying());  // both answer for the one shared player
    Advance(1);
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());

    // Stopping one sound stops whatever the shared player holds.
    second->PlaySound();
    first->StopSound();
    // first's StopSound rewinds and stops the shared player even though it holds second's file,
    // and its trace still names first's own file.
    EXPECT_EQ(PlayerOf(object.OwnPlayer().get())->PositionMs(), 0);
    EXPECT_FALSE(PlayerOf(object.OwnPlayer().get())->IsPlaying());
    EXPECT_EQ(traced.back(), "stopsound " + Content("tone_2s.wma"));
}

TEST_F(SoundStateTest, PreloadHandsTheFileToTheSharedPlayer) {
    auto state = Make("knock", "tone_500ms.wma", true);
    EXPECT_EQ(object.OwnPlayer()->Player(), nullptr);
    state->LoadSound();
    EXPECT_TRUE(state->Loaded());
    EXPECT_EQ(object.OwnPlayer()->FileName(), Full("tone_500ms.wma"));
    // LoadSound hands the file over without starting playback and traces nothing, unlike
    // PlaySound.
    EXPECT_FALSE(PlayerOf(object.OwnPlayer().get())->IsPlaying());  // loaded, not started
    EXPECT_TRUE(traced.empty());
}

TEST_F(SoundStateTest, AGlobalSoundPlaysBesideAnObjectSound) {
    auto global = Make("slam", "tone_2s.wma", false);
    auto own = Make("knock", "tone_500ms.wma", true);
    global->PlaySound();
    own->PlaySound();
    Advance(200);
    EXPECT_TRUE(global->IsPlaying());
    EXPECT_TRUE(own->IsPlaying());
    // The global sound's own DShowObj differs from the object's shared one, which is why both can
    // play at once.
    EXPECT_NE(global->OwnPlayer().get(), object.OwnPlayer().get());
}

// The music as the game logic layer drives it: started at -500, paused while
// the application is inactive, played again from the beginning.
TEST_F(SoundStateTest, MusicPausesAndRestartsFromTheBeginning) {
    SoundState music;
    music.Initialize(program->settings.AppPath + "\\sounds\\tone_2s.wma", false);
    music.SetLoopState("loop");
    // Play first, then set rate and volume: the volume lands on the player PlaySound created.
    music.PlaySound();
    music.SetRate(1);
    music.SetVolume(-500);
    NullMediaPlayer* player = PlayerOf(music.OwnPlayer().get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Volume(), -500);
    Advance(700);
    music.Pause();
    Advance(5000);
    // Pause freezes the position at 700 ms while the clock runs on.
    EXPECT_EQ(player->PositionMs(), 700);
    EXPECT_TRUE(music.IsPlaying());  // paused is not finished
    music.PlaySound();
    // PlaySound after Pause restarts from 0 rather than resuming at 700.
    EXPECT_EQ(player->PositionMs(), 0);
    Advance(300);
    EXPECT_EQ(player->PositionMs(), 300);
    EXPECT_EQ(player->Volume(), -500);  // the same player keeps its volume
}

}  // namespace
}  // namespace pimbley
