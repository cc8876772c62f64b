#include "game/castle/CastleDefenceMng.h"

#include "engine/ui/FrameCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/io/Preferences.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/castle/CastleCoins.h"
#include "game/castle/CastleMainMenu.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/castle/EnemySpawnMng.h"
#include "game/castle/EnergyCtrl.h"
#include "game/castle/FailMenu.h"
#include "game/castle/TroopBtnCtrl.h"
#include "game/castle/WinBattlePopup.h"
#include "game/castle/newShopMng.h"
#include "game/data/ArmyConfig.h"
#include "game/data/ArmyType.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopMng.h"
#include "game/data/eITEM_ID.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/Popups.h"

#include <algorithm>
#include <vector>

CastleDefenceMng* CastleDefenceMng::Instance() { return engine::SingleInstance<CastleDefenceMng>::get(); }

void CastleDefenceMng::on_create() {
    if (!engine::SingleInstance<CastleDefenceMng>::claim(engine(), *this)) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }

    // Before any object of the scene starts: every page reads the profile and the tables.
    engine::log::info("LoadData profile ");
    PlayerProfile::Instance().LoadData();
    ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
    // Read here already: a chest opened before the first frame draws with this stage's rates.
    mLevel = std::max(1, engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1));
}

void CastleDefenceMng::on_start() {
    // Loaded once per process: every load of "MainGame" comes here, and the list is appended to.
    if (!ShopMng::Instance().IsInitDone()) ShopMng::Instance().InitShop();
    AnalyticsMng::Instance().Init();
    MigrateLegacyCoins();
    ShowLoadNotice();
    LinkedChestMenu();

    // The castle-defence mode's start, as far as its parts are in the scene.
    mCoin = CastleCoins::Get();
    mCash = CastleCoins::GetCash();
    // A damaged counter (0, negative) reads as the first stage rather than a stage that does not exist.
    mLevel = std::max(1, engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1));
    if (mCoinTxt) mCoinTxt->set_text(std::to_string(mCoin));
    if (mCashTxt) mCashTxt->set_text(std::to_string(mCash));
    ShowStage();
    PlayMusic(mCastleAudio);
    ShowMarkers();
    ListenToCastles();
    if (mWinPopup) {
        engine::Ref<CastleDefenceMng> self(this);
        mWinPopup->battleEnded.add([self] {
            if (self) self->OnBattleEnded();
        });
        mWinPopup->coinsChanged.add([self] {
            if (self) self->OnInventoryUpdate();
        });
        if (!mWinPopup->mChestmenu) mWinPopup->mChestmenu = LinkedChestMenu();
    }
    if (mFailPopup) {
        engine::Ref<CastleDefenceMng> self(this);
        mFailPopup->battleEnded.add([self] {
            if (self) self->OnBattleEnded();
        });
    }
    if (mMainMenu) {
        engine::Ref<CastleDefenceMng> self(this);
        mMainMenu->playPressed.add([self] {
            if (self) self->OnStartGame();
        });
    }
    if (mListCharBtn) {
        engine::Ref<CastleDefenceMng> self(this);
        for (engine::Transform* t : mListCharBtn->transform().children())
            if (auto* btn = t->entity().get_component<TroopBtnCtrl>()) {
                btn->mSend = [self](int num, int troopId) {
                    if (self) self->SpawnEnemyAtCastle(num, troopId);
                };
                if (!btn->mSoundPlayer) btn->mSoundPlayer = mSoundPlayer;
            }
    }
    // A chest won but not opened when the game was closed is opened now, its cards granted at once.
    if (const int pending = WinBattlePopup::PendingChest(); pending >= 0 && mWinPopup) {
        if (ChestMenuCtrl* chest = LinkedChestMenu()) {
            chest->OnEnter(static_cast<eChestType>(pending), false);
            WinBattlePopup::ClearPendingChest();
        }
    }
}

void CastleDefenceMng::tick() {
    if (fps) engine::ui::update_frame_counter(*fps, "FPS: ");
}

