/*
 * Builds two modal popups on one canvas that outlives scene changes: a message box with OK or OK
 * and Cancel, and a request to rate the game. Create makes the object tree in one build scope;
 * on_create then claims the single instance and plugs this manager into the Popups port, so battle
 * code reaches it without knowing the class. ShowPopup fills the message box and stores two
 * callbacks, which the button handlers run after hiding it. The box is built visible and on_start
 * hides it, unless ShowPopup was called earlier, so the flags for wiring, start and early requests
 * decide what the first frame shows.
 */
#include "game/menus/PopupMng.h"

#include "game/services/Popups.h"

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/GameLinks.h"

namespace {

// Border widths for sliced sprites: the 24-unit edges keep their shape while the middle stretches
// to the node's size.
constexpr glm::vec4 kSlice{24.f, 24.f, 24.f, 24.f};
constexpr float kOkAloneX = 0.f;
// Cancel sits at the mirrored -190, so the two positions are 380 apart, which leaves a gap of 50
// between buttons 330 wide.
constexpr float kOkBesideCancelX = 190.f;

// Makes a sliced picture with a Button on it and a stretched label as its child. No click handler
// is attached here: the caller adds it to the returned button, or Wire does so later.
engine::ui::Button* MakeButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                               const std::string& label, glm::vec2 pos) {
    using namespace engine::ui;
    engine::Entity* b = make_node(e, name, parent, {.size = {330.f, 130.f}, .pos = pos});
    auto* img = b->add_component<Image>(sprite);
    img->type = ImageType::Sliced;
    img->slice_border = kSlice;
    auto* btn = b->add_component<Button>();
    engine::Entity* t = make_node(e, "Text", &b->transform(), NodeSpec::stretch());
    auto* txt = t->add_component<Text>(label, 50.f);
    txt->alignment = TextAnchor::MiddleCenter;
    txt->bold = true;
    txt->outline = {0.f, 0.f, 0.f, 0.6f};
    return btn;
}
}  // namespace

PopupMng* PopupMng::Instance() { return engine::SingleInstance<PopupMng>::get(); }

PopupMng* PopupMng::Create(engine::Engine& e) {
    PopupMng* mng = nullptr;
    // Build runs inside the scope, so the whole tree and the Ref fields exist by the time
    // on_create and on_start use them.
    e.build([&] {
        engine::Entity* obj = e.create(std::string(OBJECT_NAME));
        mng = obj->add_component<PopupMng>();
        mng->Build();  // a duplicate goes with its whole tree when it is created
    });
    return mng && !mng->mIsDuplicate ? mng : Instance();
}

