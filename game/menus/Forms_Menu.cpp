/*
 * Shows one formation at a time with its bonuses and price, and lets the player buy, upgrade or
 * select it. ShowForm is the centre: it stores the id in mPreviewForm and redraws texts, buttons
 * and viewer from the config and the profile. UpGradeForm and OnSelectedNewForm act on that stored
 * id, change and save the profile, then lead back to ShowForm, directly or at the end of the
 * unlock effects. Create builds the widgets and the preview stage, whose child order and names the
 * other methods rely on.
 */
#include "game/menus/Forms_Menu.h"

#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Ui.h"
#include "game/battle/GamePlaySceneLayout.h"
#include "game/data/ArmyConfig.h"
#include "game/data/FormAttribute.h"
#include "game/data/FormConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/FitHeight.h"
#include "game/menus/FormPreviewCtrl.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PreviewStage.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/SoundMng.h"

namespace ui = engine::ui;

namespace {
const FormConfig* Config(int formId) { return ArmyConfig::Instance().GetFormConfigById(formId); }
int Cash() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH); }
// Zero stands for a formation the player does not own; the rest of the page tests this value to
// tell buying from upgrading.
int OwnedLevel(int formId) {
    const FormDefine* d = PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(formId);
    return d ? d->FormLevel : 0;
}
void Show(engine::Entity* o, bool on) {
    if (o) o->set_active(on);
}
// The next-level value and its arrow beside a stat text.
void ShowNext(const engine::Ref<ui::Text>& stat, const std::string* value) {
    if (!stat) return;
    engine::Transform* parent = stat->entity().parent() ? &stat->entity().parent()->transform() : nullptr;
    if (!parent) return;
    engine::Transform* next = parent->find("Text_ValueUpdate");
    engine::Transform* arrow = parent->find("arrow");
    if (next) {
        next->entity().set_active(value != nullptr);
        if (value)
            if (auto* t = next->entity().get_component<ui::Text>()) t->set_text(*value);
    }
    if (arrow) arrow->entity().set_active(value != nullptr);
}
}  // namespace

std::string Forms_Menu::PercentText(int bonus) {
    // Built by appending: GCC 12 warns (-Wrestrict, wrongly) on a literal + a temporary string.
    std::string s = "+";
    s += std::to_string(bonus);
    s += '%';
    return s;
}

std::string Forms_Menu::RangeText(float bonus) {
    char buf[32];
    // Range bonuses are tenths of a unit; an integer shows without a fraction.
    if (std::fabs(bonus - std::round(bonus)) < 1e-4f)
        std::snprintf(buf, sizeof buf, "+%d", static_cast<int>(std::lround(bonus)));
    else
        std::snprintf(buf, sizeof buf, "+%.1f", static_cast<double>(bonus));
    return buf;
}

// Level 0 asks for level 1, so the same call gives the unlock price and the upgrade price. The
// result is -1 when there is no such level or no such formation, which keeps a price of 0 distinct
// from "nothing to buy".
int Forms_Menu::NextStepPrice(int formId, int level) {
    const FormConfig* cfg = Config(formId);
    const FormAttribute* next = cfg ? cfg->GetAttributeByLevel(level + 1) : nullptr;
    return next ? next->mCost : -1;
}

// Relies on two orders set up in Create: the buttons stand in formation order, and the check mark
// is the first child of its button.
void Forms_Menu::SetCheck(int formId, bool shown) {
    if (!mContentBtn) return;
    engine::Transform* b = mContentBtn->transform().child(formId);
    if (engine::Transform* check = b ? b->child(0) : nullptr) check->entity().set_active(shown);
}

void Forms_Menu::OnEnter() {
    // The stage is switched on before the squad is set up and before the page appears, so the
    // viewer has something to draw from the start.
    Show(m3DViewer.get(), true);
    if (auto* c = entity().get_component<MenuUIComponent>())
        c->OnEnter();
    else
        entity().set_active(true);
    const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
    for (int k = 0; k < FORM_COUNT; ++k) SetCheck(k, army.GetFormDefineById(k) != nullptr);
    // The squad is built before the first owned formation is shown, or the viewer stands empty.
    if (FormPreviewCtrl* preview = mFormPreview.get(); preview && preview->Troops().empty()) preview->Initial();
    ShowForm(0);
}

