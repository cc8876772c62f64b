#include "game/castle/ChestMenuCtrl.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/services/AnalyticsMng.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/CardCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PopupMng.h"

namespace ui = engine::ui;

namespace {
constexpr const char* kUnknownTroopIcon = "Sprites/UI/troop_unknown";

bool Contains(const std::vector<int>& pool, int id) { return std::find(pool.begin(), pool.end(), id) != pool.end(); }
}  // namespace

int ChestMenuCtrl::CastleStage() {
    if (CastleDefenceMng* gp = CastleDefenceMng::Instance()) return gp->GetLvl();
    return engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1);
}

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
        default: break;  // a value from outside: a normal chest with the rates of step 1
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
    if (FromBattle)
        if (CastleDefenceMng* gp = CastleDefenceMng::Instance()) gp->OnBattleEnded();
    entity().set_active(false);
    if (engine::prefs().get_int(GlobalDefine::PREF_PLAYER_RATED, 0) == 0 && mCurrentChestType == eChestType::CHEST_RARE) {
        if (engine::Entity* obj = engine().find_any(PopupMng::OBJECT_NAME))
            if (auto* popups = obj->get_component<PopupMng>()) popups->ShowRateGame();
    }
}

// --- the main scene's panel

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;

// The panel's texts and pictures never take the pointer: only its claim button does.
ui::Text* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text, const ui::NodeSpec& nodeSpec,
                float size) {
    return MenuWidgets::Label(e, name, parent, text, nodeSpec, size, ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
}
ui::Image* Picture(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite, const ui::NodeSpec& nodeSpec) {
    return MenuWidgets::Picture(e, name, parent, sprite, nodeSpec, false, MenuWidgets::Hit::Passes);
}

engine::Entity* TroopCard(engine::Engine& e) {
    engine::Entity* root = ui::make_node(e, "TroopCard", nullptr, At({0.5f, 0.5f}, {290.f, 380.f}, {0.f, 0.f}));
    auto* card = root->add_component<CardCtrl>();
    auto* bg = root->add_component<ui::Image>(card->mGreenBg);
    bg->type = ui::ImageType::Sliced;
    bg->slice_border = {24.f, 24.f, 24.f, 24.f};
    bg->raycast_target = false;
    card->mbgImg = bg;
    ui::Image* frame = Picture(e, "Frame", &root->transform(), "Sprites/UI/portrait_frame", At({0.5f, 1.f}, {240.f, 240.f}, {0.f, -140.f}));
    card->mCharImg = Picture(e, "Troop", &frame->transform(), kUnknownTroopIcon, ui::NodeSpec::stretch(18.f));
    card->mValueTxt = Label(e, "Value", &root->transform(), "0", At({0.5f, 0.f}, {250.f, 90.f}, {0.f, 62.f}), 72.f);
    return root;
}
}  // namespace

void ChestMenuCtrl::RegisterTemplates(engine::Engine& e) {
    if (!e.has_template(CARD_TEMPLATE)) e.register_template(CARD_TEMPLATE, TroopCard);
}

ChestMenuCtrl* ChestMenuCtrl::Create(engine::Engine& e, engine::Transform* canvas) {
    RegisterTemplates(e);
    ChestMenuCtrl* chest = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.02f, 0.03f, 0.08f, 0.86f};  // over the map, and takes its touches
        chest = root->add_component<ChestMenuCtrl>();
        SetMainScenePools(*chest);
        chest->mCardPref = CARD_TEMPLATE;
        engine::Transform* r = &root->transform();

        Label(e, "Title", r, "TROOP CARDS", At({0.5f, 1.f}, {900.f, 130.f}, {0.f, -260.f}), 84.f)->color = kGold;
        chest->mBurstFlash = &Picture(e, "BurstFlash", r, "Sprites/UI/star_on", At({0.5f, 0.5f}, {760.f, 760.f}, {0.f, 120.f}))->entity();
        chest->mChestImage = Picture(e, "ChestImage", r, chest->SpriteNormalChest, At({0.5f, 0.5f}, {560.f, 560.f}, {0.f, 120.f}));

        engine::Entity* cards = ui::make_node(e, "Cards", r, At({0.5f, 0.5f}, {1000.f, 820.f}, {0.f, 110.f}));
        auto* grid = cards->add_component<ui::GridLayoutGroup>();
        grid->cell_size = {290.f, 380.f};
        grid->spacing = {30.f, 40.f};
        grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraint_count = 3;
        grid->child_alignment = static_cast<int>(ui::TextAnchor::MiddleCenter);
        chest->mChestPanel = cards;

        engine::Entity* fx = e.create("ExploseVFX", r);
        auto* burst = fx->add_component<engine::ParticleEffect>();
        burst->kind = "blast";
        burst->duration = 1.f;
        chest->mExploseVFX = burst;

        engine::Entity* claim = ui::make_node(e, "ClaimBtn", r, At({0.5f, 0.f}, {460.f, 160.f}, {0.f, 330.f}));
        auto* plate = claim->add_component<ui::Image>("Sprites/UI/button_green");
        plate->type = ui::ImageType::Sliced;
        plate->slice_border = {24.f, 24.f, 24.f, 24.f};
        Label(e, "Text", &claim->transform(), "CLAIM", ui::NodeSpec::stretch(10.f), 70.f);
        ChestMenuCtrl* self = chest;
        claim->add_component<ui::Button>()->on_click.add([self] { self->OnExit(); });
        chest->mClaimBtn = claim;
        claim->set_active(false);
        chest->mBurstFlash->set_active(false);
        root->set_active(false);
    });
    return chest;
}
