/*
 * Runs the page where the player looks at commanders, buys them and chooses one, and builds that
 * page with its 3D stage. ShowCommander is the centre: entering the page, tapping a list entry and
 * completing a purchase all go through it, and it redraws the page from the id and the player's
 * profile. mCurrentHeroId is the commander on display, which is separate from the hero chosen in
 * the profile. The button handlers act on the displayed id, change the profile and save it.
 * Several lookups go by child position, so the order in which Create adds children matters.
 */
#include "game/menus/CommanderMenu.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/Commander3D.h"
#include "game/menus/FitHeight.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PreviewStage.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/Popups.h"

namespace ui = engine::ui;

// Zero means the commander has no price, and OnUnlockChar refuses to sell on it. The archer and
// any unknown id end up here.
int CommanderMenu::PriceOf(int id) {
    if (id == MAGE) return mMageCost;
    if (id == KNIGHT) return mKnightCost;
    return 0;
}

std::string CommanderMenu::NameOf(int id) {
    switch (id) {
        case KNIGHT:
            return "Knight";
        case MAGE:
            return "Mage";
        case ARCHER:
            return "Archer";
        default:
            return {};
    }
}

void CommanderMenu::on_start() {
    // A negative id means nothing has been displayed yet. Without this test, a start that comes
    // after ShowCommander would throw the page back to the knight.
    if (mCurrentHeroId < 0) ShowCommander(KNIGHT);  // unless a commander was put on display already
}

// Opens on the knight every time, whichever commander was displayed last or is chosen in the
// profile. The stage is switched on here and off in OnExit, so its models are active only while
// the page is open. Showing the page goes through the MenuUIComponent when there is one, and
// otherwise falls back to the entity's active flag.
void CommanderMenu::OnEnter() {
    if (m3DViewer) m3DViewer->set_active(true);
    if (auto* c = entity().get_component<MenuUIComponent>())
        c->OnEnter();
    else
        entity().set_active(true);
    ShowCommander(KNIGHT);
}

void CommanderMenu::OnExit() {
    if (m3DViewer) m3DViewer->set_active(false);
    if (auto* c = entity().get_component<MenuUIComponent>())
        c->OnExit();
    else
        entity().set_active(false);
}

// Finds the caption by position: child 1 of the unlock button, where child 0 is the price group.
// Adding a child ahead of them in Create would break both lookups.
ui::Text* CommanderMenu::UnlockLabel() const {
    engine::Transform* t = mUnlockBtn ? mUnlockBtn->transform().child(1) : nullptr;
    return t ? t->entity().get_component<ui::Text>() : nullptr;
}

engine::Entity* CommanderMenu::PriceGroup() const {
    engine::Transform* t = mUnlockBtn ? mUnlockBtn->transform().child(0) : nullptr;
    return t ? &t->entity() : nullptr;
}

// Changes only the button's sprite and caption. The profile is left alone, so a caller that
// changes the current hero has to call this or ShowCommander to keep the two in step.
void CommanderMenu::SetSelectLook(bool selected) {
    if (!mSelectBtn) return;
    if (auto* img = mSelectBtn->entity().get_component<ui::Image>()) img->sprite = selected ? mSelectedSprite : mUnselectedSprite;
    if (engine::Transform* t = mSelectBtn->transform().child(0))
        if (auto* label = t->entity().get_component<ui::Text>()) label->set_text(selected ? "Unselect" : "Select");
}

