/*
 * Runs a tap-through tutorial over a scene's UI, one highlighted element at a time. on_start
 * checks the preference key and StartTut copies the element list; ShowTutUI then frames the front
 * element and turns taps on. A tap travels from the tap area through OnUserTap to OnUserClick,
 * which presses the element, drops it from the copy and schedules ShowNextStep after a pause.
 * mStep selects the text and the pause, while the copied list decides which element comes next and
 * when the tutorial is done.
 */
#include "game/features/TutMng.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/features/TutTapArea.h"
#include "game/services/AnalyticsMng.h"

#include <algorithm>

namespace {

constexpr float kDefaultPause = 0.3f;

// Overlay parts that were not set are skipped, so a scene may leave some out.
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}

// Puts `node` at the upper-left corner of `element` as the player sees it. The frame takes the
// element's size too. Measured on the canvas rather than copied from the element's own anchors, so
// an element inside a panel (or a panel inside a panel) is framed where it is drawn.
void PlaceAtUpperLeft(engine::Entity& node, engine::Entity& element, bool takeSize) {
    auto* rt = engine::ui::RectTransform::of(node);
    auto* el = engine::ui::RectTransform::of(element);
    if (!rt || !el) return;
    const engine::ui::UiRect r = el->canvas_rect();
    // Stays a zero rect when the parent has no RectTransform, which makes the position below count
    // from the canvas origin.
    engine::ui::UiRect parent{};
    if (engine::Entity* p = node.parent())
        if (auto* prt = engine::ui::RectTransform::of(*p)) parent = prt->canvas_rect();
    // Both anchors sit on the parent's lower-left corner, so the position is a plain offset from
    // it. An element with min (300, 200) and size (100, 50) in a parent with min (20, 10) gives
    // (280, 240), its upper-left corner.
    rt->set_anchors({0.f, 0.f}, {0.f, 0.f});
    // The frame hangs from its own upper-left corner to cover the element. The pointer keeps its
    // pivot, so its tip lands on the corner.
    if (takeSize) {
        rt->set_pivot({0.f, 1.f});
        rt->set_size_delta(r.size);
    }
    rt->set_anchored_position({r.min.x - parent.min.x, r.max().y - parent.min.y});
}

}  // namespace

// Leaves mText and mListUIObjStep empty; the caller has to fill them before on_start runs, since
// that is where the list is copied.
TutMng* TutMng::BuildOverlay(engine::Engine& e, engine::Transform* parent, const std::string& name, eTutorialType type, float dim,
                             glm::vec2 pointerPivot, float pointerDegrees) {
    namespace ui = engine::ui;
    engine::Entity* obj = ui::make_node(e, name, parent, ui::NodeSpec::stretch());
    auto* tut = obj->add_component<TutMng>();
    tut->mType = type;
    engine::Entity* menu = ui::make_node(e, "TutMenu", &obj->transform(), ui::NodeSpec::stretch());
    menu->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, dim};
    // The overlay takes every tap; only one on the highlighted element goes on.
    auto* tap = menu->add_component<TutTapArea>();
    // The callback holds a Ref and tests it at the tap, so it does nothing once the tutorial is
    // gone.
    engine::Ref<TutMng> ref = tut;
    tap->on_tap.add([ref](glm::vec2 at) {
        if (ref) ref->OnUserTap(at);
    });
    tut->mTutMenu = menu;
    tut->mTapArea = tap;
    engine::Entity* hl = ui::make_node(e, "HighLight", &menu->transform());
    auto* hlImg = hl->add_component<ui::Image>("Sprites/UI/portrait_frame");
    hlImg->color = {1.f, 0.85f, 0.2f, 1.f};
    // The frame lies over the highlighted element, so it must not catch the tap meant for the tap
    // area. The same holds for the pointer.
    hlImg->raycast_target = false;
    tut->mHighLighUI = hl;
    engine::Entity* hand =
        ui::make_node(e, "Pointer", &menu->transform(), {{0.f, 0.f}, {0.f, 0.f}, pointerPivot, {110.f, 110.f}, {0.f, 0.f}});
    hand->add_component<ui::Image>("Sprites/UI/icon_back")->raycast_target = false;
    if (pointerDegrees != 0.f) hand->transform().set_local_euler_angles({0.f, 0.f, pointerDegrees});
    tut->mPointerUI = hand;
    return tut;
}

std::string_view TutMng::PrefKey(eTutorialType type) {
    switch (type) {
        case TUT_FIRST_OPEN:
            return GlobalDefine::PREF_FIRST_OPEN;
        case TUT_FIRST_BATTLE:
            return GlobalDefine::PREF_FIRST_BATTLE;
        case TUT_INFINITY_BATTLE:
            return GlobalDefine::PREF_FIRST_INFINITY_BATTLE;
    }
    // Reached only by a value outside the enum, as the cases above cover all three types.
    return GlobalDefine::PREF_FIRST_OPEN;
}

