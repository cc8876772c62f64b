/*
 * Checks the on-screen counters for coins, cash and gems against changes in the inventory. The
 * fixture lays out a one-entry mission list and silent sound files, stocks the inventory, then
 * creates the sound player and the display and runs one frame, so a test begins with settled
 * counters and an empty sound log. Tests change the shared inventory or call the display directly,
 * let frames pass, and read three results: the counter text, the recorded sounds and the mission
 * progress. The inventory changes at once while a visible counter needs time, so a test checks
 * quantities directly but runs frames before it reads a final text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "game/menus/UpdateInventory.h"
#include "game/services/SoundMng.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/RecordingAudio.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

// Coin spending advances this mission. Its requirement of 1000 lies far above the 50 and 20 coins
// spent here, so the expected progress is not cut off.
constexpr const char* kMissions = R"({"mListMission": [
  {"mId": 1, "mType": 3, "mRequirement": 1000, "mInvenItemID": 1, "mNumber": 5}], "mDayOfYear": 0})";

// A screen with the three counters, the sound player and 120 coins, 40 cash, 7 gems held.
class UpdateInventoryTest : public DataFixture {
protected:
    engine::Engine mEngine;
    engine::headless::Runner mRunner{mEngine};
    // Not owned: the audio system takes the backend in SetUp, and this pointer holds only as long
    // as that backend stays installed.
    engine::headless::RecordingAudio* mRec = nullptr;
    UpdateInventory* mDisplay = nullptr;
    engine::ui::Text* mGold = nullptr;
    engine::ui::Text* mGem = nullptr;
    engine::ui::Text* mInfinity = nullptr;

    void SetUp() override {
        DataFixture::SetUp();
        Resource("GameData/dm", kMissions);
        // Both clips need real files under the content folder, in whatever subfolder their names
        // imply, hence the create_directories. 100 zero samples make a valid but silent clip.
        for (std::string_view clip : {SoundMng::DEFAULT_CLIPS.mGoldCollect, SoundMng::DEFAULT_CLIPS.mGemCollect}) {
            const auto file = Content() / (std::string(clip) + ".wav");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << engine::encode_wav(std::vector<std::int16_t>(100, 0), 22050, 1);
        }
        // A clip cached by an earlier test would otherwise be used instead of the files just
        // written.
        engine::AudioClip::clear_cache();
        auto rec = std::make_unique<engine::headless::RecordingAudio>(&mEngine);
        // The raw pointer must be taken before the move below, which leaves rec empty.
        mRec = rec.get();
        mEngine.service<engine::AudioSystem>().set_backend(std::move(rec));

        Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
        // Stocked before the display and the sound player exist, so the tests start at 120, 40 and
        // 7 with no count running.
        inv.AddItem(ITEM_COIND, 120);
        inv.AddItem(ITEM_CASH, 40);
        inv.AddItem(ITEM_INFINITY_GEM, 7);
        GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();

        engine::Entity* player = mEngine.create(std::string(SoundMng::OBJECT_NAME));
        player->add_component<engine::AudioSource>();
        player->add_component<SoundMng>();
        mDisplay = MakeDisplay(true);
        // The frame lets the new components start and fill the texts. Clearing the log afterwards
        // lets each test count its sounds from zero.
        mRunner.step();
        mRec->clear();
    }
    void TearDown() override {
        engine::AudioClip::clear_cache();
        DataFixture::TearDown();
    }

    // Places the counters at x = 10, 20 and 30 so that a target position tells which counter it
    // came from. The texts are linked before the next frame runs. Without withInfinity the third
    // link stays unset and mInfinity keeps its former value.
    UpdateInventory* MakeDisplay(bool withInfinity) {
        engine::Entity* root = mEngine.create("Counters");
        root->set_tag(std::string(UpdateInventory::TAG));
        auto* d = root->add_component<UpdateInventory>();
        const auto counter = [&](const char* name, glm::vec3 at) {
            engine::Entity* e = mEngine.create(name, &root->transform());
            e->transform().set_position(at);
            return e->add_component<engine::ui::Text>();
        };
        mGold = counter("TxGold", {10, 0, 0});
        mGem = counter("TxGem", {20, 0, 0});
        d->TxGold = mGold;
        d->TxGem = mGem;
        if (withInfinity) d->TxInifinityGem = mInfinity = counter("TxInifinityGem", {30, 0, 0});
        return d;
    }
    // Rounds to whole frames at 60 a second: 0.4 s gives 24.5, cut to 24. Without the added half,
    // a product slightly under 24 would lose a frame.
    void Seconds(float s) { mRunner.run_frames(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(UpdateInventoryTest, ShowsTheHeldQuantitiesWhenItStarts) {
    EXPECT_EQ(mGold->text, "120");
    EXPECT_EQ(mGem->text, "40");
    EXPECT_EQ(mInfinity->text, "7");
    EXPECT_EQ(mDisplay->GetTargetPosition(ITEM_CASH), glm::vec3(20, 0, 0));
    // Books have no counter of their own; their target falls back to the coin counter at x = 10.
    EXPECT_EQ(mDisplay->GetTargetPosition(ITEM_BOOK), glm::vec3(10, 0, 0));
}

TEST_F(UpdateInventoryTest, SpendingCoinsCountsTheCounterDownWithTheGoldSoundAndTheMission) {
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, -50);
    // The held quantity is already 70 although no frame has run; only the shown text lags behind.
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), 70);
    EXPECT_EQ(mRec->count("play", std::string(SoundMng::DEFAULT_CLIPS.mGoldCollect)), 1);
    EXPECT_EQ(GameFeatures::DailyMissionSystem::Instance().GetConfig().mListMission.at(0).mCurrentProcess, 50);

    // 24 frames in, the text must lie strictly between 120 and 70. After 54 frames in total the
    // count must be over.
    Seconds(0.4f);
    const int midway = std::stoi(mGold->text);
    EXPECT_LT(midway, 120);
    EXPECT_GT(midway, 70);
    Seconds(0.5f);
    EXPECT_EQ(mGold->text, "70");
}

TEST_F(UpdateInventoryTest, AGainCountsUpAtOnceFromTheShownTextToTheHeldQuantity) {
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, 25);
    EXPECT_EQ(mRec->count("play", std::string(SoundMng::DEFAULT_CLIPS.mGemCollect)), 1);
    Seconds(0.4f);
    const int midway = std::stoi(mGem->text);
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 65);
    Seconds(0.5f);
    EXPECT_EQ(mGem->text, "65");

    // A caller's own call after its collect effect changes nothing more: the counter is already
    // on the quantity, and no second sound plays.
    mDisplay->UpdateResource(ITEM_CASH, 25);
    Seconds(1.f);
    EXPECT_EQ(mGem->text, "65");
    EXPECT_EQ(mRec->count("play"), 1);

    // The count starts from what is shown (a text that is no number counts from 0).
    mGold->text = "not a number";
    // The 30 is not the amount counted: the text runs from 0 up to the held 120.
    mDisplay->UpdateResource(ITEM_COIND, 30);
    Seconds(0.4f);
    EXPECT_LT(std::stoi(mGold->text), 120);
    Seconds(0.5f);
    EXPECT_EQ(mGold->text, "120");
}

TEST_F(UpdateInventoryTest, OverlappingChangesEndOnTheLastQuantity) {
    Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    // The held quantity goes 120, 70, 870, 333. Each later change arrives while the previous count
    // is still running, and AdjustNumOfItem sets the quantity outright instead of adding, so the
    // end is 333 and not 1203.
    inv.AddItem(ITEM_COIND, -50);
    Seconds(0.3f);
    inv.AddItem(ITEM_COIND, 800);  // while the spend still counts down
    Seconds(0.2f);
    inv.AdjustNumOfItem(ITEM_COIND, 333);
    Seconds(1.f);
    EXPECT_EQ(mGold->text, "333");
    EXPECT_EQ(inv.GetQuantityById(ITEM_COIND), 333);
}

TEST_F(UpdateInventoryTest, AHiddenScreenIsSetAtOnceAndShowsTheQuantityWhenShownAgain) {
    mDisplay->entity().set_active(false);
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, 80);
    // 120 + 80, with no frame run since the change.
    EXPECT_EQ(mGold->text, "200");
    EXPECT_EQ(mRec->count("play"), 0);  // nobody to hear it

    // A change the inventory cannot tell (the profile read again) shows when the screen comes back.
    PlayerProfile::Instance().GetInventoryProfile().GetItemDefByID(ITEM_CASH)->mNumOfItem = 99;
    // Activation itself refreshes the texts, as no frame runs before the checks.
    mDisplay->entity().set_active(true);
    EXPECT_EQ(mGem->text, "99");
    EXPECT_EQ(mGold->text, "200");
}

TEST_F(UpdateInventoryTest, OtherItemsAndAMissingInfinityCounterAreIgnored) {
    mDisplay->UpdateResource(ITEM_BOOK, 5);
    mDisplay->TxInifinityGem.reset();
    // Only the display's link was reset; the text object lives on, which is why its 7 can still be
    // read below.
    mDisplay->UpdateResource(ITEM_INFINITY_GEM, 5);
    Seconds(1.f);
    EXPECT_EQ(mRec->count("play"), 0);
    EXPECT_EQ(mInfinity->text, "7");
}

TEST_F(UpdateInventoryTest, WithoutADisplayTheSpendStillHappens) {
    mDisplay->entity().destroy();
    // Lets the destruction finish, so the spend meets no display at all.
    mRunner.step();
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, -20);
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), 100);
    EXPECT_EQ(GameFeatures::DailyMissionSystem::Instance().GetConfig().mListMission.at(0).mCurrentProcess, 20);
}

}  // namespace