// Works in two passes. The first sets the skills, price and coming-soon plate from the id alone;
// the second sets the lock and the buttons from the profile and overrides the first where they
// overlap. For a knight who is owned and chosen, the first pass turns the unlock button on, then
// the second turns it off and shows the select button reading "Unselect".
void CommanderMenu::ShowCommander(int id) {
    mCurrentHeroId = id;
    const auto show = [](const engine::Ref<engine::Entity>& o, bool on) {
        if (o) o->set_active(on);
    };
    engine::Entity* unlock = mUnlockBtn ? &mUnlockBtn->entity() : nullptr;
    engine::Entity* select = mSelectBtn ? &mSelectBtn->entity() : nullptr;
    // Writes into the first child of the price group and does nothing if a link in that chain is
    // absent, so a page without a price still works.
    const auto setPrice = [this](int price) {
        if (engine::Entity* g = PriceGroup())
            if (engine::Transform* t = g->transform().child(0))
                if (auto* txt = t->entity().get_component<ui::Text>()) txt->set_text(MenuWidgets::Grouped(price));
    };
    if (id == ARCHER) {
        if (select) select->set_active(false);
        if (unlock) unlock->set_active(false);
        show(mComingSoonBtn, true);
        show(mArcherSkills, true);
        show(mKnightSkills, false);
        show(mMageSkills, false);
    } else {
        // Provisional: the ownership pass below turns this off again for a commander the player
        // already has.
        if (unlock) unlock->set_active(true);
        setPrice(PriceOf(id));
        show(mComingSoonBtn, false);
        // Each row is compared with the id separately, so an id outside the known three leaves all
        // skill rows hidden.
        show(mKnightSkills, id == KNIGHT);
        show(mMageSkills, id == MAGE);
        show(mArcherSkills, false);
    }
    if (mNameTxt) mNameTxt->set_text(NameOf(id));
    // The viewer is reached through its single instance and may be absent, in which case the rest
    // of the page is still updated.
    if (Commander3D* viewer = Commander3D::Instance()) viewer->ShowChar(id);

    const PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.IsHeroUnlocked(id)) {
        if (select) select->set_active(true);
        show(mLockIcon, false);
        if (unlock) unlock->set_active(false);
        // The caption follows the hero chosen in the profile, so looking at another owned
        // commander offers "Select" without changing the choice.
        SetSelectLook(profile.GetCurrentHero() == id);
    } else {
        if (select) select->set_active(false);
        show(mLockIcon, true);
        // The archer is not for sale yet: its unlock button stays away rather than offer a price
        // the archer does not have.
        if (unlock) unlock->set_active(id != ARCHER);
        if (id == KNIGHT || id == MAGE) {
            if (engine::Entity* g = PriceGroup()) g->set_active(true);
            if (ui::Text* label = UnlockLabel()) label->set_text("Unlock");
        }
    }
    if (mCommanderList) {
        int k = 0;
        // Entries are matched to ids by their position in the list. The counter also advances past
        // an entry that has no FocusImg, so later entries keep their ids.
        for (engine::Transform* entry : mCommanderList->transform().children()) {
            if (engine::Transform* focus = entry->find("FocusImg")) focus->entity().set_active(k == id);
            ++k;
        }
    }
}

// Buys the displayed commander if it is locked, and a successful purchase also makes it the
// current hero. If it is already owned, no cash is taken and it is only selected.
void CommanderMenu::OnUnlockChar() {
    const int id = mCurrentHeroId;
    PlayerProfile& profile = PlayerProfile::Instance();
    if (!profile.IsHeroUnlocked(id)) {
        const int price = PriceOf(id);
        // Without this stop, a price of zero would pass the balance test below and the archer
        // would be unlocked for nothing.
        if (price <= 0) return;  // not for sale
        Inventory& inventory = profile.GetInventoryProfile();
        // Cash equal to the price is enough and leaves a balance of zero. A refusal returns before
        // anything in the profile has changed.
        if (inventory.GetQuantityById(ITEM_CASH) < price) {
            Popups::Show(std::string(NOT_ENOUGH_CASH), POPUP_CONFIRM);
            return;
        }
        // The charge, the unlock and the selection are all made before the one save, so it covers
        // them together. If it fails, the error is logged and nothing is rolled back: the page
        // goes on showing the commander as owned.
        inventory.AddItem(ITEM_CASH, -price);
        profile.UnlockHero(id);
        profile.SetCurrentHero(id);
        if (!profile.SaveProfile()) engine::log::error("commander ", id, ": unlocked, but the profile could not be saved");
        AnalyticsMng::Instance().LogEvent("UnlockHero", "HeroID", id);
        // Redrawn at once: the select button says "Unselect" for the commander just chosen.
        ShowCommander(id);
        return;
    }
    // Selects but never unselects; a hero who is already current needs no save.
    if (profile.GetCurrentHero() != id) {
        profile.SetCurrentHero(id);
        // Kept like any other choice of the player's.
        if (!profile.SaveProfile()) engine::log::error("commander ", id, ": selected, but the profile could not be saved");
        SetSelectLook(true);
    }
}