// The first manager to claim the instance stays. A later one removes itself and returns before
// Popups::Install, so the port keeps pointing at the first.
void PopupMng::on_create() {
    if (!engine::SingleInstance<PopupMng>::claim(engine(), *this)) {
        // Set before the destruction, because on_destroy reads it to leave the surviving manager's
        // port and claim alone.
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().keep_across_scenes();
    // The battle and the castle mode ask through the port; they sit below the menus.
    Popups::Install(
        engine(),
        [this](std::string text, ePopupType type, Popups::Callback ok, Popups::Callback cancel) {
            ShowPopup(std::move(text), type, std::move(ok), std::move(cancel));
        },
        [this] { ShowRateGame(); });
}

// Hides the message box that Build left visible. If ShowPopup ran first, mAskedBeforeStart is true
// and the box stays up with its text and callbacks.
void PopupMng::on_start() {
    Wire();
    mStarted = true;
    if (mPopup && !mAskedBeforeStart) mPopup->set_active(false);
}

void PopupMng::on_destroy() {
    if (mIsDuplicate) return;
    // The installed lambdas capture this, so they are replaced by an empty handler before the
    // manager goes; only the manager that holds the instance may do so.
    if (engine::SingleInstance<PopupMng>::get() == this) Popups::Install(engine(), {});
    engine::SingleInstance<PopupMng>::release(engine(), *this);
}

// Runs from on_start or from the first ShowPopup, whichever comes first. Handlers add up on
// on_click, so without the mWired guard one tap would run the stored callback twice.
void PopupMng::Wire() {
    if (mWired) return;
    mWired = true;
    if (mOkBtn)
        if (auto* b = mOkBtn->get_component<engine::ui::Button>()) b->on_click.add([this] { OnOkClick(); });
    if (mCancleBtn)
        if (auto* b = mCancleBtn->get_component<engine::ui::Button>()) b->on_click.add([this] { OnCancleClick(); });
}

void PopupMng::ShowPopup(std::string info, ePopupType type, ButtonClickCallback okcb, ButtonClickCallback canclecb) {
    Wire();  // a popup asked for in the same frame the manager was made
    if (!mStarted) mAskedBeforeStart = true;
    if (mTextInfo) mTextInfo->set_text(std::move(info));
    // POPUP_OPTION shows Cancel and moves OK from 0 to 190 to make room; with another type Cancel
    // is hidden and OK returns to the centre. Both are set on each call because the same buttons
    // serve every message.
    const bool option = type == POPUP_OPTION;
    if (mCancleBtn) mCancleBtn->set_active(option);
    if (mOkBtn) {
        mOkBtn->set_active(true);
        if (auto* rt = engine::ui::RectTransform::of(*mOkBtn)) rt->set_anchored_x(option ? kOkBesideCancelX : kOkAloneX);
    }
    // Both callbacks are replaced even when the new ones are empty, so a button can't run what an
    // earlier popup left behind.
    mOkCallback = std::move(okcb);
    mCancleCallback = std::move(canclecb);
    if (mPopup) {
        mPopup->set_active(true);
        // Build creates the rate popup after this one under the same canvas; moving this one to
        // the end puts the message above it when both are open.
        mPopup->transform().set_as_last_sibling();
    }
}

bool PopupMng::IsPopupShown() const { return mPopup && mPopup->active_self(); }

// The box is hidden before the callback runs. In the other order, a callback that calls ShowPopup
// would have its new message hidden straight away.
void PopupMng::OnOkClick() {
    if (mPopup) mPopup->set_active(false);
    // A copy: the callback may show the next popup, which replaces the stored one.
    if (auto cb = mOkCallback) cb();
}

// Keeps the same order as OnOkClick, hide first and then run a copy, so a Cancel callback may open
// another popup too.
void PopupMng::OnCancleClick() {
    if (mPopup) mPopup->set_active(false);
    if (auto cb = mCancleCallback) cb();
}

void PopupMng::ShowRateGame() {
    if (mRatePopup) mRatePopup->set_active(true);
}

void PopupMng::HideRateGame() {
    if (mRatePopup) mRatePopup->set_active(false);
}

// The rated flag is stored on the tap itself, before the store page opens; nothing here learns
// whether a rating was left.
void PopupMng::OnRateGameClick() {
    // The castle-defence stage counter is kept in "PlayerStage" between its battles.
    const int lvl = engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1);
    AnalyticsMng::Instance().LogEvent("ClickRateGame", "Lvl", lvl);
    HideRateGame();
    engine::prefs().set_int(GlobalDefine::PREF_PLAYER_RATED, 1);
    GameLinks::OpenStorePage(engine());
}