// The page and its stage are switched off only once the transition has ended, so the viewer keeps
// its picture while the page moves out. The callback holds a Ref because the menu may be destroyed
// before then.
void Forms_Menu::OnExit() {
    engine::Ref<Forms_Menu> self(this);
    MenuMng::PlayMenuTransition(&entity(), E_ANIM_VERTICAL_RTL, E_JUMP_OUT, [self] {
        Forms_Menu* menu = self.get();
        if (!menu) return;
        Show(menu->m3DViewer.get(), false);
        if (auto* c = menu->entity().get_component<MenuUIComponent>())
            c->OnExit();
        else
            menu->entity().set_active(false);
    });
}

void Forms_Menu::SetStats(const FormAttribute& a) {
    // This is the cost of the level passed in. For an owned formation ShowForm replaces it
    // afterwards with the cost of the next level.
    if (mTextCost) mTextCost->set_text(MenuWidgets::Grouped(a.mCost));
    if (mDamage) mDamage->set_text(PercentText(a.mAtkBonus));
    if (mDef) mDef->set_text(PercentText(a.mDefBonus));
    if (mAtkSpd) mAtkSpd->set_text(PercentText(a.mAtkSpdBonus));
    if (mAtkRange) mAtkRange->set_text(RangeText(a.mAtkRangeBonus));
}

void Forms_Menu::SetNextStats(const FormAttribute& a) {
    const std::string atk = PercentText(a.mAtkBonus), def = PercentText(a.mDefBonus), spd = PercentText(a.mAtkSpdBonus),
                      range = RangeText(a.mAtkRangeBonus);
    ShowNext(mDamage, &atk);
    ShowNext(mDef, &def);
    ShowNext(mAtkSpd, &spd);
    ShowNext(mAtkRange, &range);
}

// Redraws the page for one formation. One that is not owned shows the values and price of level 1;
// one owned at level 2 shows the values of level 2 and the price of level 3. Each part that
// depends on ownership is set in both cases, since the widgets still carry the look of the
// formation shown before.
void Forms_Menu::ShowForm(int formId) {
    mPreviewForm = formId;
    if (mContentBtn) {
        int k = 0;
        for (engine::Transform* b : mContentBtn->transform().children()) {
            if (engine::Transform* focus = b->find("FocusImg"))
                if (auto* img = focus->entity().get_component<ui::Image>()) img->color = k == formId ? mFocusFormColor : glm::vec4(1.f);
            ++k;
        }
    }
    const FormConfig* cfg = Config(formId);
    if (!cfg) return;
    if (mName) mName->set_text(cfg->GetName());
    const int owned = OwnedLevel(formId);
    const int level = owned > 0 ? owned : 1;
    // The squad moves only for an owned formation. For a locked one the viewer's picture is
    // replaced further down, so the troops can stay where they were.
    if (owned > 0)
        if (FormPreviewCtrl* preview = mFormPreview.get()) preview->ActiveFrom(formId);
    // The next-level values are hidden first and come back only where an upgrade exists and can be
    // paid for.
    for (const auto* stat : {&mDamage, &mDef, &mAtkSpd, &mAtkRange}) ShowNext(*stat, nullptr);
    const FormAttribute* stats = cfg->GetAttributeByLevel(level);
    if (!stats) return;
    SetStats(*stats);
    if (mLevelTxt) mLevelTxt->set_text(owned > 0 ? "Level " + std::to_string(owned) : std::string("Not owned"));

    engine::Entity* holder = mUpgradeTxt && mUpgradeTxt->entity().parent() ? mUpgradeTxt->entity().parent() : nullptr;
    ui::Button* btn = mUpgradeBtn.get();
    // The button is reset to active and enabled here; the steps below can only switch it off.
    // Without the reset, a visit to a formation at its last level would leave it disabled for the
    // next one.
    if (btn) {
        btn->entity().set_active(true);
        btn->set_interactable(true);
    }
    Show(holder, true);
    int price = stats->mCost;
    const int cash = Cash();
    if (owned > 0) {
        if (mForm3DImage) {
            mForm3DImage->render_texture = m3dTexture;
            mForm3DImage->color = glm::vec4(1.f);
        }
        const FormAttribute* next = cfg->GetAttributeByLevel(level + 1);
        if (next) {
            if (mUpgradeTxt) mUpgradeTxt->set_text("Lvl " + std::to_string(level + 1) + " Upgrade");
            if (mTextCost) mTextCost->set_text(MenuWidgets::Grouped(next->mCost));
            price = next->mCost;
            // The gains of the next level appear only when the cash covers it; otherwise the
            // player sees just its price.
            if (cash >= price) SetNextStats(*next);
        } else {
            if (btn) btn->set_interactable(false);
            Show(holder, false);  // the last level: nothing to buy
        }
        if (!mUnlockRoutine.running()) {  // the unlock sequence takes its effects down itself
            Show(mWindowFX.get(), false);
            Show(mExplosionFX.get(), false);
        }
    } else {
        Show(mWindowFX.get(), true);
        Show(mExplosionFX.get(), true);
        if (mForm3DImage) {
            // The stage picture is taken off so that the lock plate takes its place; the owned
            // branch puts it back.
            mForm3DImage->render_texture.clear();
            mForm3DImage->texture = mLockTexture;
            mForm3DImage->color = LOCKED_VIEW_COLOR;
        }
        if (mUpgradeTxt) mUpgradeTxt->set_text("Locked");
    }
    // Cash exactly equal to the price is enough. At the last level price is still the cost of the
    // current level, but the button is already off there, so the comparison changes nothing.
    if (cash < price && btn) btn->set_interactable(false);
    // The grey level is derived from the final enabled state, so this has to follow every line
    // that may disable the button.
    if (btn) btn->set_grey_level(btn->interactable() ? 1.f : DIM_LEVEL);
    // Only an owned formation can lead the army.
    if (mSelectBtn) {
        const bool selected = PlayerProfile::Instance().GetArmyProfile().GetSelectedFormId() == formId;
        // The selected formation cannot be selected again, so its button is disabled and only its
        // label tells the state.
        mSelectBtn->set_interactable(owned > 0 && !selected);
        mSelectBtn->set_grey_level(mSelectBtn->interactable() ? 1.f : DIM_LEVEL);
        if (engine::Transform* t = mSelectBtn->transform().child(0))
            if (auto* label = t->entity().get_component<ui::Text>()) label->set_text(selected ? "Selected" : "Select");
    }
}