// A toggle: pressing on the current hero clears the choice, and pressing on another replaces it.
// The value -1 stands for no hero and matches no commander's id. Only a selection is reported to
// analytics, while both outcomes reach the save at the end.
void CommanderMenu::OnUserSelected() {
    const int id = mCurrentHeroId;
    PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.GetCurrentHero() == id) {
        SetSelectLook(false);
        profile.SetCurrentHero(-1);
    } else {
        SetSelectLook(true);
        profile.SetCurrentHero(id);
        AnalyticsMng::Instance().LogEvent("SelectHero", "HeroID", id);
    }
    if (!profile.SaveProfile()) engine::log::error("commander ", id, ": choice made, but the profile could not be saved");
}

// --- the page

namespace {
using MenuWidgets::At;
using MenuWidgets::Hit;
using MenuWidgets::kGold;
using MenuWidgets::kSlice;

using MenuWidgets::Passive::Label;
using MenuWidgets::Passive::Picture;
// The image is made to take the pointer, unlike the passive labels and pictures laid over it, so a
// tap on a caption still reaches the button.
ui::Button* Button(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                   const ui::NodeSpec& place) {
    ui::Image* img = MenuWidgets::Picture(e, name, parent, sprite, place, true, Hit::Takes);
    return img->entity().add_component<ui::Button>();
}

// A commander's two skills: their icons and names side by side.
engine::Entity* SkillRow(engine::Engine& e, engine::Transform* parent, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& skills) {
    engine::Entity* row = ui::make_node(e, name, parent, At({0.5f, 0.f}, {960.f, 200.f}, {0.f, 0.f}, {0.5f, 0.f}));
    Picture(e, "Plate", &row->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true);
    const float n = static_cast<float>(skills.size());
    for (std::size_t i = 0; i < skills.size(); ++i) {
        // Spreads the skills evenly about the row's centre, 440 apart. With two skills x is -220
        // and 220, which puts the icons at -350 and 90 and the names at -150 and 290. A single
        // skill would have x = 0.
        const float x = (static_cast<float>(i) - (n - 1.f) * 0.5f) * 440.f;
        Picture(e, "Icon" + std::to_string(i), &row->transform(), skills[i].first, At({0.5f, 0.5f}, {130.f, 130.f}, {x - 130.f, 0.f}));
        Label(e, "Name" + std::to_string(i), &row->transform(), skills[i].second, At({0.5f, 0.5f}, {250.f, 120.f}, {x + 70.f, 0.f}), 38.f);
    }
    return row;
}
}  // namespace

