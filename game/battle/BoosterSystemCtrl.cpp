/*
 * Draws one booster type, offers it in two strengths and turns the player's choice into an icon
 * and an event. GenRandomItem fills the row and hooks each button's mOnChosen to ApplyBoost, which
 * hides the menu, shows the play button and passes the choice on through mOnBoosterChosen.
 * RestartGame undoes this and brings back the same offer without a new draw. Template paths come
 * from mBoosterList, and a path that is not listed there is not offered.
 */
#include "game/battle/BoosterSystemCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/services/Popups.h"

void BoosterSystemCtrl::on_start() {
    GenRandomItem();
    if (TutorialStepChoosBoost)
        TutorialStepChoosBoost->on_click.add([this] {
            // The row is read at the tap, not at the start, since a re-draw replaces the buttons.
            // The first item is the low booster when its template exists.
            std::vector<BoosterItemCtrl*> items = OfferedItems();
            if (!items.empty()) items.front()->OnBoostSlected();
        });
}

// The rates are cumulative upper limits and must rise in the order tested. With the defaults, 0 to
// 4 gives archer range, 5 to 14 attack speed, 15 to 39 attack, 40 to 64 defence and 65 upward move
// speed.
eBoosterType BoosterSystemCtrl::TypeForDraw(int r) const {
    const float v = static_cast<float>(r);
    if (v < ARCHER_ATK_RATE) return BOOST_ARCHER_RANGE;
    if (v < ATK_SPD_Rate) return BOOST_ATK_SPD;
    if (v < ATK_Rate) return BOOST_ATK;
    if (v < DEF_Rate) return BOOST_DEF;
    return BOOST_MOVE_SPD;
}

std::string BoosterSystemCtrl::GetBooster(eBoosterType type, eBoosterLevel level) const {
    const std::string want = BoosterItemCtrl::TemplatePath(type, level);
    for (const std::string& p : mBoosterList)
        if (p == want) return p;
    return {};
}

std::vector<BoosterItemCtrl*> BoosterSystemCtrl::OfferedItems() const {
    std::vector<BoosterItemCtrl*> out;
    if (!mListBoostUI) return out;
    // Buttons already marked for destruction are skipped, so a caller cannot pick an offer that
    // has been replaced.
    for (engine::Transform* c : mListBoostUI->transform().children())
        if (!c->entity().is_destroying())
            if (auto* b = c->entity().get_component<BoosterItemCtrl>()) out.push_back(b);
    return out;
}

// Draws until the type differs from the current one, so a paid re-draw always changes the offer.
void BoosterSystemCtrl::GenRandomItem() {
    eBoosterType type = mCurrentType;
    while (type == mCurrentType) type = TypeForDraw(engine::Random::range(0, 99));
    mCurrentType = type;
    if (!mListBoostUI) return;
    auto& row = mListBoostUI->transform();
    while (row.child_count() > 0) {
        engine::Entity& old = row.child(0)->entity();
        // Detached first so that child_count drops at once; the loop relies on that to end.
        old.transform().set_parent(nullptr);
        old.destroy();
    }
    for (eBoosterLevel level : {BOOST_LEVEL_LOW, BOOST_LEVEL_HIGH}) {
        const std::string path = GetBooster(type, level);
        if (path.empty() || !engine().has_template(path)) {
            engine::log::error("BoosterSystemCtrl: no booster template ", BoosterItemCtrl::TemplatePath(type, level));
            // A missing template costs only its own strength; the other is still offered.
            continue;
        }
        engine::Entity* offer = engine().instantiate(path, glm::vec3(0.f), std::nullopt, &row);
        if (auto* item = offer->get_component<BoosterItemCtrl>())
            item->mOnChosen.add([self = engine::Ref<BoosterSystemCtrl>(this)](BoosterItemCtrl& chosen) {
                if (self) self->ApplyBoost(&chosen);
            });
    }
}

void BoosterSystemCtrl::RefreshBoostItems() {
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    if (inv.GetQuantityById(ITEM_COIND) >= REDRAW_COST) {
        // The coins are taken and saved before the new offer appears, so the payment is on record
        // by the time the player sees it.
        inv.AddItem(ITEM_COIND, -REDRAW_COST);
        profile.SaveProfile();
        GenRandomItem();
        return;
    }
    if (mRefreshBtn)
        if (auto* b = mRefreshBtn->get_component<engine::ui::Button>()) b->set_interactable(false);
    Popups::Show(std::string(NO_COIN_TEXT), POPUP_CONFIRM);
}

void BoosterSystemCtrl::SetVisibleBoostMenu(bool visible) {
    if (mListBoostUI)
        if (engine::Entity* menu = mListBoostUI->parent()) menu->set_active(visible);
}

void BoosterSystemCtrl::ApplyBoost(BoosterItemCtrl* item) {
    if (!item) return;
    SetVisibleBoostMenu(false);
    if (mplayBtn) mplayBtn->set_active(true);
    if (mBoosterIcon) {
        const std::string path = GetBooster(item->mBoostType, item->mBoostLevel);
        if (!path.empty() && engine().has_template(path)) {
            // The whole card is instantiated only to take its first child as the icon; the rest is
            // detached and destroyed below.
            engine::Entity* copy = engine().instantiate(path, glm::vec3(0.f), std::nullopt, &mBoosterIcon->transform());
            if (copy->transform().child_count() > 0) {
                engine::Transform* icon = copy->transform().child(0);
                icon->set_parent(&mBoosterIcon->transform(), false);
                // RestartGame removes child 0 of mBoosterIcon, so the icon has to be the first
                // child.
                icon->set_as_first_sibling();
                icon->set_local_scale({ICON_SCALE, ICON_SCALE, 1.f});
                icon->set_local_position(glm::vec3(0.f));
                if (item->mBoostLevel == BOOST_LEVEL_HIGH && icon->child_count() > 1) icon->child(1)->entity().set_active(false);
                // Shrunk to a corner badge, the card's amount would be a few pixels tall: it is
                // drawn larger under the badge so it still reads at a glance.
                if (engine::Transform* value = icon->find("Value"))
                    if (auto* text = value->entity().get_component<engine::ui::Text>()) {
                        text->set_font_size(BADGE_VALUE_FONT);
                        if (auto* rt = engine::ui::RectTransform::of(value->entity())) {
                            // Sizes are in card units and shrink with the icon: 96 * 0.372 is
                            // about 36 units in the parent's scale.
                            rt->set_size_delta({BADGE_VALUE_WIDTH, BADGE_VALUE_FONT * 1.4f});
                            rt->set_anchored_position({0.f, -BADGE_VALUE_FONT * 0.9f});
                        }
                    }
            }
            copy->transform().set_parent(nullptr);
            copy->destroy();
        }
    }
    // Sent last, when the menu is hidden and the icon is in place.
    mOnBoosterChosen.invoke(*item);
}

void BoosterSystemCtrl::RestartGame() {
    if (mBoosterIcon && mBoosterIcon->transform().child_count() > 0) {
        engine::Entity& icon = mBoosterIcon->transform().child(0)->entity();
        icon.transform().set_parent(nullptr);
        icon.destroy();
    }
    if (mplayBtn) mplayBtn->set_active(false);
    SetVisibleBoostMenu(true);
}
