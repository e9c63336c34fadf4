// The sound service: the pool of ten sources taken in turn, entry volumes, solo entries, the
// user's switches and the build's DisableSound, delayed plays and the stop on scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Scene.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/sound/AudioInfoContainer.h"
#include "foundation/sound/AudioMusicPlayer.h"
#include "foundation/sound/AudioPlayer.h"
#include "foundation/sound/AudioService.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/sound/SoundsOnOff.h"

namespace zavik {
namespace {

// Starts each test with sounds on and the player past its start delay. The helpers look straight
// into the player's pool and table, so a test can tell which source took a play.
class SoundTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        service = Managers::Audio();
        ASSERT_NE(service, nullptr);
        ASSERT_TRUE(service->SoundsEnabled());
        // The player takes the user's switch 0.25 s after start.
        StepSeconds(0.3f);
    }

    AudioPlayer* Player() const { return service->SoundsPlayer(); }
    engine::AudioSource* Source(int i) const { return Player()->Sources()[static_cast<std::size_t>(i)].Get(); }
    AudioInfoContainer* Table() const { return Player()->SoundsContainer.Get(); }
    // Gives an empty string for a source without a clip, so a comparison fails with a readable
    // message instead of reading through null.
    std::string ClipOf(int i) const {
        engine::AudioSource* s = Source(i);
        return s && s->clip() ? s->clip()->name() : std::string();
    }
    int Playing() const {
        int n = 0;
        for (const auto& s : Player()->Sources()) n += s->isPlaying() ? 1 : 0;
        return n;
    }
    // A table entry made for the test, replacing the shipped one of that name.
    void SetEntry(const std::string& name, std::vector<std::string> clipNames, float volume, bool solo = false,
                  bool priority = false, bool loop = false) {
        // Works on a copy of the shipped entry: fields not set below keep their shipped values,
        // and nothing changes in the table until SetAudioClipInfo writes the copy back.
        AudioClipInfo entry = Table()->GetAudioClipInfo(name);
        // A missing name shows up as an entry with a different name. The assertion leaves only
        // this helper; the calling test carries on.
        ASSERT_EQ(entry.name, name) << "the shipped table has no " << name;
        entry.clips.clear();
        for (const std::string& clip : clipNames) entry.clips.push_back(engine::SoundLibrary::Load(clip));
        entry.volume = volume;
        entry.solo = solo;
        entry.priority = priority;
        entry.loop = loop;
        Table()->SetAudioClipInfo(entry);
    }

    AudioService* service = nullptr;
};

TEST_F(SoundTest, ThePoolHasTenSourcesAndTheEleventhPlayCutsTheFirst) {
    ASSERT_EQ(Player()->Sources().size(), 10u);
    const std::vector<std::string> names = {"game_end_winner",  "game_end_looser",        "game_shuffle_deck",
                                            "game_player_beru", "game_end_looser_hat_2",  "game_chat_grab",
                                            "game_bito_2",      "gui_profile_slide_open", "gui_expand_userProfile",
                                            "game_player_out",  "game_player_in"};
    // Eleven plays for ten sources: the first ten fill 0 to 9, then the eleventh wraps round to
    // source 0 and replaces the winner sound. CurrentSource is the index the next play will take,
    // hence 1 at the end.
    for (const std::string& name : names) service->PlaySound(name);

    EXPECT_EQ(Playing(), 10);
    EXPECT_EQ(ClipOf(0), "game_player_in");
    for (int i = 1; i < 10; ++i) EXPECT_EQ(ClipOf(i), names[static_cast<std::size_t>(i)]) << "source " << i;
    EXPECT_EQ(Player()->CurrentSource(), 1);
}