std::string_view TutMng::EventName(eTutorialType type) {
    switch (type) {
        case TUT_FIRST_OPEN:
            return "TUT_FirstOpen";
        case TUT_FIRST_BATTLE:
            return "TUT_FirstBattle";
        case TUT_INFINITY_BATTLE:
            return "TUT_Infinity";
    }
    return "TUT_FirstOpen";
}

// A step without text still gets its highlight; ShowTutUI just leaves the text panel hidden, as
// for steps 2 and 3 of the first battle.
std::optional<std::string_view> TutMng::StepText(eTutorialType type, int step) {
    switch (type) {
        case TUT_FIRST_OPEN:
            if (step == 0) return "My Commander, fight your first battle";
            break;
        case TUT_FIRST_BATTLE:
            switch (step) {
                case 0:
                    return "Choose your booster";
                case 1:
                    return "Choose your troops";
                case 4:
                    return "Speed up your portal to spawn troops faster";
                case 5:
                    return "Troops are stronger in formation";
                case 6:
                    return "Attack when your troops have the advantage";
                default:
                    break;
            }
            break;
        case TUT_INFINITY_BATTLE:
            switch (step) {
                case 0:
                    return "Choose your initial troops for the battle";
                case 1:
                    return "Roll to get new troops.";
                case 2:
                    return "Start the battle. Keep your army alive as long as possible.";
                default:
                    break;
            }
            break;
    }
    return std::nullopt;
}

// The step is the one just tapped: a tap at step 4 waits 3.3 seconds before the element of step 5
// is highlighted.
float TutMng::PauseAfter(eTutorialType type, int step) {
    // The first battle waits for what the tap set going: the HUD sliding in after the start, the
    // portal's boost, the formation forming up with its bonus shown, the first attack.
    if (type != TUT_FIRST_BATTLE) return kDefaultPause;
    switch (step) {
        case 3:
            return 2.2f;
        case 4:
            return 3.3f;
        case 5:
            return 3.5f;
        case 6:
            return 1.3f;
        default:
            return kDefaultPause;
    }
}

void TutMng::on_start() {
    // Any nonzero value means completed: the overlay is hidden and StartTut is not run.
    if (engine::prefs().get_int(PrefKey(mType), 0) != 0) {
        SetActive(mTutMenu, false);
        return;
    }
    SetActive(mTutMenu, true);
    StartTut();
}

void TutMng::StartTut() {
    // Taps remove elements from the copy only, so mListUIObjStep keeps the full order.
    mListUIObjStepClone = mListUIObjStep;
    if (!mListUIObjStepClone.empty()) ShowTutUI(true, true, mListUIObjStepClone.front().get());
}

void TutMng::ShowTutUI(bool isShowHighlight, bool isShowPointer, engine::Entity* UIObj) {
    // TargetScreenRect reads this to judge taps, so it has to change together with the frame and
    // pointer.
    mCurrentObjectUI = UIObj;
    if (UIObj) {
        if (mPointerUI) PlaceAtUpperLeft(*mPointerUI, *UIObj, false);
        if (mHighLighUI) PlaceAtUpperLeft(*mHighLighUI, *UIObj, true);
    } else {
        engine::log::warn("TutMng: ", entity().name(), " step ", mStep, " has no element");
    }
    SetActive(mHighLighUI, isShowHighlight);
    SetActive(mPointerUI, isShowPointer);
    // Hidden first, so the previous step's text does not stay up when this step has none.
    ShowTextPanel(false);
    if (const auto text = StepText(mType, mStep)) {
        if (mText) mText->set_text(std::string(*text));
        ShowTextPanel(true);
    }
    // Ends the pause begun in OnUserClick, which turned taps off.
    SetTapEnabled(true);
}

// Measured anew at each call, so an element that has moved since it was highlighted is hit where
// it is now.
std::optional<engine::ui::UiRect> TutMng::TargetScreenRect() const {
    if (!mCurrentObjectUI) return std::nullopt;
    const auto* rt = engine::ui::RectTransform::of(*mCurrentObjectUI);
    if (!rt) return std::nullopt;
    return rt->screen_rect();
}

bool TutMng::OnUserTap(glm::vec2 screenPoint) {
    const std::optional<engine::ui::UiRect> target = TargetScreenRect();
    if (!target) return false;
    // Taps come in screen pixels and TAP_SLOP is in canvas units. At a scale of 1.5 the slop is 24
    // pixels, so an 80 x 40 target accepts taps over 128 x 88.
    const float slop = TAP_SLOP * engine::ui::Canvas::scale_factor_for(engine().screen_size());
    const engine::ui::UiRect reach{target->min - glm::vec2(slop), target->size + glm::vec2(2.f * slop)};
    if (!reach.contains(screenPoint)) return false;
    OnUserClick();
    return true;
}