CastleStageReward CastleDefenceMng::StageReward(int s) {
    CastleStageReward r;
    r.coins = s % 5 == 0 ? 150 * s + 240 : 50 * s + 80;
    r.cash = s % 3 == 0 || s % 10 == 0 ? (s / 5) * 5 : 0;
    // The rare chest every tenth stage; a normal one every third, and on the first stage for a
    // start.
    if (s % 10 == 0) {
        r.chest = static_cast<int>(eChestType::CHEST_RARE);
    } else if (s == 1 || s % 3 == 0) {
        r.chest = static_cast<int>(eChestType::CHEST_NORMAL);
    }
    return r;
}

void CastleDefenceMng::ShowStage() {
    if (mStageTxt) mStageTxt->set_text("STAGE " + std::to_string(mLevel));
}

void CastleDefenceMng::ShowMarkers() {
    if (mChestBattlIcon) mChestBattlIcon->set_active(IsChestStage(mLevel));
    if (mBossBattleIcon) mBossBattleIcon->set_active(IsBossStage(mLevel));
}

void CastleDefenceMng::ShowObstacles(int set) {
    if (mObsList) {
        const auto& sets = mObsList->transform().children();
        for (std::size_t i = 0; i < sets.size(); ++i) sets[i]->entity().set_active(static_cast<int>(i) == set);
    }
    if (mObstaclesChanged) mObstaclesChanged(set);
}

void CastleDefenceMng::PlayMusic(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!mBGMusicPlayer || !clip) return;
    mBGMusicPlayer->clip = clip;
    mBGMusicPlayer->loop = true;
    mBGMusicPlayer->play();
}

void CastleDefenceMng::ListenToCastles() {
    if (mCastlesLinked) return;
    mCastlesLinked = true;
    engine::Ref<CastleDefenceMng> self(this);
    for (TowerCtrl* castle : {mPlayerCaster.get(), mEnemyCastle.get()}) {
        if (!castle) continue;
        castle->mSoundPlayer = mSoundPlayer;
        // The player's castle carries the player's tag; whichever else falls is the enemy's.
        const int id = castle->entity().compare_tag(CELL_TAG) ? 0 : 1;
        castle->mOnFallen.add([self, id] {
            if (self) self->OnCastleDie(id);
        });
    }
}

EnergyCtrl* CastleDefenceMng::Energy() const { return mEnergy ? mEnergy.get() : EnergyCtrl::Instance(); }

void CastleDefenceMng::OnStartGame() {
    if (mInBattle) return;
    mInBattle = true;
    mBattleOver = false;
    const int stage = mLevel;
    PlayMusic(engine::Random::range(0, 2) == 0 ? mBattle1Aud : mBattle2Aud);
    ShowObstacles(ObstacleIndex(stage));
    for (TowerCtrl* castle : {mPlayerCaster.get(), mEnemyCastle.get()})
        if (castle) castle->Restart();
    if (mEnemyCastle) mEnemyCastle->StartLvl(stage);
    if (mEnemySpawner) mEnemySpawner->StartSpawn(stage);
    if (EnergyCtrl* energy = Energy()) energy->SetActiveEnergy(true);
    if (mListCharBtn)
        for (engine::Transform* t : mListCharBtn->transform().children())
            if (auto* btn = t->entity().get_component<TroopBtnCtrl>()) btn->StartLvl(stage);
    if (mLvlTxt) mLvlTxt->set_text("Stage " + std::to_string(stage));
    if (mTroopOnMap) mTroopOnMap->set_active(false);
    if (mAPMenu) mAPMenu->set_active(true);
    battleStarted.invoke(stage);
}

void CastleDefenceMng::OnCastleDie(int id) { start_routine(ReceiveSignalCastleDie(id)); }

