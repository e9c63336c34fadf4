// Music tracks: playing once, looping for a time, starting late, and the music player's replay
// of its table's entry when its track ends at end of sound.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlatformFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/sound/AudioInfoContainer.h"
#include "foundation/sound/AudioMusicPlayer.h"
#include "foundation/sound/AudioService.h"
#include "foundation/sound/SoundTrack.h"

namespace zavik {
namespace {

// Drives SoundTrack and the music player through simulated time on generated clips and checks what
// their callbacks and objects report. A clip from Tone goes to SoundTrack::Play; the test adds
// callbacks to the returned track before stepping, so no start, wrap or end is missed. The first
// three tests follow a single track, while the last two hand one to the music player with
// AdoptTrack and look at what stands in its place after the end. Step lengths are chosen to fall
// clearly before or after an expected event, so a changed clip length needs changed steps.
std::shared_ptr<engine::AudioClip> Tone(const char* name, float seconds) {
    const int rate = 1000;
    // One channel at 1000 samples per second makes the sample count the duration in milliseconds:
    // 1.0 s gives 1000 samples, all of the value 100.
    return std::make_shared<engine::AudioClip>(
        name, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(rate * seconds), 100));
}

class SoundTrackTest : public test::PlatformFixture {
protected:
    struct Ends {
        int count = 0;
        bool atEnd = false;
    };
    // The callback keeps a reference to ends, so ends must outlive the track or at least its last
    // callback. Counting the calls, and not just setting a flag, lets a test see an end that is
    // reported twice.
    static void Watch(SoundTrack* track, Ends& ends) {
        track->destroy_action.push_back([&ends](SoundTrack*, bool atEnd, float) {
            ++ends.count;
            ends.atEnd = atEnd;
        });
    }
};

TEST_F(SoundTrackTest, ATrackPlaysOnceAndEndsAtTheEndOfItsSound) {
    // Held as a Ref because the last check needs a handle that turns false once the object is
    // destroyed; a raw pointer could not be tested then.
    engine::Ref<SoundTrack> track = SoundTrack::Play(Tone("once", 1.0f), nullptr, 0.8f, 1.0f);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->gameObject()->Name(), "[~SOUND]once");
    Ends ends;
    Watch(track.Get(), ends);
    StepSeconds(0.5f);
    EXPECT_TRUE(track);
    EXPECT_NEAR(track->playing_time(), 0.5f, 0.02f);
    // Brings the total to 1.1 s, just past the 1.0 s clip.
    StepSeconds(0.6f);
    EXPECT_EQ(ends.count, 1);
    EXPECT_TRUE(ends.atEnd);
    StepFrames(1);
    EXPECT_FALSE(track) << "the track's object is gone";
}

TEST_F(SoundTrackTest, APositiveLoopTimeWrapsAtTheClipsEndAndEndsAfterThatTime) {
    SoundTrack* track = SoundTrack::Play(Tone("loop", 1.0f), nullptr, 1.0f, 1.0f, 2.5f);
    std::vector<float> wraps;
    track->complete_action.push_back([&](SoundTrack*, float position) { wraps.push_back(position); });
    Ends ends;
    Watch(track, ends);
    // By 2.4 s the 1 s clip has wrapped at 1 s and 2 s, and the loop time of 2.5 s has not run
    // out, so there are two wraps and no end.
    StepSeconds(2.4f);
    EXPECT_EQ(wraps.size(), 2u);
    EXPECT_EQ(ends.count, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ends.count, 1);
    // The position passed to complete_action is the one after the wrap, near the clip's start, not
    // the 1.0 s at which it ended.
    for (float p : wraps) EXPECT_LT(p, 0.05f);
}

TEST_F(SoundTrackTest, ADelayedTrackStartsOnItsFirstFrameAfterTheDelay) {
    SoundTrack* track = SoundTrack::Play(Tone("late", 1.0f), nullptr, 1.0f, 1.0f, 0, 0.5f);
    int started = 0;
    track->start_action.push_back([&](SoundTrack*) { ++started; });
    // The delay is 0.5 s: 0.45 s stays below it and the next step reaches 0.55 s.
    StepSeconds(0.45f);
    EXPECT_FALSE(track->was_started());
    EXPECT_EQ(started, 0);
    StepSeconds(0.1f);
    EXPECT_TRUE(track->was_started());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(track->AudioSrc()->isPlaying());
}