// Builds the stage first, since the page keeps a reference to its root, and then the page from top
// to bottom. The click handlers copy the menu pointer, so they have to be added after the
// component exists.
CommanderMenu* CommanderMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    CommanderMenu* menu = nullptr;
    e.build([&] {
        // The viewer: the three commanders on a turning plinth, far from the map's scenery.
        PreviewStage::Setup setup;
        // This name ties the stage to the page: the RawImage further down shows the texture of the
        // same name.
        setup.texture = std::string(Commander3D::TEXTURE);
        setup.origin = {0.f, 0.f, 600.f};
        setup.eye = {0.f, 1.6f, 4.6f};
        setup.look = {0.f, 0.85f, 0.f};
        setup.fov = 34.f;
        setup.size = {640, 640};
        setup.clear = {0.12f, 0.17f, 0.28f, 1.f};
        const PreviewStage stage = PreviewStage::Build(e, "Commander3D", setup);
        auto* viewer = stage.root->add_component<Commander3D>();
        // The three models are children of the table, so turning it turns whichever one is shown.
        // The component itself sits on the stage's root, which doesn't turn.
        engine::Entity* table = PreviewStage::Model(e, "TurnTable", &stage.root->transform(), "Models/Props/Plinth");
        // Facing the camera, which looks down -z from +z.
        viewer->mSwordMan = PreviewStage::Model(e, "Knight", &table->transform(), "Models/Commanders/0");
        viewer->mMage = PreviewStage::Model(e, "Mage", &table->transform(), "Models/Commanders/1");
        viewer->mArcher = PreviewStage::Model(e, "Archer", &table->transform(), "Models/Commanders/2");
        viewer->mTurnTable = table;
        // Stays off until OnEnter switches it on.
        stage.root->set_active(false);

        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.08f, 0.12f, 0.2f, 1.f};
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_COMMANDER;
        menu = root->add_component<CommanderMenu>();
        menu->m3DViewer = stage.root;
        menu->mSelectedSprite = "Sprites/UI/button_orange";
        menu->mUnselectedSprite = "Sprites/UI/button_green";
        // Everything on a column the page's height, shrunk to fit a canvas shorter than that.
        engine::Entity* content =
            ui::make_node(e, "Content", &root->transform(), At({0.5f, 1.f}, {1080.f, 1680.f}, {0.f, 0.f}, {0.5f, 1.f}));
        // The design height has to equal the height given to the content node above, or the
        // shrinking would be worked out from the wrong size.
        content->add_component<FitHeight>()->mDesignHeight = 1680.f;
        engine::Transform* r = &content->transform();

        // Top: back, title, counters.
        MenuWidgets::BackAndCash(e, r);
        Label(e, "Title", r, "HEROES", At({0.5f, 1.f}, {500.f, 90.f}, {0.f, -210.f}), 70.f)->color = kGold;

        // The viewer fills the upper middle; the name over it, the lock on it.
        engine::Entity* viewNode = ui::make_node(e, "Viewer", r, At({0.5f, 1.f}, {720.f, 720.f}, {0.f, -640.f}));
        auto* view = viewNode->add_component<ui::RawImage>();
        view->raycast_target = false;
        view->render_texture = std::string(Commander3D::TEXTURE);
        Picture(e, "Frame", &view->transform(), "Sprites/UI/portrait_frame", ui::NodeSpec::stretch(-10.f))->color = {1.f, 1.f, 1.f, 0.35f};
        menu->mNameTxt = Label(e, "Name", &view->transform(), "Knight", At({0.5f, 1.f}, {500.f, 90.f}, {0.f, -60.f}), 64.f);
        menu->mNameTxt->color = kGold;
        menu->mLockIcon =
            &Picture(e, "LockIcon", &view->transform(), "Sprites/UI/lock", At({1.f, 1.f}, {120.f, 120.f}, {-90.f, -90.f}))->entity();

        // The commanders to pick from, left of and under the viewer.
        engine::Entity* list = ui::make_node(e, "CommanderList", r, At({0.5f, 1.f}, {960.f, 190.f}, {0.f, -1120.f}));
        menu->mCommanderList = list;
        // Indexed by commander id. Raising COMMANDER_COUNT needs a path added here too, because
        // entries left out would be null pointers.
        const char* portraits[COMMANDER_COUNT] = {"Sprites/Commanders/0", "Sprites/Commanders/1", "Sprites/UI/troop_unknown"};
        // The entries are created in id order because ShowCommander finds the one to highlight by
        // position. Ids 0, 1 and 2 give x = -300, 0 and 300, so entries 260 wide stand 40 apart.
        for (int id = 0; id < COMMANDER_COUNT; ++id) {
            const float x = (static_cast<float>(id) - 1.f) * 300.f;
            ui::Button* entry = Button(e, "Commander" + std::to_string(id), &list->transform(), "Sprites/UI/button_blue",
                                       At({0.5f, 0.5f}, {260.f, 180.f}, {x, 0.f}));
            Picture(e, "Portrait", &entry->transform(), portraits[id], At({0.f, 0.5f}, {116.f, 116.f}, {72.f, 0.f}));
            Label(e, "Text", &entry->transform(), NameOf(id), At({1.f, 0.5f}, {124.f, 60.f}, {-70.f, 0.f}), 32.f);
            // A gold bar under the commander on display.
            ui::Image* focus = Picture(e, "FocusImg", &entry->transform(), "", At({0.5f, 0.f}, {220.f, 14.f}, {0.f, -14.f}));
            focus->color = kGold;
            // Starts on the knight, the commander OnEnter displays, and ShowCommander moves it
            // from then on.
            focus->entity().set_active(id == 0);
            entry->on_click.add([menu, id] { menu->ShowCommander(id); });
        }

        // Skills of the commander on display.
        engine::Entity* skills = ui::make_node(e, "Skills", r, At({0.5f, 1.f}, {960.f, 200.f}, {0.f, -1350.f}));
        menu->mKnightSkills = SkillRow(e, &skills->transform(), "KnightSkills",
                                       {{"Sprites/Skills/knight_shield", "Shield"}, {"Sprites/Skills/knight_troop_burst", "Troop Burst"}});
        menu->mMageSkills = SkillRow(e, &skills->transform(), "MageSkills",
                                     {{"Sprites/Skills/mage_lightning", "Lightning"}, {"Sprites/Skills/mage_frost", "Frost"}});
        engine::Entity* archer = ui::make_node(e, "ArcherSkills", &skills->transform(), ui::NodeSpec::stretch());
        Picture(e, "Plate", &archer->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true);
        Label(e, "Text", &archer->transform(), "Skills to be revealed", ui::NodeSpec::stretch(20.f), 40.f);
        menu->mArcherSkills = archer;

        // The action: unlock (with its price), select, or coming soon, in one place.
        const ui::NodeSpec actionSpec = At({0.5f, 1.f}, {520.f, 150.f}, {0.f, -1550.f});
        ui::Button* unlock = Button(e, "UnlockBtn", r, "Sprites/UI/button_green", actionSpec);
        engine::Entity* price = ui::make_node(e, "Price", &unlock->transform(), At({0.5f, 0.5f}, {260.f, 90.f}, {110.f, 0.f}));  // child 0
        // Has to be added before the icon, because the price is written to the group's first
        // child. The "0" is replaced when a commander is shown.
        Label(e, "Text", &price->transform(), "0", At({0.5f, 0.5f}, {170.f, 80.f}, {35.f, 0.f}), 46.f);  // its first child
        // The icon is looked up from the same item id that OnUnlockChar charges, so the picture
        // matches the currency spent.
        Picture(e, "Icon", &price->transform(), GlobalDefine::GetIconPathByID(ITEM_CASH), At({0.f, 0.5f}, {80.f, 80.f}, {40.f, 0.f}));
        Label(e, "Label", &unlock->transform(), "Unlock", At({0.5f, 0.5f}, {220.f, 90.f}, {-120.f, 0.f}), 50.f);  // child 1
        unlock->on_click.add([menu] { menu->OnUnlockChar(); });
        menu->mUnlockBtn = unlock;
        ui::Button* select = Button(e, "SelectBtn", r, "Sprites/UI/button_green", actionSpec);
        Label(e, "Text", &select->transform(), "Select", ui::NodeSpec::stretch(10.f), 54.f);  // child 0
        select->on_click.add([menu] { menu->OnUserSelected(); });
        menu->mSelectBtn = select;
        // A passive picture with no handler, so it looks like a button but a tap on it does
        // nothing.
        ui::Image* soon = Picture(e, "ComingSoonBtn", r, "Sprites/UI/button_grey", actionSpec, true);
        Label(e, "Text", &soon->transform(), "Coming soon", ui::NodeSpec::stretch(10.f), 50.f);
        menu->mComingSoonBtn = &soon->entity();
        soon->entity().set_active(false);
    });
    return menu;
}
