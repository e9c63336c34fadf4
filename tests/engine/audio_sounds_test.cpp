// The synthesised sound effects and the clip format they travel in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"

using engine::AudioClip;
using engine::SoundLibrary;

// Loads the synthesised effects and tunes by name and checks their length, loudness and
// repeatability, then tests the clip type on its own. The two libraries turn a name into a recipe,
// the synth renders the recipe to 16-bit samples, and a clip carries them. Loading a name twice
// must give the same clip object, so callers share it. The last two tests build clips by hand to
// cover rendering on first use and the WAV form.
TEST(AudioSounds, EveryEffectTheGamePlaysIsAShortAudibleClip) {
    const char* names[] = {
        "game_bito_1",           "game_bito_2",          "game_card_drop",          "game_card_drop_done",
        "game_card_hand_pull",   "game_card_hand_drop",  "game_opponent_card_pull", "game_card_pull",
        "game_card_pullBack",    "game_chatMessage",     "game_chat_beaten",        "game_chat_grab",
        "game_doubleTap",        "game_player_beru",     "game_player_in",          "game_player_in_free",
        "game_player_out",       "game_player_ready",    "game_shuffle_deck",       "game_shuffle_end",
        "game_end_winner",       "game_end_looser",      "game_end_looser_hat_2",   "game_end_looser_hat_haha",
        "game_coins_bank_start", "game_coins_bank_end",  "game_chips_bank_start",   "game_chips_bank_end",
        "gui_standard_tap",      "gui_expand_smth_open", "gui_expand_smth_close",   "gui_expand_userProfile",
        "gui_mainMenu_slide1",   "gui_mainMenu_slide2",  "gui_profile_slide_open",  "gui_profile_slide_close",
        "drop card main player",
    };
    for (const char* name : names) {
        auto clip = SoundLibrary::Load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_LT(clip->length(), 1.5f) << name;
        int peak = 0;
        // Each sample is widened to int before its absolute value is taken, so -32768 gives 32768
        // and fails the upper bound below.
        for (auto s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 20000) << name;  // normalised, never clipped
        EXPECT_LE(peak, 32767) << name;
        // Compares pointers, not samples: the second load has to return the very same clip.
        EXPECT_EQ(SoundLibrary::Load(name), clip) << "loaded once";
    }
    // With every listed name already loaded, equal counts mean that an effect added to the library
    // needs an entry in this list too.
    EXPECT_EQ(SoundLibrary::Names().size(), std::size(names));
    EXPECT_EQ(SoundLibrary::Load("game_no_such_sound"), nullptr);
    EXPECT_EQ(SoundLibrary::Load(""), nullptr);
}

TEST(AudioSounds, SynthesisIsDeterministicAndDistinct) {
    const auto* recipe = SoundLibrary::Recipe("game_shuffle_deck");
    ASSERT_NE(recipe, nullptr);
    // Two separate renders are compared sample by sample, so a recipe that uses noise has to
    // produce the same noise every time.
    EXPECT_EQ(engine::SoundSynth::Render(*recipe), engine::SoundSynth::Render(*recipe));
    EXPECT_NE(SoundLibrary::Load("gui_expand_smth_open")->data(), SoundLibrary::Load("gui_expand_smth_close")->data());
}

TEST(AudioSounds, TheMusicIsTwoTunesRenderedOnFirstUseWithoutSilentStretches) {
    const std::vector<std::string> names = engine::MusicLibrary::Names();
    ASSERT_EQ(names, (std::vector<std::string>{"music_main_menu", "music_game_play"}));
    for (const std::string& name : names) {
        auto clip = engine::MusicLibrary::Load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_FALSE(SoundLibrary::Has(name)) << "music is no effect";
        EXPECT_GT(clip->length(), 15.0f) << name;
        EXPECT_LT(clip->length(), 40.0f) << name;
        const int frames = clip->samples();
        const auto& data = clip->data();
        // One value per frame means the tune is mono, which lets the loop below use a frame number
        // directly as an index.
        ASSERT_EQ(static_cast<int>(data.size()), frames) << name;
        EXPECT_TRUE(clip->IsRendered());
        // Every second of the tune sounds; the loudest sample is normalised, never clipped.
        int loudest = 0;
        // Stops short of the last whole second, so the index stays inside the data. For a tune of
        // 20.4 s the length is cut to 20 and `second` runs from 0 to 18.
        for (int second = 0; second + 1 < static_cast<int>(clip->length()); ++second) {
            int peak = 0;
            for (int i = second * clip->frequency(); i < (second + 1) * clip->frequency(); ++i)
                peak = std::max(peak, std::abs(static_cast<int>(data[i])));
            EXPECT_GT(peak, 3000) << name << " at " << second << " s";
            loudest = std::max(loudest, peak);
        }
        EXPECT_GT(loudest, 20000) << name;
        EXPECT_EQ(engine::MusicLibrary::Load(name), clip) << "loaded once";
        // Renders the recipe afresh and compares it with the loaded clip, so loading may not alter
        // the samples.
        EXPECT_EQ(engine::SoundSynth::Render(*engine::MusicLibrary::Recipe(name)), data) << "deterministic";
    }
    // An effect's name is unknown here, just as the effect library does not know the tunes.
    EXPECT_EQ(engine::MusicLibrary::Load("gui_standard_tap"), nullptr);
    EXPECT_EQ(engine::MusicLibrary::Load(""), nullptr);
}

TEST(AudioSounds, AClipMadeOnFirstUseRendersOnceToItsDeclaredLength) {
    int renders = 0;
    // The length comes from the declared 6 frames at 1000 per second, 0.006 s, and is known before
    // the function has run.
    const AudioClip clip("later", 1000, 1, 6, [&renders] {
        ++renders;
        return std::vector<std::int16_t>{5, 6, 7};
    });
    EXPECT_FLOAT_EQ(clip.length(), 0.006f);
    EXPECT_EQ(renders, 0);
    // The first read of the data runs the function. It returns 3 of the 6 declared samples, and
    // the rest are filled with zeros.
    EXPECT_EQ(clip.data(), (std::vector<std::int16_t>{5, 6, 7, 0, 0, 0})) << "padded with silence";
    // A 44-byte header, then 6 samples of 2 bytes each.
    EXPECT_EQ(clip.ToWav().size(), 44u + 12u);
    EXPECT_EQ(renders, 1);
}

TEST(AudioSounds, WavRoundTripAndRefusals) {
    // Six values over two channels make 3 frames. Both ends of the 16-bit range are included to
    // catch a sign or byte-order mistake.
    const AudioClip clip("c", 22050, 2, {0, 1, -1, 32767, -32768, 5});
    const std::string wav = clip.ToWav();
    EXPECT_EQ(wav.size(), 44u + 12u);
    auto back = AudioClip::FromWav("c", wav);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data(), clip.data());
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    EXPECT_EQ(back->samples(), 3);

    EXPECT_EQ(AudioClip::FromWav("x", "not a wave file"), nullptr);
    // Fifty bytes hold the whole header but just 6 of the 12 data bytes it promises.
    EXPECT_EQ(AudioClip::FromWav("x", wav.substr(0, 50)), nullptr);  // data chunk cut short
    std::string eightBit = wav;
    // Offset 34 is the low byte of a little-endian 16-bit field, so this one write turns 16 into
    // 8.
    eightBit[34] = 8;  // bits per sample
    EXPECT_EQ(AudioClip::FromWav("x", eightBit), nullptr);
}