// Buys the next level of the formation on display; going from level 0 to 1 is the unlock. Returns
// false, with nothing changed, when there is no next level or the cash falls short.
bool Forms_Menu::UpGradeForm() {
    const int f = mPreviewForm;
    PlayerProfile& profile = PlayerProfile::Instance();
    ArmyProfile& army = profile.GetArmyProfile();
    // Level and price are read before the profile changes. Read after the level-up, the price
    // would be that of the level beyond the one bought.
    const int before = OwnedLevel(f);
    const int price = NextStepPrice(f, before);
    // The button is off then; a call that got past it must not give a level for nothing or
    // push the cash below zero.
    if (price < 0 || Cash() < price) return false;
    if (before > 0) {
        army.LevelUpForm(f);
    } else {
        army.UnlockForm(f);
        AnalyticsMng::Instance().LogUserUnlockForm(f);
    }
    // The negative amount takes the cash out. The save comes after both the new level and the
    // payment, so one write holds the two together; if it fails, the purchase still stands in
    // memory and the failure is logged.
    profile.GetInventoryProfile().AddItem(ITEM_CASH, -price);
    if (!profile.SaveProfile()) engine::log::error("formation ", f, ": bought, but the profile could not be saved");
    SetCheck(f, true);
    // An upgrade redraws the page at once. An unlock leaves the redraw to the routine, so the lock
    // stays in view until the burst has played.
    if (before > 0) {
        ShowForm(f);
    } else {
        // A sequence still running from an earlier unlock is stopped first, or two of them would
        // switch the same effects on and off.
        if (mUnlockRoutine.running()) stop_routine(mUnlockRoutine);
        mUnlockRoutine = start_routine(UnlockFormProgress());
    }
    return true;
}

void Forms_Menu::OnSelectedNewForm() {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GetArmyProfile().SetSelectedForm(mPreviewForm);
    if (!profile.SaveProfile()) engine::log::error("formation ", mPreviewForm, ": selected, but the profile could not be saved");
    for (int k = 0; k < FORM_COUNT; ++k) SetCheck(k, k == mPreviewForm);
    // The redraw turns the select button into its disabled "Selected" state, which ShowForm reads
    // from the profile just changed.
    ShowForm(mPreviewForm);
}