// Creates both popups and fills the Ref fields, so it has to run within Create's build scope. OK
// and Cancel get their handlers later in Wire, while the rate popup's buttons are bound here,
// once.
void PopupMng::Build() {
    using namespace engine::ui;
    engine::Engine& e = engine();
    engine::Entity* canvas = make_canvas(e, "PopupCanvas", CANVAS_SORT_ORDER, &transform());
    engine::Transform* root = &canvas->transform();

    // --- message popup ---
    engine::Entity* popup = make_node(e, "Popup", root, NodeSpec::stretch());
    popup->add_component<Image>()->color = {0.f, 0.f, 0.f, 0.6f};  // dims, and keeps touches off what lies under
    engine::Entity* panel = make_node(e, "Panel", &popup->transform(), {.size = {880.f, 600.f}, .pos = {0.f, 40.f}});
    auto* panelImg = panel->add_component<Image>("Sprites/UI/panel_cream");
    panelImg->type = ImageType::Sliced;
    panelImg->slice_border = kSlice;
    engine::Entity* info = make_node(e, "TextInfor", &panel->transform(), {.size = {760.f, 300.f}, .pos = {0.f, 80.f}});
    auto* infoTxt = info->add_component<Text>("", 46.f);
    infoTxt->alignment = TextAnchor::MiddleCenter;
    infoTxt->color = {0.25f, 0.15f, 0.07f, 1.f};
    // Long messages shrink towards 28 and short ones grow up to 50 to fill the 760 by 300 box.
    infoTxt->best_fit = true;
    infoTxt->best_fit_min = 28.f;
    infoTxt->best_fit_max = 50.f;
    mTextInfo = infoTxt;
    mOkBtn = &MakeButton(e, "OkBtn", &panel->transform(), "Sprites/UI/button_green", "OK", {kOkAloneX, -185.f})->entity();
    mCancleBtn = &MakeButton(e, "CancleBtn", &panel->transform(), "Sprites/UI/button_red", "CANCEL", {-kOkBesideCancelX, -185.f})->entity();
    mPopup = popup;

    // --- rate popup ---
    engine::Entity* rate = make_node(e, "RatePopup", root, NodeSpec::stretch());
    rate->add_component<Image>()->color = {0.f, 0.f, 0.f, 0.6f};
    engine::Entity* ratePanel = make_node(e, "Panel", &rate->transform(), {.size = {900.f, 700.f}, .pos = {0.f, 40.f}});
    auto* rateImg = ratePanel->add_component<Image>("Sprites/UI/panel_blue");
    rateImg->type = ImageType::Sliced;
    rateImg->slice_border = kSlice;
    engine::Entity* title = make_node(e, "Title", &ratePanel->transform(), {.size = {800.f, 100.f}, .pos = {0.f, 240.f}});
    auto* titleTxt = title->add_component<Text>("ENJOYING PORTAL LEGIONS?", 50.f);
    titleTxt->alignment = TextAnchor::MiddleCenter;
    titleTxt->bold = true;
    titleTxt->outline = {0.f, 0.f, 0.f, 0.6f};
    engine::Entity* ask = make_node(e, "Text", &ratePanel->transform(), {.size = {780.f, 90.f}, .pos = {0.f, 140.f}});
    auto* askTxt = ask->add_component<Text>("Tell us with five stars!", 42.f);
    askTxt->alignment = TextAnchor::MiddleCenter;
    // Five stars spaced 150 apart and centred on the panel: x runs -300, -150, 0, 150, 300.
    for (int i = 0; i < 5; ++i) {
        engine::Entity* star =
            make_node(e, "Star", &ratePanel->transform(), {.size = {120.f, 120.f}, .pos = {-300.f + 150.f * static_cast<float>(i), 10.f}});
        // The stars are only decoration, so they don't take touches.
        star->add_component<Image>("Sprites/UI/star_on")->raycast_target = false;
    }
    MakeButton(e, "RateBtn", &ratePanel->transform(), "Sprites/UI/button_green", "RATE", {0.f, -200.f})->on_click.add([this] {
        OnRateGameClick();
    });
    // Both anchors at (1, 1) pin the button to the panel's top right corner, and the negative
    // position moves it 30 inwards on each axis.
    engine::Entity* close = make_node(e, "CloseBtn", &ratePanel->transform(),
                                      {.anchor_min = {1.f, 1.f}, .anchor_max = {1.f, 1.f}, .size = {110.f, 110.f}, .pos = {-30.f, -30.f}});
    close->add_component<Image>("Sprites/UI/icon_close");
    close->add_component<Button>()->on_click.add([this] { HideRateGame(); });
    // Hidden at build time, unlike the message box, so on_start has nothing to do for it.
    rate->set_active(false);
    mRatePopup = rate;
}