engine::Routine CastleDefenceMng::ReceiveSignalCastleDie(int id) {
    // The first castle to fall decides: the other one falling in the same fight (a last troop's
    // blow, a shell in flight) neither pays a second time nor turns a win into a defeat.
    if (!mInBattle || mBattleOver) co_return;
    mBattleOver = true;
    mLastWon = id == 1;
    if (mEnemySpawner) mEnemySpawner->StopSpawn();
    if (EnergyCtrl* energy = Energy()) energy->mActiveEnergy = false;
    engine().for_each_with_tag(CELL_TAG, [](engine::Entity* e) {
        if (auto* c = e->get_component<CharacterBehavior>()) c->Victory();
    });
    const int s = mLevel;
    // Decided here, before the pause: the counter grows at the victory itself, so leaving the
    // game during the pause neither loses the stage nor plays it twice.
    if (mLastWon) {
        mWonStage = s;
        mLevel = s + 1;
        engine::prefs().set_int(GlobalDefine::PREF_PLAYER_STAGE, mLevel);
    } else {
        AnalyticsMng::Instance().LogEvent("FailLvl", "lvl", s);
    }
    battleDecided.invoke(mLastWon);
    co_await engine::seconds(FALL_PAUSE);
    if (mLastWon) {
        if (mSoundPlayer && mVictoryAu) mSoundPlayer->play_one_shot(mVictoryAu);
        const CastleStageReward r = StageReward(s);
        if (mWinPopup) {
            mWinPopup->OnShow(r.coins, r.cash, r.chest);
        } else {
            // No popup to show it in: paid all the same.
            CastleCoins::AddCash(r.cash);
            UpdatePlayerCoin(CastleCoins::Get() + r.coins);
        }
        ShowStage();
        if (mBGMusicPlayer) mBGMusicPlayer->stop();
    } else {
        if (mSoundPlayer && mLostBattleAud) mSoundPlayer->play_one_shot(mLostBattleAud);
        if (mFailPopup) mFailPopup->OnShow(mCoin, mCash);
    }
    call_after(&CastleDefenceMng::DestroyAllChar, CLEAR_DELAY);
}

void CastleDefenceMng::SpawnEnemyAtCastle(int num, int troopId) {
    if (!mInBattle || mBattleOver) return;
    const ArmyDefine* a = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(troopId);
    const int lvl = a ? std::max(1, a->ArmyLevel) : 1;
    const glm::vec3 pos = mSpawnPos ? mSpawnPos->transform().position() : transform().position();
    SpawnEnemy(num, troopId, lvl, pos);
}

void CastleDefenceMng::SpawnEnemy(int numOfTroop, int charId, int level, glm::vec3 worldPos) {
    start_routine(GenerateTroop(numOfTroop, charId, level, worldPos));
}

engine::Routine CastleDefenceMng::GenerateTroop(int numOfTroop, int troopId, int lvl, glm::vec3 pos) {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId);
    const TroopAttribute* attr = cfg ? cfg->GetConfigBylevel(lvl) : nullptr;
    if (!cfg || !attr) {
        engine::log::error("castle: no troop ", troopId, " at level ", lvl, " in the troop table");
        co_return;
    }
    for (int i = 0; i < numOfTroop; ++i) {
        // A battle decided while the troops file out sends no more of them onto a field being cleared.
        if (mBattleOver) co_return;
        engine::Entity* troop = engine().instantiate(cfg->GetGamePrefabPath(), pos);
        if (auto* c = troop ? troop->get_component<CharacterBehavior>() : nullptr) {
            c->SetUpAttribute(*attr);
            c->SetTroopID(troopId);
            c->SetAtkType(TroopAtkTypeFromRange(attr->mAtkRange));
            c->SetupLevel(lvl);
        }
        co_await engine::seconds(TROOP_GAP);
    }
}

void CastleDefenceMng::UpdatePlayerCoin(int newValue) {
    CastleCoins::Set(newValue);
    mCoin = CastleCoins::Get();
    if (mCoinTxt) mCoinTxt->set_text(std::to_string(mCoin));
}

void CastleDefenceMng::DestroyAllChar() {
    std::vector<engine::Entity*> doomed;
    engine().for_each_with_tag(CELL_TAG, [&](engine::Entity* e) {
        if (e->get_component<CharacterBehavior>()) doomed.push_back(e);
    });
    engine().for_each_with_tag(VIRUS_TAG, [&](engine::Entity* e) {
        if (e->get_component<CharacterBehavior>() || e->get_component<BossBehavior>()) doomed.push_back(e);
    });
    for (engine::Entity* e : doomed) e->destroy();
}

ChestMenuCtrl* CastleDefenceMng::LinkedChestMenu() {
    ChestMenuCtrl* chest = mChestMenu ? mChestMenu->get_component<ChestMenuCtrl>() : nullptr;
    if (!chest) chest = engine().find_object_of_type<ChestMenuCtrl>(true);
    if (chest && mLinkedChest.get() != chest) {
        // A chest won in a castle battle ends that battle's business when it is closed.
        mLinkedChest = chest;
        chest->battleChestClosed.add([self = engine::Ref<CastleDefenceMng>(this)] {
            if (self) self->OnBattleEnded();
        });
    }
    return chest;
}