// Can be called again while the effect is still growing: the old tween is killed before the scale
// is reset, since it would otherwise go on writing its own values over the new start at 0.4. The
// OutBack curve overshoots full size slightly before settling.
void Forms_Menu::PlayFx(const engine::Ref<engine::Entity>& fx) {
    if (!fx) return;
    fx->set_active(true);
    // A burst: from small to full size, like a particle effect's first second.
    engine::Transform& t = fx->transform();
    engine::tween::kill(t);
    t.set_local_scale(glm::vec3(0.4f));
    engine::tween::scale(t, 1.f, 0.35f).ease(engine::Ease::OutBack);
}

// Plays the glow, then the burst, and only then redraws the page as owned. The effects stay up for
// a last wait after the redraw, which works because ShowForm leaves them alone while this routine
// is running.
engine::Routine Forms_Menu::UnlockFormProgress() {
    if (SoundMng* sound = SoundMng::Instance()) sound->PlaySound(SOUND_TROOP_UNLOCK);
    PlayFx(mWindowFX);
    co_await engine::seconds(UNLOCK_WINDOW_TIME);
    PlayFx(mExplosionFX);
    co_await engine::seconds(UNLOCK_BLAST_TIME);
    // The id is read at this moment and not at the start, so a formation picked during the waits
    // is the one redrawn.
    ShowForm(mPreviewForm);
    co_await engine::seconds(UNLOCK_SHOW_TIME);
    Show(mWindowFX.get(), false);
    Show(mExplosionFX.get(), false);
}

// --- the page

namespace {
using MenuWidgets::At;
using MenuWidgets::Hit;
using MenuWidgets::kGold;

using MenuWidgets::Passive::Label;
using MenuWidgets::Passive::Picture;
// The plate is created to take hits, because the button added to the same entity works from them.
ui::Button* Button(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                   const ui::NodeSpec& place) {
    ui::Image* img = MenuWidgets::Picture(e, name, parent, sprite, place, true, Hit::Takes);
    return img->entity().add_component<ui::Button>();
}

// One stat line: its name, the value now, and the next level's value after an arrow.
ui::Text* StatRow(engine::Engine& e, engine::Transform* parent, const std::string& name, const std::string& caption, float y) {
    engine::Entity* row = ui::make_node(e, name, parent, At({0.5f, 1.f}, {900.f, 86.f}, {0.f, y}));
    Label(e, "Caption", &row->transform(), caption, At({0.f, 0.5f}, {380.f, 80.f}, {200.f, 0.f}), 42.f, ui::TextAnchor::MiddleLeft);
    ui::Text* value = Label(e, "Value", &row->transform(), "+0%", At({0.5f, 0.5f}, {200.f, 80.f}, {80.f, 0.f}), 46.f);
    Picture(e, "arrow", &row->transform(), "Sprites/UI/icon_play", At({0.5f, 0.5f}, {56.f, 56.f}, {220.f, 0.f}));
    ui::Text* next = Label(e, "Text_ValueUpdate", &row->transform(), "+0%", At({1.f, 0.5f}, {200.f, 80.f}, {-100.f, 0.f}), 46.f);
    next->color = {0.55f, 1.f, 0.55f, 1.f};
    return value;
}

// The formation viewer's stage: a drill ground, the four layouts and the squad's parent.
FormPreviewCtrl* BuildPreview(engine::Engine& e, engine::Entity*& stageRoot) {
    PreviewStage::Setup setup;
    setup.texture = std::string(FormPreviewCtrl::TEXTURE);
    // The stage stands 600 units away along negative z, which separates it from anything placed
    // around the world's origin.
    setup.origin = {0.f, 0.f, -600.f};
    setup.eye = {0.f, 8.f, 10.f};
    setup.look = {0.f, 0.f, -1.5f};
    setup.fov = 40.f;
    setup.size = {1000, 560};
    setup.clear = {0.42f, 0.62f, 0.82f, 1.f};
    setup.floor = "Models/Props/DrillGround";
    const PreviewStage stage = PreviewStage::Build(e, "FormPreview", setup);
    stageRoot = stage.root;
    auto* preview = stage.root->add_component<FormPreviewCtrl>();
    engine::Entity* list = e.create("ListForm", &stage.root->transform());
    // The battle's own slot patterns, front row on z = 0 and centred on x = 0.
    std::vector<std::vector<glm::vec2>> forms;
    try {
        const GamePlaySceneLayout layout = GamePlaySceneLayout::Load();
        if (auto it = layout.forms.find("Player"); it != layout.forms.end()) forms = it->second;
    } catch (const std::exception& ex) {
        engine::log::error("formation preview: ", ex.what());
    }
    for (std::size_t f = 0; f < forms.size(); ++f) {
        // Layouts are created in id order because FormPreviewCtrl looks them up by their position
        // under "ListForm".
        engine::Entity* form = e.create("Form" + std::to_string(f), &list->transform());
        float minX = 1e9f, maxX = -1e9f, front = -1e9f;
        for (const glm::vec2& p : forms[f]) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            front = std::max(front, p.y);
        }
        // The middle of the outermost slots becomes x = 0. Slots between x = -2 and x = 6 give cx
        // = 2 and end up between -4 and 4.
        const float cx = (minX + maxX) * 0.5f;
        int k = 0;
        for (const glm::vec2& p : forms[f]) {
            engine::Entity* slot = e.create("Slot" + std::to_string(k++), &form->transform());
            // The pattern's y becomes depth: the slot with the largest y lands on z = 2.5 and the
            // others behind it. With a front of 4, a slot at y = 1.5 lands on z = 0.
            slot->transform().set_local_position({p.x - cx, 0.f, p.y - front + 2.5f});
        }
    }
    // Created beside "ListForm" under the same root, with neither of them moved, so a slot's local
    // position can be used directly as a troop's local position.
    engine::Entity* troops = e.create("Troop", &stage.root->transform());
    (void)troops;
    preview->mListFormRoot = list;
    preview->mTroopRoot = troops;
    return preview;
}
}  // namespace

