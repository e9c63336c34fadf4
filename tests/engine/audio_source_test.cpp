// Audio sources, mixer groups and the output backends, on the recording null backend and the
// virtual clock: what is started where, at which gain, and when it ends.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using Call = engine::NullAudioBackend::Call;

namespace {

// Drives audio sources through the engine's frame step and reads back what they asked of the
// output. A test builds a source in a named mixer group, gives it a clip, plays it and steps the
// clock; the recording backend keeps a journal that is then filtered by kind of call. Engine,
// mixer and audio system are process-wide, so each test resets engine and mixer before and after
// and installs a new recording backend at its start. The two tests that install another backend
// make no use of `out` afterwards.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        ResetMixer();
        out = &AudioSystem::Instance().UseRecordingBackend();
    }
    void TearDown() override {
        engine::Engine::Instance().Reset();
        ResetMixer();
    }
    // Undoes what a test may have left in the shared mixer. The parameter is in decibels, where 0
    // means unchanged, while group volume is a plain factor, where 1 means unchanged.
    static void ResetMixer() {
        AudioMixer& m = AudioMixer::Main();
        m.SetFloat("Music Volume", 0);
        for (auto& g : m.groups()) g->SetVolume(1);
    }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Step(dt);
    }
    // A silent clip of `seconds` at 1000 frames per second, so positions are exact.
    static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
        // One value per millisecond: 0.5 s gives 500 zero samples.
        return std::make_shared<AudioClip>(name, 1000, 1,
                                           std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000)));
    }
    // The returned pointer is borrowed. The source belongs to its game object and goes when that
    // is destroyed or the engine is reset.
    AudioSource* Source(const char* group) {
        GameObject* obj = GameObject::Create(std::string("source ") + group);
        auto* s = obj->AddComponent<AudioSource>();
        s->SetOutputAudioMixerGroup(AudioMixer::Main().FindGroup(group));
        return s;
    }
    // The journal entries of one kind.
    std::vector<engine::NullAudioBackend::Entry> Calls(Call call) const {
        // Entries are copied, so the result stays usable after the journal is cleared or grows.
        std::vector<engine::NullAudioBackend::Entry> v;
        for (const auto& e : out->Journal())
            if (e.call == call) v.push_back(e);
        return v;
    }

    engine::NullAudioBackend* out = nullptr;
};

TEST_F(AudioTest, SourcesPlayInTheirGroupAtVolumeTimesGroupGain) {
    AudioSource* effect = Source("Sounds");
    AudioSource* music = Source("Music");
    effect->SetClip(Clip("tap", 0.5f));
    effect->SetVolume(0.45f);
    music->SetClip(Clip("theme", 10));
    music->SetLoop(true);
    effect->Play();
    music->Play();

    auto starts = Calls(Call::Start);
    // Asserted rather than expected, because the lines below index into the vector.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].clip, "tap");
    EXPECT_EQ(starts[0].params.group, "Sounds");
    // The source's 0.45 times the group's gain of 1 after the reset.
    EXPECT_FLOAT_EQ(starts[0].params.gain, 0.45f);
    EXPECT_FALSE(starts[0].params.loop);
    EXPECT_EQ(starts[1].params.group, "Music");
    EXPECT_TRUE(starts[1].params.loop);

    // The exposed music parameter reaches the playing music only.
    out->ClearJournal();
    // -40 dB is a factor of 10^(-40/20) = 0.01. Exactly one gain entry is expected, since the
    // effect plays in the other group and must be left alone.
    EXPECT_TRUE(AudioMixer::Main().SetFloat("Music Volume", -40));
    auto gains = Calls(Call::Gain);
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0].clip, "theme");
    EXPECT_NEAR(gains[0].params.gain, 0.01f, 1e-6f);
    float db = 0;
    EXPECT_TRUE(AudioMixer::Main().GetFloat("Music Volume", db));
    EXPECT_FLOAT_EQ(db, -40);
    // The mixer exposes no parameter of this name, so the call reports false.
    EXPECT_FALSE(AudioMixer::Main().SetFloat("Sound Volume", -10));

    // The same value again changes nothing.
    out->ClearJournal();
    AudioMixer::Main().SetFloat("Music Volume", -40);
    EXPECT_TRUE(out->Journal().empty());
}