ChestMenuCtrl* CastleDefenceMng::FindChestMenu() {
    if (ChestMenuCtrl* chest = LinkedChestMenu()) return chest;
    // Coins are already spent on the pack: a scene without the panel still gets the cards.
    engine::log::warn("BuyChest: no chest panel in the scene; the cards are granted without being shown");
    engine::Entity* obj = engine().create(std::string(ChestMenuCtrl::OBJECT_NAME));
    auto* chest = obj->add_component<ChestMenuCtrl>();
    ChestMenuCtrl::SetMainScenePools(*chest);
    mChestMenu = obj;
    return LinkedChestMenu();
}

void CastleDefenceMng::OnBuyChest() {
    FindChestMenu()->OnEnter(eChestType::CHEST_NORMAL, false);
    AnalyticsMng::Instance().LogEvent("BuyChest", "Lvl", mLevel);
    OnInventoryUpdate();
}

void CastleDefenceMng::OnInventoryUpdate() {
    mCoin = CastleCoins::Get();
    mCash = CastleCoins::GetCash();
    if (mCoinTxt) mCoinTxt->set_text(std::to_string(mCoin));
    if (mCashTxt) mCashTxt->set_text(std::to_string(mCash));
    if (mShopMenu) mShopMenu->UpdateUI();
}

void CastleDefenceMng::OnBattleEnded() {
    ++BattleCounter;
    GameFeatures::AdsMng* ads = GameFeatures::AdsMng::Instance();
    if (ads && ads->IsInterAdsReady() && BattleCounter >= AnalyticsMng::Instance().mNumOflvlShowAds) {
        BattleCounter = 0;
        engine::Engine* eng = &engine();
        ads->ShowInterAds([eng] { eng->clock().set_time_scale(1.f); });
    }
    const bool wasBattle = mInBattle;
    mInBattle = false;
    if (mMainMenu) mMainMenu->OnEnter();
    if (mAPMenu) mAPMenu->set_active(false);
    if (mTroopOnMap) mTroopOnMap->set_active(true);
    for (TowerCtrl* castle : {mPlayerCaster.get(), mEnemyCastle.get()})
        if (castle) castle->Restart();
    // "WinLvl" is a victory's report, with the stage won (a battle's chest comes only from one); a
    // defeat sent "FailLvl" when its castle fell.
    const bool lost = mBattleOver && !mLastWon;
    if (!lost) AnalyticsMng::Instance().LogCastleWinLvl(mWonStage > 0 ? mWonStage : mLevel);
    mBattleOver = false;
    if (wasBattle) ShowObstacles(-1);
    PlayMusic(mCastleAudio);
    ShowMarkers();
    OnInventoryUpdate();
    backOnMap.invoke();
}

void CastleDefenceMng::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<CastleDefenceMng>::release(engine(), *this);
}

int CastleDefenceMng::MigrateLegacyCoins() {
    const int coins = engine::prefs().get_int(GlobalDefine::PREF_USER_COIN, 0);
    if (coins < 1) return 0;
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inventory = profile.GetInventoryProfile();
    const bool hadRow = inventory.GetItemDefByID(ITEM_COIND) != nullptr;
    const int before = inventory.GetQuantityById(ITEM_COIND);
    inventory.AddItem(ITEM_COIND, coins);
    // The key is cleared only once the coins are safely in the save, so a failed write moves them
    // again at the next start instead of losing them.
    if (!profile.SaveProfile()) {
        engine::log::error("legacy coins: the profile could not be saved; \"", GlobalDefine::PREF_USER_COIN,
                           "\" is kept for the next start");
        // Taken back quietly: this is no spending of the player's.
        if (hadRow) inventory.AdjustNumOfItem(ITEM_COIND, before);
        return 0;
    }
    engine::prefs().set_int(GlobalDefine::PREF_USER_COIN, -1);
    return coins;
}

bool CastleDefenceMng::ShowLoadNotice() {
    if (!Popups::Available()) return false;
    std::optional<std::string> notice = PlayerProfile::TakeLoadNotice();
    if (!notice) return false;
    return Popups::Show(std::move(*notice), POPUP_CONFIRM);
}
