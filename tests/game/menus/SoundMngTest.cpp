/*
 * Checks the sound effects and the music by putting a recorder in place of the engine's audio
 * output and counting the play, pause and resume calls it logs. NewProcess() builds a new engine
 * and recorder over the same data folder, which stands for the next start of the game. MakeSound()
 * and MakeMusic() then add the managers, which take their volumes from the saved preferences. The
 * recorder and the managers belong to the current engine, so pointers to them must not be used
 * after another NewProcess().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "game/services/BgMusicMng.h"
#include "game/services/SoundMng.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/RecordingAudio.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

// Every default clip as a short silent WAV in a throw-away content folder, and a recorded output.
class SoundTest : public DataFixture {
protected:
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
    // Not owned here: the engine's audio system holds the recorder, and the pointer dies with the
    // engine.
    engine::headless::RecordingAudio* mRec = nullptr;

    void SetUp() override {
        DataFixture::SetUp();
        const SoundClips::EffectPaths p = SoundMng::DEFAULT_CLIPS;
        // Covers the effects and both music tracks. A clip missing from this list would have no
        // file, and the test that expects it to play would fail.
        for (std::string_view path :
             {p.mWinBattle, p.mLoseBattle, p.mDefSound, p.mAtkSound, p.mAtkSpawnSpd, p.mAtkSpd, p.mGoldCollect, p.mGemCollect, p.mUsedGold,
              p.mUsedGem, p.mtroopUnlock, BgMusicMng::DEFAULT_MENU_MUSIC, BgMusicMng::DEFAULT_BATTLE_MUSIC}) {
            Wav(std::string(path));
        }
        // The clip cache outlives an engine. Clearing it makes the clips load from this test's
        // folder and not come from an earlier test.
        engine::AudioClip::clear_cache();
        NewProcess();
    }
    void TearDown() override {
        mRunner.reset();
        mEngine.reset();
        // Cleared again on the way out, so the silent clips don't reach tests that use other
        // content.
        engine::AudioClip::clear_cache();
        DataFixture::TearDown();
    }

    void Wav(const std::string& path) const {
        // Clip paths carry no extension, so it is added here; the folders in between may not exist
        // yet.
        const auto file = Content() / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        // 2,205 samples at 22,050 a second in one channel last 0.1 s. The stream is a temporary
        // that closes at the end of the statement, so the file is complete before anything reads
        // it.
        std::ofstream(file, std::ios::binary) << engine::encode_wav(std::vector<std::int16_t>(2205, 0), 22050, 1);
    }

    // A new engine with the preferences read from the data folder again, as at the next start.
    void NewProcess() {
        mRunner.reset();
        mEngine.reset();
        engine::set_data_dir(Data());
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        auto rec = std::make_unique<engine::headless::RecordingAudio>(mEngine.get());
        // The plain pointer has to be taken before the move below, which leaves rec empty.
        mRec = rec.get();
        mEngine->service<engine::AudioSystem>().set_backend(std::move(rec));
    }

    SoundMng* MakeSound() {
        engine::Entity* e = mEngine->create(std::string(SoundMng::OBJECT_NAME));
        e->add_component<engine::AudioSource>();
        auto* s = e->add_component<SoundMng>();
        // The manager starts during this frame, so what it does on starting is already done when
        // the caller gets the pointer.
        mRunner->step();
        return s;
    }
    BgMusicMng* MakeMusic() {
        engine::Entity* e = mEngine->create(std::string(BgMusicMng::OBJECT_NAME));
        e->add_component<engine::AudioSource>();
        auto* m = e->add_component<BgMusicMng>();
        mRunner->step();
        return m;
    }
};

TEST_F(SoundTest, EveryEffectPlaysItsOwnClipOnce) {
    SoundMng* s = MakeSound();
    const std::pair<eSoundDef, std::string_view> table[] = {
        {SOUND_WIN_BATTLE, SoundMng::DEFAULT_CLIPS.mWinBattle},     {SOUND_LOSE_BATTLE, SoundMng::DEFAULT_CLIPS.mLoseBattle},
        {SOUND_DEF_HORN, SoundMng::DEFAULT_CLIPS.mDefSound},        {SOUND_ATK_HORN, SoundMng::DEFAULT_CLIPS.mAtkSound},
        {SOUND_ATK_SPD_BOOST, SoundMng::DEFAULT_CLIPS.mAtkSpd},     {SOUND_SPAWN_SPD_BOOST, SoundMng::DEFAULT_CLIPS.mAtkSpawnSpd},
        {SOUND_TROOP_UNLOCK, SoundMng::DEFAULT_CLIPS.mtroopUnlock},
    };
    for (const auto& [sound, clip] : table) {
        // Emptied for each sound, so the counts below belong to this one call.
        mRec->clear();
        s->PlaySound(sound);
        EXPECT_EQ(mRec->count("play", std::string(clip)), 1) << sound;
        // The count by clip shows that the right sound played; this one, over all clips, shows
        // that nothing else played with it.
        EXPECT_EQ(mRec->count("play"), 1) << sound;
    }
    // ITEM_INFINITY_GEM is expected to share the gold sound when collected, not the gem sound of
    // ITEM_CASH.
    const std::tuple<int, bool, std::string_view> items[] = {
        {ITEM_CASH, true, SoundMng::DEFAULT_CLIPS.mGemCollect},          {ITEM_COIND, true, SoundMng::DEFAULT_CLIPS.mGoldCollect},
        {ITEM_INFINITY_GEM, true, SoundMng::DEFAULT_CLIPS.mGoldCollect}, {ITEM_CASH, false, SoundMng::DEFAULT_CLIPS.mUsedGem},
        {ITEM_COIND, false, SoundMng::DEFAULT_CLIPS.mUsedGold},
    };
    for (const auto& [item, collect, clip] : items) {
        mRec->clear();
        collect ? s->PlayCollectSound(item) : s->PlayUsingItem(item);
        EXPECT_EQ(mRec->count("play", std::string(clip)), 1) << item << (collect ? " collect" : " use");
    }
}

TEST_F(SoundTest, AtVolumeZeroNothingPlaysAtAllAndRaisingItPlaysAgain) {
    SoundMng* s = MakeSound();
    s->SetVolum(0.f);
    mRec->clear();
    s->PlaySound(SOUND_WIN_BATTLE);
    s->PlayCollectSound(ITEM_CASH);
    s->PlayUsingItem(ITEM_COIND);
    // The output must get no play call at all; a call with volume 0 would fail here.
    EXPECT_EQ(mRec->count("play"), 0);
    s->SetVolum(0.5f);
    s->PlaySound(SOUND_WIN_BATTLE);
    ASSERT_EQ(mRec->count("play"), 1);
    // The last logged call carries the volume the effect was played at, so the new setting reached
    // the output and not just the getter.
    EXPECT_FLOAT_EQ(mRec->log().back().volume, 0.5f);
}

TEST_F(SoundTest, VolumesPersistOnlyWhenSavedAndAreClamped) {
    SoundMng* s = MakeSound();
    BgMusicMng* m = MakeMusic();
    EXPECT_FLOAT_EQ(s->GetVolume(), 1.f);
    EXPECT_FLOAT_EQ(m->GetVolume(), 1.f);
    s->SetVolum(0.25f);
    // Above the top of the range, so it is cut to 1. The 0.4 set next shows that the volume can
    // still be lowered afterwards.
    m->SetVolum(1.7f);
    EXPECT_FLOAT_EQ(m->GetVolume(), 1.f);
    m->SetVolum(0.4f);
    // Stores the 0.25 in force at this moment, so the later 0.9 stays in memory and is gone after
    // the restart.
    s->SaveSetting();
    m->SaveSetting();
    s->SetVolum(0.9f);  // moved, never saved: the game ends here

    NewProcess();
    EXPECT_FLOAT_EQ(MakeSound()->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(MakeMusic()->GetVolume(), 0.4f);
    // The keys are written out here, so renaming one, which would lose players' saved volumes,
    // fails the test.
    EXPECT_FLOAT_EQ(engine::prefs().get_float("SoundVolume"), 0.25f);
    EXPECT_FLOAT_EQ(engine::prefs().get_float("MusicVolum"), 0.4f);
}

TEST_F(SoundTest, OneInstanceKeptAcrossScenesALaterCopyRemovesItself) {
    // This scene creates nothing, so the managers found after it is loaded must be the ones that
    // lived through the change.
    mEngine->scenes().register_scene("A", [](engine::Engine&) {});
    SoundMng* first = MakeSound();
    BgMusicMng* music = MakeMusic();
    // This pointer is only compared and never followed, because the second manager removes itself
    // and the pointer may no longer refer to a live object.
    SoundMng* second = MakeSound();
    EXPECT_EQ(SoundMng::Instance(), first);
    EXPECT_NE(SoundMng::Instance(), second);
    mEngine->scenes().load("A");
    mRunner->step();
    EXPECT_EQ(SoundMng::Instance(), first);
    EXPECT_EQ(BgMusicMng::Instance(), music);
    EXPECT_EQ(mEngine->find_objects_of_type<SoundMng>().size(), 1u);
}

TEST_F(SoundTest, MusicStartsWithTheMenuTrackAndSwitchesFromTheStart) {
    // Cleared before the manager is made, because it starts the menu track by itself in its first
    // frame and that call has to be counted.
    mRec->clear();
    BgMusicMng* m = MakeMusic();
    EXPECT_EQ(mRec->count("play", std::string(BgMusicMng::DEFAULT_MENU_MUSIC)), 1);
    EXPECT_TRUE(mRec->log().back().loop);
    // Asked for twice with the same value on purpose: the second call must not be skipped because
    // the track is already playing.
    m->PlayBattleSound(true);
    m->PlayBattleSound(true);
    EXPECT_EQ(mRec->count("play", std::string(BgMusicMng::DEFAULT_BATTLE_MUSIC)), 2) << "each switch starts the track again";
    m->PauseSound();
    EXPECT_EQ(mRec->count("pause"), 1);
    m->ResumseSound();
    EXPECT_EQ(mRec->count("resume"), 1);
    EXPECT_EQ(mRec->count("play", std::string(BgMusicMng::DEFAULT_BATTLE_MUSIC)), 2) << "resume continues, not restarts";
}

TEST_F(SoundTest, AMissingClipIsSilentNotFatal) {
    std::filesystem::remove(Content() / (std::string(SoundMng::DEFAULT_CLIPS.mWinBattle) + ".wav"));
    // Without this a copy of the clip that is still cached could hide the missing file.
    engine::AudioClip::clear_cache();
    SoundMng* s = MakeSound();
    mRec->clear();
    s->PlaySound(SOUND_WIN_BATTLE);
    s->PlaySound(SOUND_LOSE_BATTLE);
    // The first sound has no file and makes no call; the second must still play, so one missing
    // clip doesn't silence the rest.
    EXPECT_EQ(mRec->count("play"), 1);
}

// The shipped content has a clip for every effect and both tracks.
TEST_F(SoundTest, ShippedContentHasEveryClip) {
    // The sounds are generated, so a checkout without them skips the test and doesn't fail it.
    if (!std::filesystem::exists(Shipped() / "Audio")) GTEST_SKIP() << "no generated sounds under content/Audio yet";
    engine::resources::set_content_root(Shipped());
    engine::AudioClip::clear_cache();
    // No frame is run and no audio source is added: only the loading is tried, and each manager
    // must report 0.
    engine::Entity* e = mEngine->create("probe");
    EXPECT_EQ(e->add_component<SoundMng>()->LoadDefaultClips(), 0);
    EXPECT_EQ(e->add_component<BgMusicMng>()->LoadDefaultClips(), 0);
}

}  // namespace