TEST_F(SoundTrackTest, TheMusicPlayerReplaysItsEntryOnlyWhileMusicIsOn) {
    AudioService* audio = Managers::Audio();
    ASSERT_NE(audio, nullptr);
    StepSeconds(0.3f);
    AudioMusicPlayer* music = audio->MusicPlayer();
    AudioInfoContainer* table = music->MusicContainer.Get();
    // entry is a local copy. Its clip is replaced by a short one with a name of its own, and the
    // change reaches the player only through SetAudioClipInfo below.
    AudioClipInfo entry = table->GetAudioClipInfo("game play music");
    ASSERT_EQ(entry.name, "game play music");
    entry.clips = {Tone("theme", 3.0f)};
    table->SetAudioClipInfo(entry);

    // The adopted track is not in the table. Its end at 1 s must bring up the table's "theme", so
    // the object's name tells a replay of the entry from a repeat of the intro.
    music->AdoptTrack(SoundTrack::Play(Tone("intro", 1.0f), nullptr, 1.0f, 1.0f));
    StepSeconds(1.1f);
    ASSERT_NE(music->CurrentTrack(), nullptr);
    EXPECT_EQ(music->CurrentTrack()->gameObject()->Name(), "[~SOUND]theme");

    // The replayed track survives scene loads.
    engine::SceneManager::RegisterScene("next", 0, [](engine::Scene&) {});
    engine::SceneManager::LoadScene(0);
    StepFrames(1);
    ASSERT_NE(music->CurrentTrack(), nullptr);

    // Stopping ends it without a replay, and with music off an ended track is not replaced.
    music->Stop();
    StepFrames(1);
    EXPECT_EQ(music->CurrentTrack(), nullptr);
    // Switched off before the track is adopted. The intro still runs out within 1.1 s, and only
    // the replay after it must be absent.
    audio->SetMusicEnabled(false);
    music->AdoptTrack(SoundTrack::Play(Tone("intro", 1.0f), nullptr, 1.0f, 1.0f));
    StepSeconds(1.1f);
    EXPECT_EQ(music->CurrentTrack(), nullptr);
}

TEST_F(SoundTrackTest, EachMusicEntryHasItsOwnClipAndTheReplayRuleReplaysIt) {
    AudioService* service = Managers::Audio();
    ASSERT_NE(service, nullptr);
    StepSeconds(0.3f);
    AudioMusicPlayer* music = service->MusicPlayer();
    AudioInfoContainer* table = music->MusicContainer.Get();
    const AudioClipInfo menu = table->GetAudioClipInfo("main menu music");
    const AudioClipInfo game = table->GetAudioClipInfo("game play music");
    // With exactly one clip in each entry, front() is the only clip a replay can pick, which the
    // name checks below rely on.
    ASSERT_EQ(menu.clips.size(), 1u);
    ASSERT_EQ(game.clips.size(), 1u);
    EXPECT_NE(menu.clips.front(), game.clips.front());
    // Longer than the fade-out the player starts 2.5 s before a clip's end.
    EXPECT_GT(menu.clips.front()->length(), 10.0f);
    EXPECT_GT(game.clips.front()->length(), 10.0f);
    EXPECT_EQ(music->CurrentTrack(), nullptr) << "nothing starts music";

    music->AdoptTrack(SoundTrack::Play(Tone("intro", 1.0f), nullptr, 1.0f, 1.0f));
    StepSeconds(1.1f);
    SoundTrack* first = music->CurrentTrack();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->Name(), "[~SOUND]" + game.clips.front()->name());
    EXPECT_EQ(audio->StartsOf(game.clips.front()->name()), 1);

    // At the end of the tune it plays again, as a new track of the same clip.
    engine::Ref<SoundTrack> firstRef(first);
    // The replay began at about 1.0 s and 1.1 s have been stepped, so this goes about 0.2 s past
    // its end.
    StepSeconds(game.clips.front()->length() + 0.1f);
    // Both tracks carry the same object name, so the dead reference is what proves that a new
    // track was made.
    EXPECT_FALSE(firstRef);
    ASSERT_NE(music->CurrentTrack(), nullptr);
    EXPECT_EQ(music->CurrentTrack()->gameObject()->Name(), "[~SOUND]" + game.clips.front()->name());
}

}  // namespace
}  // namespace zavik