TEST_F(AudioTest, DecibelsToGain) {
    struct Case {
        float db, gain;
    };
    // The factor is 10^(dB/20): -6.0206 halves the signal and 6.0206 doubles it. From -80 down the
    // result counts as silence.
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-40, 0.01f}, {-80, 0}, {-120, 0}, {6.0206f, 2}};
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-4f) << c.db;
}

TEST_F(AudioTest, PositionRunsOnTheFrameClockAndTheClipEnds) {
    struct Case {
        bool loop;
        float pitch;
        float after;
        bool playing;
        float time;
    };
    // Position is elapsed time times pitch. At pitch 2, 0.25 s covers the whole 0.5 s clip, so it
    // ends and time reads 0; looped at pitch 1, 0.75 s wraps to 0.25.
    const Case cases[] = {
        {false, 1, 0.25f, true, 0.25f}, {false, 1, 0.5f, false, 0},       {true, 1, 0.75f, true, 0.25f},
        {false, 2, 0.25f, false, 0},    {false, 0.5f, 0.5f, true, 0.25f},
    };
    for (const Case& c : cases) {
        AudioSource* s = Source("Sounds");
        s->SetClip(Clip("half second", 0.5f));
        s->SetLoop(c.loop);
        s->SetPitch(c.pitch);
        s->Play();
        // 0.125 is exact in binary, so the sum has no rounding error and the number of steps is
        // certain: 0.25 takes two.
        for (float t = 0; t < c.after; t += 0.125f) Step(0.125f);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.loop << " pitch " << c.pitch << " after " << c.after;
        EXPECT_NEAR(s->time(), c.time, 1e-5f) << c.loop << " pitch " << c.pitch << " after " << c.after;
        EXPECT_EQ(out->Voices().size(), c.playing ? 1u : 0u);  // an ended clip's voice is stopped
        // Removes the source at once, so that a voice still sounding is not counted in the next
        // case.
        GameObject::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, AudioRunsInRealTimeWhateverTheTimeScale) {
    AudioSource* s = Source("Sounds");
    s->SetClip(Clip("c", 1));
    s->Play();
    // Game time now stands still, yet the step below must still move the source on by its full
    // 0.25 s.
    engine::Engine::Instance().clock().SetTimeScale(0);
    Step(0.25f);
    EXPECT_NEAR(s->time(), 0.25f, 1e-6f);
}

TEST_F(AudioTest, DelayedAndOffsetStarts) {
    AudioSource* s = Source("Sounds");
    s->SetClip(Clip("c", 0.5f));
    // A source waiting out its delay already counts as playing, though the output has not been
    // told to start anything.
    s->PlayDelayed(0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(Calls(Call::Start).empty());
    Step(0.125f);
    EXPECT_TRUE(Calls(Call::Start).empty());
    Step(0.25f);  // the start came 0.125 s into this frame
    ASSERT_EQ(Calls(Call::Start).size(), 1u);
    // The steps add up to 0.375 s and the delay took 0.25 of it, so the clip is 0.125 s in. The
    // part of the frame after the start is not lost.
    EXPECT_NEAR(s->time(), 0.125f, 1e-6f);

    s->Stop();
    // On a stopped source this sets where the next play begins. 0.375 s at 1000 frames per second
    // is sample 375.
    s->SetTime(0.375f);
    s->Play();
    EXPECT_FLOAT_EQ(Calls(Call::Start).back().params.startSeconds, 0.375f);
    EXPECT_EQ(s->timeSamples(), 375);
    // 0.375 + 0.125 reaches the clip's 0.5 s exactly, and reaching the end is enough to stop.
    Step(0.125f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayingAgainCutsAndRestartsFromTheStart) {
    AudioSource* s = Source("Sounds");
    s->SetClip(Clip("c", 1));
    s->Play();
    Step(0.5f);
    // Playing a source that already sounds stops its voice and starts another, so one source holds
    // one voice at a time.
    s->Play();
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(Calls(Call::Stop).size(), 1u);
    EXPECT_EQ(Calls(Call::Start).size(), 2u);
    EXPECT_EQ(out->Voices().size(), 1u);
    // The pool's way of reusing a source: same clip, a start offset, play.
    Step(0.25f);
    s->SetTime(0.375f);
    s->Play();
    EXPECT_FLOAT_EQ(Calls(Call::Start).back().params.startSeconds, 0.375f);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    // The offset serves a single play and is then used up.
    s->Play();  // a later play without an offset starts at 0
    EXPECT_FLOAT_EQ(Calls(Call::Start).back().params.startSeconds, 0);
    // A new clip stops the old one.
    s->SetClip(Clip("d", 1));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(out->Voices().empty());
}

TEST_F(AudioTest, PauseHoldsThePosition) {
    AudioSource* s = Source("Sounds");
    s->SetClip(Clip("c", 1));
    s->Play();
    Step(0.25f);
    s->Pause();
    Step(0.5f);
    EXPECT_NEAR(s->time(), 0.25f, 1e-6f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    s->UnPause();
    // Time goes from 0.25 to 0.5; the 0.5 s spent paused does not count.
    Step(0.25f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-6f);
    EXPECT_EQ(Calls(Call::Pause).size(), 1u);
    EXPECT_EQ(Calls(Call::Resume).size(), 1u);
}

TEST_F(AudioTest, DisablingOrDestroyingStopsTheSound) {
    AudioSource* a = Source("Sounds");
    AudioSource* b = Source("Sounds");
    a->SetClip(Clip("a", 5));
    b->SetClip(Clip("b", 5));
    a->SetLoop(true);
    a->Play();
    b->Play();
    // Deactivation takes effect at once, but the destroy below waits for the end of the frame,
    // hence the step before the checks.
    a->gameObject()->SetActive(false);
    GameObject::Destroy(b->gameObject());
    Step(0.125f);
    EXPECT_TRUE(out->Voices().empty());
    EXPECT_FALSE(a->isPlaying());
    // The inactive source stays registered with the audio system; the destroyed one has left it.
    const std::size_t live = AudioSystem::Instance().SourceCount();
    EXPECT_EQ(live, 1u);
}

TEST_F(AudioTest, WithoutAnAudioDeviceSoundsFallBackToSilenceWithOneLogLine) {
    engine::test::LogCapture log;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because changing the environment may invalidate the pointer from getenv. After this,
    // `old` just tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Drops the recording backend, so an output has to be opened anew under the driver name just
    // set.
    AudioSystem::Instance().SetBackend(nullptr);
    AudioSource* s = Source("Sounds");
    s->SetClip(Clip("c", 1));
    s->Play();
    // A second play must not log again: the fallback is kept once chosen.
    s->Play();
    EXPECT_STREQ(AudioSystem::Instance().Backend().Name(), "null");
    EXPECT_EQ(log.Count("Audio: no audio device"), 1u);
    // The null output makes no sound, but the source still runs its course on the engine's clock.
    EXPECT_TRUE(s->isPlaying());
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// The SDL output on SDL's dummy device (no sound card needed): voices start, loop, stop, and an
// offset past the clip's end starts nothing. Nothing here depends on how fast the device drains.
TEST_F(AudioTest, SdlOutputOnTheDummyDevice) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto sdl = engine::SdlAudioBackend::Open(&error);
    // The environment is put back before the skip below can leave the test, so later tests see the
    // old driver setting.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (!sdl) GTEST_SKIP() << "no dummy audio driver: " << error;

    auto clip = engine::SoundLibrary::Load("game_card_drop");
    engine::AudioVoiceParams looping;
    looping.loop = true;
    const int a = sdl->Start(*clip, looping);
    engine::AudioVoiceParams offset = looping;
    offset.startSeconds = clip->length() / 2;
    const int b = sdl->Start(*clip, offset);
    // Voice numbers are positive; 0 is the answer when nothing was started, as the last start on
    // this backend shows.
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(sdl->IsSounding(a));
    EXPECT_TRUE(sdl->IsSounding(b));
    sdl->SetGain(a, 0.25f);
    sdl->SetPaused(a, true);
    // Stops a voice that is paused, and the other voice of the same clip must sound on.
    sdl->Stop(a);
    EXPECT_FALSE(sdl->IsSounding(a));
    EXPECT_TRUE(sdl->IsSounding(b));
    // Looping is still set here, and a start past the end is refused rather than wrapped round.
    offset.startSeconds = clip->length() + 1;
    EXPECT_EQ(sdl->Start(*clip, offset), 0);

    // A source routed through the SDL output stops its voice at the end of the clip's time.
    AudioSystem::Instance().SetBackend(std::move(sdl));
    AudioSource* s = Source("Sounds");
    s->SetClip(clip);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // A single step longer than the clip. The engine's clock decides the end, however much the
    // device has really played.
    Step(clip->length() + 0.01f);
    EXPECT_FALSE(s->isPlaying());
    AudioSystem::Instance().UseRecordingBackend();
}

}  // namespace
