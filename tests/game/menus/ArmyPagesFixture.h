#pragma once
// The real main scene with helpers for the army pages: the player's cash, the analytics events
// sent, the profile as read back from its save.
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/eITEM_ID.h"
#include "game/menus/MenuMng.h"
#include "game/menus/PopupMng.h"
#include "game/services/AnalyticsMng.h"
#include "tests/game/menus/MainMapFixture.h"

class ArmyPagesFixture : public MainMapFixture {
protected:
    // A first start of the game again: an empty data folder, a fresh context, tables and scene
    // (for a table of cases in one test).
    void Fresh() {
        mRunner.reset();
        mEngine.reset();
        // The previous case's save goes too: each case starts from the initial profile.
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        Restart();
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
        ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
        BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
        RewardPathSystem::Instance().InitReward();
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
    }
    static int Cash() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH); }
    // Sets the cash to exactly `n`.
    static void SetCash(int n) { PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, n - Cash()); }
    static bool Sent(const std::string& name, const std::string& param, int value) {
        for (const auto& ev : AnalyticsMng::Instance().GetSentEvents())
            if (ev.name == name && ev.param == param && ev.value == value) return true;
        return false;
    }
    static int SentCount(const std::string& name) {
        int n = 0;
        for (const auto& ev : AnalyticsMng::Instance().GetSentEvents()) n += ev.name == name;
        return n;
    }
    // The saved profile, read back as the next start would.
    PlayerProfile& Saved() {
        ReloadProfile();
        return PlayerProfile::Instance();
    }
    static std::string PopupText() {
        PopupMng* p = PopupMng::Instance();
        return p && p->IsPopupShown() && p->mTextInfo ? p->mTextInfo->text : std::string();
    }
    template <class Page>
    Page* Enter(eMenuDef def, engine::Ref<engine::Entity> MenuMng::*slot) {
        MenuMng* menus = MenuMng::Instance();
        menus->EnterMenu(def);
        Frames(1);
        engine::Entity* page = (menus->*slot).get();
        return page ? page->get_component<Page>() : nullptr;
    }
};
