#pragma once
// The chest opening panel: draws a chest's troop cards from four rarity pools, adds them to the
// player's cards and saves at once, then plays the chest bursting open and deals the cards out one
// by one. Chests come from castle-defence victories and from the shop's chest pack.
//
// Every scene part is optional: without them the draw, the grant and the save still happen, and the
// showing simply has nothing to show (the headless spending policy opens chests this way).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Graphic.h"
#include "game/castle/eChestType.h"

namespace engine::ui {
class RectTransform;
}

class ChestMenuCtrl : public engine::Behaviour {
public:
    static constexpr float BURST_DELAY = 1.5f;  // the closed chest is shown this long
    static constexpr float CLAIM_DELAY = 1.f;   // from the burst to the claim button
    static constexpr float CARD_DELAY = 0.25f;  // between two cards
    static constexpr int DRAW_MAX = 100;        // a card's draw is a whole number 1..DRAW_MAX
    static constexpr int LOW_STAGE_MAX = 7;     // castle stages up to here get the lower rates

    // Scene-set parts.
    engine::Ref<engine::Entity> mChestPanel;     // the cards are made under it
    std::string mChestPref;                      // kept with the layout; nothing reads it
    engine::Ref<engine::ui::Image> mChestImage;  // the closed chest
    engine::Ref<engine::Entity> mVfxObj;         // kept with the layout; nothing reads it
    engine::Ref<engine::Entity> mClaimBtn;
    std::string mCardPref;  // card template carrying CardCtrl
    engine::Ref<engine::ParticleEffect> mExploseVFX;
    // The canvas's own flash of the burst: the particle effect plays in the 3D world, behind the
    // panel's dimmed backdrop, so the panel carries a picture that flares over the chest too.
    engine::Ref<engine::Entity> mBurstFlash;
    std::string SpriteNormalChest = "Sprites/UI/chest_normal";
    std::string SpriteRareChest = "Sprites/UI/chest_rare";

    // The rarity pools (troop ids), scene-set.
    std::vector<int> ListNormalTroopId, ListRareTroopId, ListEpicTroopID, ListLegendTroopID;
    int NormalTroopRate = 100;  // nothing reads it: normal is whatever the other thresholds leave
    int RareTroopRate = 15;
    int EpicTroopRate = 0;
    int LegendTroopRate = 0;
    int NormalChestValue = 4;  // cards in a normal chest
    int RareChestValue = 6;    // cards in a rare chest

    bool FromBattle = false;
    eChestType mCurrentChestType = eChestType::CHEST_NORMAL;

    // Draws and grants the cards (saved before anything is shown), then opens the panel.
    void OnEnter(eChestType chestType, bool isFromBattle);
    // Bound to the claim button.
    void OnExit();
    // Grants the drawn cards and saves the profile.
    void UpdateProfile();
    // Rarity 0 normal, 1 rare, 2 epic, 3 legend; 0 for an id in no pool.
    int GetTroopType(int id) const;

    // The cards of the last chest: troop id and count, in the order the ids were first drawn.
    const std::vector<std::pair<int, int>>& TroopDict() const { return mTroopDict; }
    int TotalCards() const;
    bool IsShowingCards() const { return mCardsRoutine.running(); }

    // The pools the main scene's chest panel uses.
    static void SetMainScenePools(ChestMenuCtrl& chest);
    // The castle-defence stage the rates depend on: the saved "PlayerStage" (default 1), which
    // the castle-defence mode keeps.
    static int CastleStage();

    static constexpr std::string_view OBJECT_NAME = "ChestMenu";

    // A chest won in a castle battle was closed (the castle mode counts its battles on it).
    engine::Event<> battleChestClosed;

private:
    engine::Routine GenerateTroopCards();
    void DrawCard();
    void ClearCards();

    std::vector<std::pair<int, int>> mTroopDict;
    engine::RoutineHandle mCardsRoutine;
};