void TutMng::OnUserClick() {
    if (mCurrentObjectUI && !mListUIObjStepClone.empty()) {
        engine::Entity* pressed = mCurrentObjectUI.get();
        // The target is cleared and taps are turned off before the press, so whatever the button
        // sets off cannot lead to a second press of this step.
        mCurrentObjectUI.reset();
        SetTapEnabled(false);
        if (auto* b = pressed->get_component<engine::ui::Button>()) b->press();
        auto it = std::find_if(mListUIObjStepClone.begin(), mListUIObjStepClone.end(),
                               [pressed](const engine::Ref<engine::Entity>& e) { return e.get() == pressed; });
        // If the element is not found in the list, the front one goes instead, so the list still
        // gets shorter and the tutorial moves on.
        mListUIObjStepClone.erase(it != mListUIObjStepClone.end() ? it : mListUIObjStepClone.begin());
        ShowTextPanel(false);
        if (mListUIObjStepClone.empty()) {
            // Completion is stored at the last tap, not when the closing message ends, so leaving
            // during the pause still counts as done.
            engine::prefs().set_int(PrefKey(mType), 1);
            AnalyticsMng::Instance().LogEvent(EventName(mType), "TUT", 1);
            if (mType == TUT_FIRST_OPEN) HideTutMenu();
        }
        SetActive(mHighLighUI, false);
        SetActive(mPointerUI, false);
        // mStep is still the tapped step here: the bonus highlight comes on with the tap at step 5
        // and goes off with the one at step 6.
        if (mType == TUT_FIRST_BATTLE) {
            if (mStep == 5) SetActive(mFormBonusHLight, true);
            if (mStep == 6) SetActive(mFormBonusHLight, false);
        }
        if (mType == TUT_FIRST_OPEN && mText) {
            if (mStep == 0) mText->set_text(FIRST_OPEN_STEP1_TEXT);
            if (mStep == 3) mText->set_text(FIRST_OPEN_STEP4_TEXT);
        }
        call_after(&TutMng::ShowNextStep, PauseAfter(mType, mStep));
    }
    // Must come after PauseAfter has used the old value. ShowNextStep runs later and so finds the
    // new step's number.
    ++mStep;
}

// Runs after the pause. With elements left it highlights the next one; otherwise it closes the
// tutorial, and taps stay off because ShowTutUI is not called again.
void TutMng::ShowNextStep() {
    if (!mListUIObjStepClone.empty()) {
        ShowTutUI(true, true, mListUIObjStepClone.front().get());
        return;
    }
    switch (mType) {
        case TUT_INFINITY_BATTLE:
            if (mText) {
                mText->set_text(INFINITY_DONE_TEXT);
                if (engine::Entity* panel = mText->entity().parent())
                    if (auto* rt = engine::ui::RectTransform::of(*panel)) rt->set_anchored_position({0.f, 0.f});
            }
            ShowTextPanel(true);
            call_after(&TutMng::HideTutMenu, INFINITY_DONE_HIDE_DELAY);
            break;
        case TUT_FIRST_BATTLE:
            if (mText) mText->set_text(BATTLE_DONE_TEXT);
            ShowTextPanel(true);
            call_after(&TutMng::HideTutMenu, BATTLE_DONE_HIDE_DELAY);
            break;
        case TUT_FIRST_OPEN:
            HideTutMenu();
            break;
    }
}

void TutMng::HideTutMenu() { SetActive(mTutMenu, false); }

// Marks the first battle's key whatever mType is and, unlike a normal finish, logs no analytics
// event.
void TutMng::ForceFinishBattleTut() {
    engine::prefs().set_int(GlobalDefine::PREF_FIRST_BATTLE, 1);
    // Whatever was still scheduled belongs to a tutorial that is over.
    cancel_call(&TutMng::ShowNextStep);
    cancel_call(&TutMng::HideTutMenu);
    SetActive(mFormBonusHLight, false);
    // With no target left, TargetScreenRect returns nothing and OnUserTap ignores a late tap.
    mCurrentObjectUI.reset();
    HideTutMenu();
    mStep = 0;
}

void TutMng::ShowTextPanel(bool show) {
    if (!mText) return;
    if (engine::Entity* panel = mText->entity().parent()) panel->set_active(show);
}

// While this is off, TutTapArea drops the click before on_tap is invoked, so OnUserTap is not
// reached.
void TutMng::SetTapEnabled(bool on) {
    if (mTapArea) mTapArea->set_interactable(on);
}
