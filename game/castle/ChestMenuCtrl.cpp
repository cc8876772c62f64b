#include "game/castle/ChestMenuCtrl.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/castle/CardCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/Popups.h"

namespace ui = engine::ui;

namespace {
constexpr const char* kUnknownTroopIcon = "Sprites/UI/troop_unknown";

bool Contains(const std::vector<int>& pool, int id) { return std::find(pool.begin(), pool.end(), id) != pool.end(); }
}  // namespace

int ChestMenuCtrl::CastleStage() { return engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1); }

void ChestMenuCtrl::SetMainScenePools(ChestMenuCtrl& chest) {
    chest.ListNormalTroopId = {0, 1, 2};  // spearman, archer, swordsman
    chest.ListRareTroopId = {3, 4};       // horseman, mage
    chest.ListEpicTroopID = {5};          // warrior
    chest.ListLegendTroopID = {6};        // samurai knight
    // Golem, war machine and dragon (7, 50, 51) come only from their shop packs.
}

int ChestMenuCtrl::GetTroopType(int id) const {
    if (Contains(ListNormalTroopId, id)) return 0;
    if (Contains(ListRareTroopId, id)) return 1;
    if (Contains(ListEpicTroopID, id)) return 2;
    if (Contains(ListLegendTroopID, id)) return 3;
    return 0;
}

int ChestMenuCtrl::TotalCards() const {
    int n = 0;
    for (const auto& [id, count] : mTroopDict) n += count;
    return n;
}

void ChestMenuCtrl::ClearCards() {
    if (!mChestPanel) return;
    // Detached first: destruction waits for the frame's end, and the new cards must not sit
    // beside the old ones in the panel's layout until then.
    const std::vector<engine::Transform*> old = mChestPanel->transform().children();
    for (engine::Transform* t : old) {
        if (!t->entity().get_component<CardCtrl>()) continue;
        t->set_parent(nullptr, false);
        t->entity().destroy();
    }
}

void ChestMenuCtrl::OnEnter(eChestType chestType, bool isFromBattle) {
    // 1.
    mTroopDict.clear();
    FromBattle = isFromBattle;
    mCurrentChestType = chestType;
    EpicTroopRate = 5;
    LegendTroopRate = 1;

    // 2. A chest opened while the last one is still dealing its cards replaces it on screen; the
    // last one's cards are already in the profile.
    if (mCardsRoutine.running()) stop_routine(mCardsRoutine);
    ClearCards();
    if (mClaimBtn) mClaimBtn->set_active(false);
    if (mBurstFlash) mBurstFlash->set_active(false);
    if (mChestImage) mChestImage->entity().set_active(true);
    entity().set_active(true);

    // 3.
    int cards = NormalChestValue;
    std::string picture = SpriteNormalChest;
    switch (chestType) {
        case eChestType::CHEST_RARE:
            picture = SpriteRareChest;
            cards = RareChestValue;
            break;
        case eChestType::CHEST_NORMAL:
            EpicTroopRate = 4;
            LegendTroopRate = 0;
            break;
        default:
            break;  // a value from outside: a normal chest with the rates of step 1
    }
    if (mChestImage) mChestImage->sprite = picture;

    // 4. Kept in the fields: later chests of this panel start from these thresholds.
    if (CastleStage() <= LOW_STAGE_MAX) {
        LegendTroopRate = 0;
        RareTroopRate = 8;
        EpicTroopRate = 2;
    }

    // 5.
    for (int i = 0; i < cards; ++i) DrawCard();
    // 6.
    UpdateProfile();
    // 7.
    if (entity().active_in_hierarchy()) {
        mCardsRoutine = start_routine(GenerateTroopCards());
    } else {
        engine::log::warn("chest: the panel's parent is hidden; the cards are granted but not shown");
    }
}

void ChestMenuCtrl::DrawCard() {
    const int a = engine::Random::range(1, DRAW_MAX + 1);
    // Rarest first, as the thresholds nest.
    const std::array<const std::vector<int>*, 4> byRarity{&ListLegendTroopID, &ListEpicTroopID, &ListRareTroopId, &ListNormalTroopId};
    std::size_t rarity = 3;
    if (a <= LegendTroopRate) {
        rarity = 0;
    } else if (a <= EpicTroopRate) {
        rarity = 1;
    } else if (a <= RareTroopRate) {
        rarity = 2;
    }
    // A pool the scene left empty gives its card from the next commoner pool rather than from
    // nowhere: the chest always holds its number of cards.
    while (rarity < byRarity.size() && byRarity[rarity]->empty()) ++rarity;
    if (rarity == byRarity.size()) {
        engine::log::error("chest: every troop pool is empty; no card drawn");
        return;
    }
    const std::vector<int>& pool = *byRarity[rarity];
    const int id = pool[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(pool.size())))];
    for (auto& entry : mTroopDict) {
        if (entry.first == id) {
            ++entry.second;
            return;
        }
    }
    mTroopDict.emplace_back(id, 1);
}

void ChestMenuCtrl::UpdateProfile() {
    AnalyticsMng::Instance().LogEvent("OpenChest", "ChestType", static_cast<int>(mCurrentChestType));
    PlayerProfile& profile = PlayerProfile::Instance();
    for (const auto& [id, count] : mTroopDict) profile.GetArmyProfile().AddTroopCards(id, count);
    if (!profile.SaveProfile()) engine::log::error("chest: the profile could not be saved; the cards stay in memory");
}

engine::Routine ChestMenuCtrl::GenerateTroopCards() {
    co_await engine::seconds(BURST_DELAY);
    if (mChestImage) mChestImage->entity().set_active(false);
    if (mExploseVFX) mExploseVFX->play();
    if (engine::Entity* flash = mBurstFlash.get()) {
        flash->set_active(true);
        flash->transform().set_local_scale(glm::vec3(0.3f));
        engine::tween::scale(flash->transform(), 1.25f, 0.45f).ease(engine::Ease::OutBack);
        if (auto* img = flash->get_component<ui::Image>()) {
            img->set_alpha(1.f);
            ui::tween_color_alpha(*img, 0.f, CLAIM_DELAY).delay(0.3f);
        }
    }
    co_await engine::seconds(CLAIM_DELAY);
    if (mBurstFlash) mBurstFlash->set_active(false);
    if (mClaimBtn) mClaimBtn->set_active(true);
    // A copy: the list belongs to this chest even if the panel is reopened meanwhile (the
    // routine is stopped then, but it must not read a list being rebuilt).
    const std::vector<std::pair<int, int>> cards = mTroopDict;
    for (const auto& [id, count] : cards) {
        if (mChestPanel && !mCardPref.empty()) {
            engine::Entity* card = engine().instantiate(mCardPref, glm::vec3(0.f), std::nullopt, &mChestPanel->transform());
            if (CardCtrl* c = card ? card->get_component<CardCtrl>() : nullptr) {
                const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(id);
                c->Init(cfg ? cfg->GetSpritePath() : std::string(kUnknownTroopIcon), GetTroopType(id), count);
            }
        }
        co_await engine::seconds(CARD_DELAY);
    }
}

void ChestMenuCtrl::OnExit() {
    if (FromBattle) battleChestClosed.invoke();
    entity().set_active(false);
    if (engine::prefs().get_int(GlobalDefine::PREF_PLAYER_RATED, 0) == 0 && mCurrentChestType == eChestType::CHEST_RARE)
        Popups::AskForRating();
}
