// The settings popup: volumes heard at once and kept only on closing, the icons, the sign-in
// button's toggle and label, and the popup's slides (none while a battle is paused).
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Ui.h"
#include "game/app/GameMng.h"
#include "game/data/GlobalDefine.h"
#include "game/menus/SettingMenu.h"
#include "game/services/BgMusicMng.h"
#include "game/services/SoundMng.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

// Runs the popup with both volume managers on a headless engine. Tests move its sliders and call
// its handlers directly, and NewProcess() shows which changes would outlast the game.
class SettingMenuTest : public DataFixture {
protected:
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
    SettingMenu* mMenu = nullptr;

    void SetUp() override {
        DataFixture::SetUp();
        // Must come before NewProcess(), which builds the popup and the managers from this
        // content.
        engine::resources::set_content_root(Shipped());
        NewProcess();
    }
    void TearDown() override {
        // The time scale is static and the slide test leaves it at 0; without this line the next
        // test would start paused.
        engine::Time::set_time_scale(1.f);
        // The runner was built on a reference to the engine, so it goes first.
        mRunner.reset();
        mEngine.reset();
        DataFixture::TearDown();
    }
    // A new engine with the preferences read from the data folder again, as at the next start.
    void NewProcess() {
        mRunner.reset();
        mEngine.reset();
        engine::set_data_dir(Data());
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        mEngine->build([&] {
            engine::Entity* s = mEngine->create(std::string(SoundMng::OBJECT_NAME));
            s->add_component<engine::AudioSource>();
            s->add_component<SoundMng>();
            engine::Entity* m = mEngine->create(std::string(BgMusicMng::OBJECT_NAME));
            m->add_component<engine::AudioSource>();
            m->add_component<BgMusicMng>();
        });
        // mMenu is replaced on each call. A pointer to the menu or its widgets taken before
        // NewProcess() is dangling after it.
        engine::Entity* canvas = engine::ui::make_canvas(*mEngine, "MainCanVas");
        mMenu = SettingMenu::Create(*mEngine, &canvas->transform());
        // One frame lets the new components start before a test touches them.
        mRunner->step();
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number doesn't lose
    // one: 0.05 s gives 3 frames and 0.4 s gives 24.
    void RunFor(double s) { mRunner->run_frames(static_cast<int>(s * 60.0 + 0.5)); }
    bool Shown() const { return mMenu->entity().active_self(); }
    // The offset from the popup's anchor; zero is its resting place, which the slide test waits
    // for.
    glm::vec2 PopupPos() const { return engine::ui::RectTransform::of(*mMenu->mPopupNode)->anchored_position(); }
    static float Sound() { return SoundMng::Instance()->GetVolume(); }
    static float Music() { return BgMusicMng::Instance()->GetVolume(); }
};

TEST_F(SettingMenuTest, StartsHiddenAndOpensWithTheStoredVolumes) {
    EXPECT_FALSE(Shown());
    // The volumes go straight into the preferences, and it takes the new start to bring them to
    // the managers and sliders. Exactly 0 must give the "off" picture, while 0.4 must still give
    // the "on" one.
    engine::prefs().set_float(GlobalDefine::PREF_SOUND_VOLUME, 0.f);
    engine::prefs().set_float(GlobalDefine::PREF_MUSIC_VOLUME, 0.4f);
    NewProcess();
    mMenu->OnEnter();
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(mMenu->mSoundSlider->value(), 0.f);
    EXPECT_FLOAT_EQ(mMenu->mMusicSlider->value(), 0.4f);
    EXPECT_EQ(mMenu->mSoundIcon->sprite, mMenu->mSoundOffSprite);
    EXPECT_EQ(mMenu->mMusicIcon->sprite, mMenu->mMusicOnSprite);
}

TEST_F(SettingMenuTest, SlidersAreHeardAtOnceButKeptOnlyOnClosing) {
    mMenu->OnEnter();
    mMenu->mSoundSlider->set_value(0.f);
    mMenu->mMusicSlider->set_value(0.25f);
    EXPECT_FLOAT_EQ(Sound(), 0.f);
    EXPECT_FLOAT_EQ(Music(), 0.25f);
    EXPECT_EQ(mMenu->mSoundIcon->sprite, mMenu->mSoundOffSprite);
    EXPECT_EQ(mMenu->mMusicIcon->sprite, mMenu->mMusicOnSprite);

    // The game ends with the popup open: the next start has the old volumes.
    NewProcess();
    // Nothing was saved before this point, so both volumes fall back to the default of 1 and not
    // to the 0 and 0.25 set above.
    EXPECT_FLOAT_EQ(Sound(), 1.f);
    EXPECT_FLOAT_EQ(Music(), 1.f);

    mMenu->OnEnter();
    mMenu->mSoundSlider->set_value(0.6f);
    mMenu->mMusicSlider->set_value(0.f);
    EXPECT_EQ(mMenu->mMusicIcon->sprite, mMenu->mMusicOffSprite);
    // OnExit() is what saves. Both values must survive the restart, including the 0, which must
    // not be taken for a missing setting.
    mMenu->OnExit();
    NewProcess();
    EXPECT_FLOAT_EQ(Sound(), 0.6f);
    EXPECT_FLOAT_EQ(Music(), 0.f);
}

TEST_F(SettingMenuTest, SlidesInAndOutExceptOverAPausedBattle) {
    mMenu->OnEnter();
    // After 3 frames the slide is still under way; with the 24 frames that follow it must have
    // ended.
    RunFor(0.05);
    EXPECT_NE(PopupPos(), glm::vec2(0.f));  // on its way in
    RunFor(0.4);
    EXPECT_EQ(PopupPos(), glm::vec2(0.f));
    mMenu->OnExit();
    EXPECT_TRUE(Shown());  // still sliding out
    RunFor(0.4);
    EXPECT_FALSE(Shown());

    // A slide that runs on scaled time would never move at scale 0. So the popup has to be in
    // place, and later gone, within the call itself; no frame is run in between.
    engine::Time::set_time_scale(0.f);
    mMenu->OnEnter();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(PopupPos(), glm::vec2(0.f));
    mMenu->OnExit();
    EXPECT_FALSE(Shown());
}

TEST_F(SettingMenuTest, SignInButtonTogglesTheGameServices) {
    auto& social = GameFeatures::SocialManager::GetInstance();
    mMenu->OnEnter();
    EXPECT_EQ(mMenu->GetSignInLabel(), SettingMenu::LABEL_LOG_IN);

    // A fresh install: "LoginGPS" reads 1 but nobody is signed in, so "Log In" signs in.
    engine::prefs().set_int(GlobalDefine::PREF_LOGIN_GPS, 1);
    ASSERT_FALSE(social.IsLoggedIn());
    // The button goes by the real sign-in state and not by the stored flag. Going by the flag,
    // this first press would sign out a player who was never signed in.
    mMenu->LoginSNS();
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_LOGIN_GPS, -1), 1);
    EXPECT_TRUE(social.IsLoggedIn());
    EXPECT_EQ(mMenu->GetSignInLabel(), SettingMenu::LABEL_LOG_OUT);

    mMenu->OnExit();
    // Opening the popup again must work the label out from the current state, not put back the
    // first one.
    mMenu->OnEnter();
    EXPECT_EQ(mMenu->GetSignInLabel(), SettingMenu::LABEL_LOG_OUT);

    mMenu->LoginSNS();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_LOGIN_GPS, -1), 0);
    EXPECT_FALSE(social.IsLoggedIn());
    EXPECT_EQ(mMenu->GetSignInLabel(), SettingMenu::LABEL_LOG_IN);
}

TEST_F(SettingMenuTest, TappingTheSliderOnScreenChangesTheVolume) {
    mMenu->OnEnter();
    // The slide has to end before the rectangle is read, or the tap would land where the bar no
    // longer is.
    RunFor(0.5);
    const auto rect = engine::ui::RectTransform::of(mMenu->mSoundSlider->entity())->screen_rect();
    // A quarter of the way along the bar.
    mRunner->tap(mEngine->clock().frame_count() + 1, {rect.min.x + rect.size.x * 0.25f, rect.center().y});
    RunFor(0.1);
    // Accepts 0.20 to 0.30. The starting volume of 1 is far outside, so a tap that missed the bar
    // would fail here.
    EXPECT_NEAR(Sound(), 0.25f, 0.05f);
}

}  // namespace
