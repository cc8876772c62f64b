/*
 * Draws one troop's card from the profile and the army config, and hands over to the detail panel
 * on a tap. InitByID stores the troop and calls UpdateUI, which picks the unlocked or locked look
 * and ends in SetGrey. Nothing here changes the profile, so UpdateUI has to be called again after
 * the troop's cards or level change.
 */
#include "game/menus/TroopPreview.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "game/data/ArmyConfig.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/menus/TroopMenuNames.h"

namespace {
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (engine::Entity* obj = e.get()) obj->set_active(on);
}
void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (engine::ui::Text* txt = t.get()) txt->set_text(s);
}
void SetBar(const engine::Ref<engine::ui::Slider>& s, float max, float value) {
    if (engine::ui::Slider* bar = s.get()) {
        bar->set_max_value(max);
        bar->set_value(value);
    }
}
}  // namespace

void TroopPreview::InitByID(int troopId) {
    mTroopId = troopId;
    if (const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId)) SetText(mName, cfg->GetName());
    UpdateUI();
}

// Greys the graphics under the card but leaves texts out, so the name and the counts stay readable
// on a locked card.
void TroopPreview::SetGrey(bool grey) {
    mGreyed = grey;
    for (engine::ui::Graphic* g : entity().get_components_in_children<engine::ui::Graphic>(true))
        if (!dynamic_cast<engine::ui::Text*>(g)) g->grey = grey ? 1.f : 0.f;
}

void TroopPreview::UpdateUI() {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(mTroopId);
    const ArmyDefine* entry = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(mTroopId);
    const std::string picture = cfg ? cfg->GetSpritePath() : std::string();
    if (entry && entry->ArmyLevel >= 1) {
        const int level = entry->ArmyLevel;
        // At level 3 the step needs 15 cards; with 17 held the bar stops at 15 and the text reads
        // "17/15". The detail panel takes its count from TroopProgress::NextLevelPrice, so the two
        // must agree.
        const int need = 5 * level;
        const int held = std::clamp(entry->NumOfCards, 0, need);
        SetBar(mCardSlider, static_cast<float>(need), static_cast<float>(held));
        const std::string count = std::to_string(entry->NumOfCards) + "/" + std::to_string(need);
        SetText(mCost, count);
        SetText(mCardTxt, count);
        SetText(mLevel, std::to_string(level));
        SetActive(mInfoIcon, true);
        SetActive(mLockIcon, false);
        if (cfg && cfg->GetConfigBylevel(level + 1)) {
            // The marker says the cards are there; the detail panel weighs the coins too.
            const bool ready = held >= need;
            SetActive(mUpgradeable, ready);
            if (mBottomImage) mBottomImage->sprite = ready ? mUnlockSprite : mLockSprite;
        }
        if (mInvenIcon) mInvenIcon->sprite = mCardSprite;
        if (mImage) mImage->sprite = picture;
        SetGrey(false);
        return;
    }
    // Empties the bar first, which is the final state for a troop without an entry; an entry with
    // cards overwrites it below.
    SetBar(mCardSlider, 1.f, 0.f);
    if (entry) {
        const int held = std::clamp(entry->NumOfCards, 0, 1);
        SetBar(mCardSlider, 1.f, static_cast<float>(held));
        const std::string count = std::to_string(entry->NumOfCards) + "/1";
        SetText(mCost, count);
        SetText(mCardTxt, count);
        // One card unlocks, so the marker shows from the first card on, whatever the coins.
        SetActive(mUpgradeable, held == 1);
        if (mBottomImage) mBottomImage->sprite = held == 1 ? mUnlockSprite : mLockSprite;
    } else {
        SetText(mCardTxt, "0/1");
        SetText(mCost, "0/1");
        SetActive(mUpgradeable, false);
        if (mBottomImage) mBottomImage->sprite = mLockSprite;
    }
    if (mInvenIcon) mInvenIcon->sprite = mCashSprite;
    SetText(mLevel, "0");
    SetActive(mInfoIcon, false);
    SetActive(mLockIcon, true);
    if (mImage) mImage->sprite = picture + "_shadow";
    SetGrey(true);
}

void TroopPreview::OnClick() {
    engine::Transform* canvas = entity().transform().root();
    engine::Transform* page = canvas->find(TroopMenuNames::TROOP_PAGE);
    engine::Transform* panel = canvas->find(TroopMenuNames::DETAIL_PANEL);
    auto* detail = panel ? panel->entity().get_component<TroopDetailMenu>() : nullptr;
    // Leaves before the page is hidden, so a missing detail panel keeps the player on the troops
    // page and not on an empty screen.
    if (!detail) return;
    if (page) page->entity().set_active(false);
    panel->entity().set_active(true);
    detail->OnEnter(mTroopId);
}