TEST_F(SoundTest, VolumeIsTheCallersTimesTheEntrysTimesNineTenths) {
    struct Case {
        float volume;
        float expected;
    };
    SetEntry("gui_standard_tap", {"gui_standard_tap"}, 0.5f);
    // A caller volume of -1 counts as full volume: 1 x 0.5 x 0.9 = 0.45, the same as passing 1.
    // Passing 0.5 halves that to 0.225.
    const Case cases[] = {{-1.0f, 0.45f}, {1.0f, 0.45f}, {0.5f, 0.225f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        // Every play moves on by one source, so case i can be read from source i.
        service->PlaySound("gui_standard_tap", cases[i].volume);
        EXPECT_NEAR(Source(i)->volume(), cases[i].expected, 1e-5) << "volume " << cases[i].volume;
    }
    // A silent play still takes its source.
    EXPECT_EQ(Player()->CurrentSource(), 4);
    EXPECT_TRUE(Source(3)->isPlaying());
}

TEST_F(SoundTest, UnknownEmptyAndClipLessEntriesPlayNothing) {
    SetEntry("game_doubleTap", {}, 1.0f);
    for (const char* name : {"", "no_such_sound", "game_doubleTap", "GAME_CARD_DROP"}) service->PlaySound(name);
    EXPECT_EQ(Playing(), 0);
    // A refused play must not use up a source, unlike a play at volume 0, which does.
    EXPECT_EQ(Player()->CurrentSource(), 0);
}

// The solo rule compares clips, not entry names, so the test swaps the clip under one entry name
// to tell the two apart.
TEST_F(SoundTest, ASoloEntryNeverSoundsItsClipTwice) {
    SetEntry("game_shuffle_deck", {"game_shuffle_deck"}, 1.0f, /*solo=*/true);
    service->PlaySound("game_shuffle_deck");
    // Another clip of the entry may sound beside it.
    SetEntry("game_shuffle_deck", {"game_shuffle_end"}, 1.0f, true);
    service->PlaySound("game_shuffle_deck");
    EXPECT_EQ(Playing(), 2);

    // The same clip again is dropped...
    SetEntry("game_shuffle_deck", {"game_shuffle_deck"}, 1.0f, true);
    service->PlaySound("game_shuffle_deck");
    EXPECT_EQ(Playing(), 2);
    EXPECT_EQ(Player()->CurrentSource(), 2);

    // ...or, with priority, cuts the running one and takes the next source.
    SetEntry("game_shuffle_deck", {"game_shuffle_deck"}, 1.0f, true, /*priority=*/true);
    service->PlaySound("game_shuffle_deck");
    // Source 0 held the running clip and is stopped, while the new play goes to source 2. Together
    // with the other clip on source 1 that still makes two.
    EXPECT_FALSE(Source(0)->isPlaying());
    EXPECT_EQ(ClipOf(2), "game_shuffle_deck");
    EXPECT_EQ(Playing(), 2);
}

TEST_F(SoundTest, SwitchingSoundsOffStopsEverythingAndOnRestartsNothing) {
    // Looping keeps this sound alive through the two seconds below, so its silence afterwards can
    // only come from the switch.
    SetEntry("game_player_beru", {"game_player_beru"}, 1.0f, false, false, /*loop=*/true);
    service->PlaySound("game_player_beru");
    service->PlaySound("game_end_winner");
    StepSeconds(2.0f);
    ASSERT_TRUE(Source(0)->isPlaying()) << "a looping entry sounds until stopped";

    service->SetSoundsEnabled(false);
    EXPECT_EQ(Playing(), 0);
    // Stopping also clears the loop flag, so the pooled source does not carry it along.
    EXPECT_FALSE(Source(0)->loop());
    EXPECT_FALSE(Managers::Preferences()->SoundsEnabled());
    service->PlaySound("gui_standard_tap");
    EXPECT_EQ(Playing(), 0);

    service->SetSoundsEnabled(true);
    // The tap asked for while sounds were off is dropped, not kept for later, and the looping
    // entry does not resume.
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(Managers::Preferences()->SoundsEnabled());
    service->PlaySound("gui_standard_tap");
    EXPECT_EQ(Playing(), 1);
}

TEST_F(SoundTest, ADelayedPlayWaitsItsGameTimeAndStaysSilentOnceSoundsAreOff) {
    // The last argument is the delay in seconds. The checks fall on either side of it, at 0.4 s
    // and 0.6 s.
    service->PlaySound("game_end_looser", -1, 0, 0.5f);
    StepSeconds(0.4f);
    EXPECT_EQ(Playing(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(ClipOf(0), "game_end_looser");

    service->PlaySound("gui_expand_smth_open", -1, 0, 0.5f);
    // The switch goes off while the play is still pending. The wait of 1 s outlasts the 0.5 s
    // delay, so the silence is not just a play that has yet to come due.
    service->SetSoundsEnabled(false);
    StepSeconds(1.0f);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundTest, SceneLoadsStopEffectsOnceTheFirstSecondHasPassed) {
    engine::SceneManager::RegisterScene("a", 0, [](engine::Scene&) {});
    service->PlaySound("game_end_looser");
    engine::SceneManager::LoadScene(0);
    StepFrames(1);
    EXPECT_EQ(Playing(), 1) << "the scene-load stop is armed only 1 s after start";

    // With the 0.3 s from SetUp, this takes the clock past the first second, after which scene
    // loads stop effects.
    StepSeconds(1.0f);
    // A looping entry cannot run out by itself, so the silence after the load must come from the
    // stop.
    SetEntry("game_player_beru", {"game_player_beru"}, 1.0f, false, false, true);
    service->PlaySound("game_player_beru");
    engine::SceneManager::LoadScene(0);
    StepFrames(1);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundTest, MusicVolumeGoesToTheMixerInDecibelsAndAnUnchangedValueWritesNothing) {
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    float db = 0;
    service->SetMusicVolume(0.125f);
    ASSERT_TRUE(mixer.GetFloat("Music Volume", db));
    // The mapping is not the plain 20 x log10 of the value, which would give about -18 dB for
    // 0.125.
    EXPECT_NEAR(db, -40.0f, 1e-3);
    EXPECT_NEAR(service->MusicPlayer()->Volume(), 0.125f, 1e-5);
    EXPECT_EQ(Managers::Preferences()->Document()["music volume"].AsText(), "0.125");

    // Moves the mixer behind the service's back. Had the repeated 0.125 been written again, the
    // value would return to -40; staying at -10 shows that the service skipped it.
    mixer.SetFloat("Music Volume", -10.0f);
    service->SetMusicVolume(0.125f);
    ASSERT_TRUE(mixer.GetFloat("Music Volume", db));
    EXPECT_FLOAT_EQ(db, -10.0f);

    service->SetMusicVolume(0.0f);
    ASSERT_TRUE(mixer.GetFloat("Music Volume", db));
    EXPECT_LE(db, -80.0f);
}

TEST_F(SoundTest, ClickSoundsUseTheirOwnVolumeOnlyForTheStandardTap) {
    // Keeps its default clip name, which the check below shows to be the standard tap.
    auto* standard = engine::GameObject::CreateUI("Button")->AddComponent<PlayClick>();
    standard->volume = 0.5f;
    auto* named = engine::GameObject::CreateUI("Tab")->AddComponent<PlayClick>();
    named->clipName = "gui_mainMenu_slide1";
    named->volume = 0.5f;

    standard->Play();
    named->Play();
    EXPECT_EQ(ClipOf(0), "gui_standard_tap");
    EXPECT_NEAR(Source(0)->volume(), 0.45f, 1e-5);
    EXPECT_EQ(ClipOf(1), "gui_mainMenu_slide1");
    // The component's 0.5 is ignored for a named clip, leaving 1 x 0.9 = 0.9, whereas the standard
    // tap gets 0.5 x 0.9 = 0.45.
    EXPECT_NEAR(Source(1)->volume(), 0.9f, 1e-5);
}

TEST_F(SoundTest, TheSoundSwitchShowsTheMusicState) {
    auto texture = engine::Texture::Create(2, 2);
    auto on = engine::Sprite::Create(texture, "on");
    auto off = engine::Sprite::Create(texture, "off");
    engine::GameObject* button = engine::GameObject::CreateUI("Switch");
    auto* view = button->AddComponent<SoundsOnOff>();
    view->image = button->AddComponent<engine::Image>();
    view->soundOn = on;
    view->soundOff = off;
    // Lets the component start and pick its first picture from the current music state.
    StepFrames(1);
    ASSERT_TRUE(service->MusicEnabled());
    EXPECT_EQ(view->image->sprite(), on);

    // No frame is stepped after this call: the service, the stored preference and the picture must
    // all have changed by the time it returns.
    view->SwitchMusic();
    EXPECT_FALSE(service->MusicEnabled());
    EXPECT_FALSE(Managers::Preferences()->MusicEnabled());
    EXPECT_EQ(view->image->sprite(), off);

    // The effects switch flips the effects, while the picture keeps following the music.
    view->SwitchSounds();
    EXPECT_FALSE(service->SoundsEnabled());
    EXPECT_EQ(view->image->sprite(), off);
}

// Builds with sounds disabled: the switch can be flipped and stored, but nothing ever plays.
class DisabledSoundTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Swaps the shipped setting for its opposite before the test body asks for the audio
        // service.
        UseSettings({{"\"DisableSound\": false", "\"DisableSound\": true"}});
    }
};

TEST_F(DisabledSoundTest, TheSwitchIsStoredButSoundsStayOff) {
    AudioService* service = Managers::Audio();
    ASSERT_NE(service, nullptr);
    // Waits out the player's start delay, so the silence below is due to the build setting and not
    // to a player that is not ready.
    StepSeconds(0.3f);
    service->SetSoundsEnabled(true);
    // The stored preference and the service's answer part ways here: the user's choice is kept as
    // given, while SoundsEnabled also takes the build setting into account.
    EXPECT_TRUE(Managers::Preferences()->SoundsEnabled());
    EXPECT_FALSE(service->SoundsEnabled());
    service->PlaySound("gui_standard_tap");
    for (const auto& source : service->SoundsPlayer()->Sources()) EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace zavik