// Builds the stage first, since the menu needs its controller and texture name, then the page from
// top to bottom. The order in which children are added matters where they are later found by
// index.
Forms_Menu* Forms_Menu::Create(engine::Engine& e, engine::Transform* canvas) {
    Forms_Menu* menu = nullptr;
    e.build([&] {
        engine::Entity* stage = nullptr;
        FormPreviewCtrl* preview = BuildPreview(e, stage);
        // The stage stays off until OnEnter, so it is not drawn while the page is closed.
        stage->set_active(false);

        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.08f, 0.12f, 0.2f, 1.f};
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_FORM;
        menu = root->add_component<Forms_Menu>();
        menu->mFormPreview = preview;
        menu->m3DViewer = stage;
        menu->m3dTexture = std::string(FormPreviewCtrl::TEXTURE);
        menu->mLockTexture.clear();  // a plain plate in LOCKED_VIEW_COLOR under the lock
        // Everything on a column the page's height, shrunk to fit a canvas shorter than that.
        engine::Entity* content =
            ui::make_node(e, "Content", &root->transform(), At({0.5f, 1.f}, {1080.f, 1740.f}, {0.f, 0.f}, {0.5f, 1.f}));
        content->add_component<FitHeight>()->mDesignHeight = 1740.f;
        engine::Transform* r = &content->transform();

        MenuWidgets::BackAndCash(e, r);
        Label(e, "Title", r, "FORMATIONS", At({0.5f, 1.f}, {560.f, 90.f}, {-60.f, -210.f}), 64.f)->color = kGold;

        // The viewer, with the lock's glow and burst over it.
        engine::Entity* viewNode = ui::make_node(e, "Form3DImage", r, At({0.5f, 1.f}, {1000.f, 560.f}, {0.f, -540.f}));
        auto* view = viewNode->add_component<ui::RawImage>();
        view->raycast_target = false;
        view->render_texture = menu->m3dTexture;
        menu->mForm3DImage = view;
        engine::Entity* window = ui::make_node(e, "WindowFX", &view->transform(), At({0.5f, 0.5f}, {300.f, 300.f}, {0.f, 0.f}));
        Picture(e, "Glow", &window->transform(), "Sprites/UI/star_on", ui::NodeSpec::stretch())->color = {1.f, 0.9f, 0.5f, 0.35f};
        Picture(e, "Padlock", &window->transform(), "Sprites/UI/lock", ui::NodeSpec::stretch(70.f));
        menu->mWindowFX = window;
        ui::Image* blast =
            Picture(e, "ExplosionFX", &view->transform(), "Sprites/UI/star_on", At({0.5f, 0.5f}, {560.f, 560.f}, {0.f, 0.f}));
        blast->color = {1.f, 1.f, 0.8f, 0.3f};
        menu->mExplosionFX = &blast->entity();
        window->set_active(false);
        blast->entity().set_active(false);

        // The four formations.
        engine::Entity* buttons = ui::make_node(e, "ContentBtn", r, At({0.5f, 1.f}, {1000.f, 190.f}, {0.f, -925.f}));
        menu->mContentBtn = buttons;
        for (int k = 0; k < FORM_COUNT; ++k) {
            ui::Button* b = Button(e, "Form" + std::to_string(k), &buttons->transform(), "Sprites/UI/button_blue",
                                   At({0.5f, 0.5f}, {220.f, 180.f}, {(static_cast<float>(k) - 1.5f) * 245.f, 0.f}));
            // The check has to be added before the icon and the focus bar, because SetCheck takes
            // the first child.
            ui::Image* check =
                Picture(e, "Check", &b->transform(), "Sprites/UI/star_on", At({1.f, 1.f}, {64.f, 64.f}, {-18.f, -18.f}));  // child 0
            check->entity().set_active(false);
            Picture(e, "Icon", &b->transform(), "Sprites/Formations/" + std::to_string(k), ui::NodeSpec::stretch(26.f));
            ui::Image* focus =
                Picture(e, "FocusImg", &b->transform(), "Sprites/UI/button_grey", At({0.5f, 0.f}, {200.f, 14.f}, {0.f, 4.f}), true);
            (void)focus;
            b->on_click.add([menu, k] { menu->ShowForm(k); });
        }

        menu->mName = Label(e, "Name", r, "Formation", At({0.5f, 1.f}, {700.f, 90.f}, {0.f, -1045.f}), 64.f);
        menu->mName->color = kGold;
        menu->mLevelTxt = Label(e, "Level", r, "", At({0.5f, 1.f}, {600.f, 60.f}, {0.f, -1110.f}), 40.f);
        engine::Entity* stats = ui::make_node(e, "Stats", r, At({0.5f, 1.f}, {960.f, 400.f}, {0.f, -1345.f}));
        Picture(e, "Plate", &stats->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true);
        // The rows are 92 units apart and 86 high, which leaves a gap of 6 between them and fits
        // all four on the plate of 400.
        menu->mDamage = StatRow(e, &stats->transform(), "Attack", "Attack", -62.f);
        menu->mDef = StatRow(e, &stats->transform(), "Defence", "Defence", -154.f);
        menu->mAtkSpd = StatRow(e, &stats->transform(), "AtkSpeed", "Attack speed", -246.f);
        menu->mAtkRange = StatRow(e, &stats->transform(), "AtkRange", "Range", -338.f);

        // Unlock / upgrade with the price, and select.
        ui::Button* upgrade = Button(e, "UpgradeBtn", r, "Sprites/UI/button_green", At({0.5f, 1.f}, {560.f, 150.f}, {-220.f, -1640.f}));
        // The label gets a node of its own because ShowForm hides the text's parent at the last
        // level; placed straight on the button, hiding it would take the whole button away.
        engine::Entity* holder = ui::make_node(e, "Label", &upgrade->transform(), At({0.5f, 1.f}, {520.f, 64.f}, {0.f, -40.f}));
        menu->mUpgradeTxt = Label(e, "Text", &holder->transform(), "Locked", ui::NodeSpec::stretch(), 40.f);
        Picture(e, "Cash", &upgrade->transform(), GlobalDefine::GetIconPathByID(ITEM_CASH), At({0.5f, 0.f}, {70.f, 70.f}, {-80.f, 44.f}));
        menu->mTextCost = Label(e, "Cost", &upgrade->transform(), "0", At({0.5f, 0.f}, {220.f, 64.f}, {50.f, 44.f}), 46.f);
        upgrade->on_click.add([menu] { menu->UpGradeForm(); });
        menu->mUpgradeBtn = upgrade;
        ui::Button* select = Button(e, "SelectBtn", r, "Sprites/UI/button_orange", At({0.5f, 1.f}, {340.f, 150.f}, {260.f, -1640.f}));
        Label(e, "Text", &select->transform(), "Select", ui::NodeSpec::stretch(10.f), 50.f);  // child 0
        select->on_click.add([menu] { menu->OnSelectedNewForm(); });
        menu->mSelectBtn = select;
    });
    return menu;
}
