/*
 * Runs the victory popup from its building to its claim. Create builds the widget tree hidden and
 * fills in the references the other methods work on, nearly all of which tolerate a missing part.
 * SetDetailInfo, InitReward and SetStar write one battle's result into those widgets, and OnEnter
 * clears the flags of the previous showing, then starts a chain in which each part's tween calls
 * Reveal for the next. The buttons come last and lead either through the advertisement and a short
 * delay to ApplyAdsReward, or to ClaimReward. Both share mClaimed, so a doubling that arrives
 * after the claim is dropped. No money is handled here: amounts on screen are only text, and
 * payment is left to the listeners of the two events.
 */
#include "game/battle/BattleResultCtrl.h"

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/io/Resources.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/data/RewardConfig.h"
#include "game/data/eITEM_ID.h"
#include "game/services/AdsMng.h"
#include "game/services/BgMusicMng.h"

namespace {
constexpr glm::vec4 kSlice{24.f, 24.f, 24.f, 24.f};
constexpr glm::vec3 kRevealFrom{0.5f, 0.5f, 1.f};

// Gives null both when the row has no such child and when the child carries no Text, so a row
// template may leave parts out; callers test the result.
engine::ui::Text* ChildText(engine::Entity& row, std::string_view name) {
    engine::Transform* t = row.transform().find(name);
    return t ? t->entity().get_component<engine::ui::Text>() : nullptr;
}
}  // namespace

void BattleResultCtrl::on_create() { FindAds(); }

// Called again before each use, not only at creation, so an advertisement object that appears
// later is still picked up. Once found, it is kept and the search by name is skipped.
void BattleResultCtrl::FindAds() {
    if (mAds) return;
    if (engine::Entity* ads = engine().find(GameFeatures::AdsMng::OBJECT_NAME)) mAds = ads->get_component<GameFeatures::AdsMng>();
}

void BattleResultCtrl::SetDetailInfo(int bosskill, int enemykill, int troopkill) {
    if (mBossKillTxt) mBossKillTxt->set_text("Bosses Killed: " + std::to_string(bosskill));
    if (mEneyKillTxt) mEneyKillTxt->set_text("Enemies Killed: " + std::to_string(enemykill));
    if (mTroopDieTxt) mTroopDieTxt->set_text("Troops Lost: " + std::to_string(troopkill));
    FindAds();
    // Readiness is sampled here, once per call. This is also what brings the button back for a new
    // battle after PlayRewardAds has hidden it. The button's own flag is separate from its
    // layer's, so it still stays out of sight until the reveal shows the whole button layer.
    if (mAdsBtn) mAdsBtn->set_active(mAds && mAds->mIsRewardVideoReady);
}

void BattleResultCtrl::InitReward(const RewardConfig& rewardConfig, int cashReward) {
    if (!mRewardContent) return;
    // A restarted battle must not list the last victory's rows as well.
    for (engine::Transform* c : mRewardContent->transform().children()) c->entity().destroy();
    // Fills a row by child name: "Text_Value", "Icon" and "Bonus" are looked up in the built-in
    // row and in a template alike, and whichever is missing is skipped. The value must be written
    // as a plain number, because ApplyAdsReward reads it back from the text to double it.
    const auto addRow = [this](int item, int amount, bool bonus) {
        engine::Entity* row = MakeRow();
        if (engine::ui::Text* v = ChildText(*row, "Text_Value")) v->set_text(std::to_string(amount));
        if (engine::Transform* icon = row->transform().find("Icon")) {
            const std::string path = GlobalDefine::GetIconPathByID(static_cast<eITEM_ID>(item));
            // Without a picture for the item the row keeps the sprite it was made with, which for
            // the built-in row is the gold icon.
            if (auto* img = icon->entity().get_component<engine::ui::Image>(); img && engine::resources::exists(path, "png"))
                img->sprite = path;
        }
        if (engine::Transform* b = row->transform().find("Bonus")) b->entity().set_active(bonus);
    };
    for (const auto& [item, base] : rewardConfig.GetRewards()) addRow(item, RewardConfig::ShownAmount(item, base), false);
    // The cash bonus gets a row of its own with the badge on, even if the configured rewards
    // already list cash. Zero adds no row.
    if (cashReward != 0) addRow(ITEM_CASH, cashReward, true);
}

void BattleResultCtrl::SetStar(int num) {
    engine::Entity* stars[3] = {m1star.get(), m2star.get(), m3star.get()};
    // All three stars are first put back to lit, since the popup is reused after a restart and may
    // still show the dimmed stars of an earlier result.
    for (engine::Entity* s : stars) {
        if (!s) continue;
        if (auto* img = s->get_component<engine::ui::Image>()) img->color = glm::vec4(1.f);
        if (s->transform().child_count() > 0) s->transform().child(0)->entity().set_active(true);
    }
    // Only 1 and 2 dim anything; every other number, 0 included, lights all three. With num = 2,
    // lit is 2, so the loop below touches index 2 alone: the third star is tinted to 65/255 grey
    // and its lit child is hidden.
    const int lit = num == 1 ? 1 : num == 2 ? 2 : 3;
    for (int i = lit; i < 3; ++i) {
        engine::Entity* s = stars[i];
        if (!s) continue;
        if (auto* img = s->get_component<engine::ui::Image>()) img->color = {INACTIVE_STAR, INACTIVE_STAR, INACTIVE_STAR, 1.f};
        if (s->transform().child_count() > 0) s->transform().child(0)->entity().set_active(false);
    }
}

// Starts a showing from a clean state. It leaves the figures, rows and stars as they are, so those
// can be filled in beforehand. Clearing mClaimed is what allows the next victory to be claimed.
void BattleResultCtrl::OnEnter() {
    mClaimed = false;
    mAdsWatched = false;
    mRevealStage = 0;
    entity().set_active(true);
    // Last among its siblings, the popup is drawn over the rest of its parent's children.
    entity().transform().set_as_last_sibling();
    // The parts are hidden before the slide begins, so the panel comes in without them and Reveal
    // can switch them on one at a time. Hiding the button layer also keeps the player from
    // claiming before the reveal has ended.
    for (engine::Entity* e : {mStarsObj.get(), mRewardLayer.get(), mButtonLayer.get()})
        if (e) e->set_active(false);
    for (engine::ui::Text* t : {mBossKillTxt.get(), mTroopDieTxt.get(), mEneyKillTxt.get()})
        if (t) t->entity().set_active(false);
    if (mSlideIn)
        mSlideIn(entity(), [this] { OnStartAnim(); });
    else
        OnStartAnim();
}

void BattleResultCtrl::OnStartAnim() { Reveal(0); }

// Shows one part, grows it, and calls itself with the next step when the tween completes. Steps 0
// to 4 are the three figures, the stars and the rewards; step 5 brings up the buttons. With every
// part present the tweens take 3 x 0.15 + 2 x 0.2 = 0.85 s.
void BattleResultCtrl::Reveal(int step) {
    mRevealStage = step;
    struct Step {
        engine::Entity* obj;
        float duration;
    };
    // An empty reference becomes a null entity here, which the test further down treats as a part
    // to skip.
    const auto label = [](const engine::Ref<engine::ui::Text>& t) { return t ? &t->entity() : nullptr; };
    const Step steps[5] = {{label(mBossKillTxt), 0.15f},
                           {label(mEneyKillTxt), 0.15f},
                           {label(mTroopDieTxt), 0.15f},
                           {mStarsObj.get(), 0.2f},
                           {mRewardLayer.get(), 0.2f}};
    if (step >= 5) {
        if (mButtonLayer) mButtonLayer->set_active(true);
        // The stage goes straight to 6, the value RevealStage() promises once the buttons are up;
        // the 5 set on entry does not outlast this call.
        mRevealStage = 6;
        return;
    }
    engine::Entity* obj = steps[step].obj;
    if (!obj) return Reveal(step + 1);  // a screen without this part goes on with the next
    obj->set_active(true);
    // The small scale is set before the tween starts, so the part grows from half size. OutBack
    // carries it slightly past full size before it settles at 1.
    obj->transform().set_local_scale(kRevealFrom);
    engine::tween::scale(obj->transform(), glm::vec3(1.f), steps[step].duration).ease(engine::Ease::OutBack).on_complete([this, step] {
        Reveal(step + 1);
    });
}

void BattleResultCtrl::PlayRewardAds() {
    FindAds();
    // Hidden before the check for the service, so the attempt is used up even when there is
    // nothing to play or the video is not watched to its end.
    if (mAdsBtn) mAdsBtn->set_active(false);  // one attempt per battle
    if (!mAds) return;
    // The callback may come long after the tap, when the scene has already changed. It therefore
    // holds a Ref and does nothing if this screen is gone.
    mAds->ShowRewardVideo([self = engine::Ref<BattleResultCtrl>(this)](bool status, int reward) {
        if (self) self->OnRewardAdsCallback(status, reward);
    });
}

void BattleResultCtrl::OnRewardAdsCallback(bool status, int reward) {
    engine::log::debug("Reward ads result: ", status ? "watched" : "not watched", ", reward ", reward);
    mAdsWatched = status;
    // The delayed step is scheduled for an unwatched video too, because it also resumes the music.
    call_after(&BattleResultCtrl::ApplyAdsReward, ADS_APPLY_DELAY);
}

// Doubles what the rows show, then tells the battle controller to double what it will pay. A claim
// made while the video ran or during the delay has already gone out at the single amount, so
// mClaimed bars both.
void BattleResultCtrl::ApplyAdsReward() {
    if (mAdsWatched && !mClaimed) {
        if (mRewardContent)
            for (engine::Transform* c : mRewardContent->transform().children()) {
                // Rows that InitReward has marked for destruction can still be among the children;
                // they are passed over.
                if (c->entity().is_destroying()) continue;
                // Works on the displayed number: "150" becomes "300". The cash bonus row is
                // doubled like the others.
                if (engine::ui::Text* v = ChildText(c->entity(), "Text_Value")) v->set_text(std::to_string(2 * std::atoi(v->text.c_str())));
            }
        mOnRewardDoubled.invoke();
    }
    // Outside the test above, so the music comes back whether or not the rewards were doubled.
    if (BgMusicMng* music = BgMusicMng::Instance()) music->ResumseSound();
}

void BattleResultCtrl::ClaimReward() {
    // One claim per victory: a second tap while the scene changes would pay again.
    if (mClaimed) return;
    // Set before the event is raised, so a repeated call from a listener also stops at the test
    // above.
    mClaimed = true;
    if (mButtonLayer) mButtonLayer->set_active(false);
    UpdateRewardValue();
}

void BattleResultCtrl::UpdateRewardValue() {
    // The error is only logged: the claim is still raised, reaches nobody, and the buttons stay
    // hidden.
    if (mOnClaim.empty()) engine::log::error("Battle result: no battle controller to pay the reward");
    mOnClaim.invoke();
}

// Makes one reward row under mRewardContent, which must be set; InitReward checks that first. The
// child names given here are the ones InitReward and ApplyAdsReward search for, so they must
// change together.
engine::Entity* BattleResultCtrl::MakeRow() {
    using namespace engine::ui;
    engine::Engine& e = engine();
    engine::Entity* row = nullptr;
    e.build([&] {
        // A path the engine does not know is treated like an empty one, and the built-in row below
        // is made instead.
        if (!mItemRewardPrefab.empty() && e.has_template(mItemRewardPrefab))
            row = e.instantiate(mItemRewardPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &mRewardContent->transform());
        if (row) return;
        row = make_node(e, "ItemReward", &mRewardContent->transform(), {.size = {190.f, 230.f}});
        auto* bg = row->add_component<Image>("Sprites/UI/panel_blue");
        bg->type = ImageType::Sliced;
        bg->slice_border = kSlice;
        engine::Entity* icon = make_node(e, "Icon", &row->transform(), {.size = {130.f, 130.f}, .pos = {0.f, 30.f}});
        auto* img = icon->add_component<Image>("UI/ItemsIcon/icon_gold");
        img->preserve_aspect = true;
        img->raycast_target = false;
        engine::Entity* value = make_node(e, "Text_Value", &row->transform(), {.size = {180.f, 64.f}, .pos = {0.f, -70.f}});
        auto* txt = value->add_component<Text>("0", 46.f);
        txt->alignment = TextAnchor::MiddleCenter;
        txt->bold = true;
        txt->outline = {0.f, 0.f, 0.f, 0.7f};
        engine::Entity* bonus =
            make_node(e, "Bonus", &row->transform(),
                      {.anchor_min = {1.f, 1.f}, .anchor_max = {1.f, 1.f}, .size = {120.f, 48.f}, .pos = {-20.f, -6.f}});
        auto* badge = bonus->add_component<Image>("Sprites/UI/button_red");
        badge->type = ImageType::Sliced;
        badge->slice_border = {12.f, 12.f, 12.f, 12.f};
        engine::Entity* bt = make_node(e, "Text", &bonus->transform(), NodeSpec::stretch());
        auto* btxt = bt->add_component<Text>("BONUS", 28.f);
        btxt->alignment = TextAnchor::MiddleCenter;
        btxt->bold = true;
        bonus->set_active(false);
    });
    return row;
}

// Builds the popup under mainUI and returns its controller, with the popup left inactive until
// OnEnter. The references are assigned at the end, once the widgets they point to exist.
BattleResultCtrl* BattleResultCtrl::Create(engine::Engine& e, engine::Transform* mainUI) {
    using namespace engine::ui;
    using engine::Entity;
    BattleResultCtrl* ctrl = nullptr;
    e.build([&] {
        Entity* popup = make_node(e, std::string(OBJECT_NAME), mainUI, NodeSpec::stretch());
        popup->add_component<Image>()->color = {0.f, 0.f, 0.f, 0.55f};
        ctrl = popup->add_component<BattleResultCtrl>();
        engine::Transform* root = &popup->transform();

        Entity* panel = make_node(e, "Panel", root, {.size = {980.f, 1380.f}, .pos = {0.f, 20.f}});
        auto* panelImg = panel->add_component<Image>("Sprites/UI/panel_dark");
        panelImg->type = ImageType::Sliced;
        panelImg->slice_border = kSlice;
        engine::Transform* p = &panel->transform();

        Entity* title = make_node(e, "Title", p, {.size = {900.f, 120.f}, .pos = {0.f, 600.f}});
        auto* titleTxt = title->add_component<Text>("VICTORY!", 88.f);
        titleTxt->alignment = TextAnchor::MiddleCenter;
        titleTxt->bold = true;
        titleTxt->color = {1.f, 0.84f, 0.3f, 1.f};
        titleTxt->outline = {0.f, 0.f, 0.f, 0.8f};

        Entity* stars = make_node(e, "Stars", p, {.size = {700.f, 220.f}, .pos = {0.f, 410.f}});
        Entity* starObjs[3];
        for (int i = 0; i < 3; ++i) {
            const float y = i == 1 ? 30.f : 0.f;  // the middle star stands a little higher
            const float size = i == 1 ? 210.f : 170.f;
            // The stars stand at x = -220, 0 and 220.
            starObjs[i] = make_node(e, "Star" + std::to_string(i + 1), &stars->transform(),
                                    {.size = {size, size}, .pos = {-220.f + 220.f * static_cast<float>(i), y}});
            starObjs[i]->add_component<Image>("Sprites/UI/star_off")->raycast_target = false;
            // Must stay the star's first child: SetStar switches child 0 on and off without
            // looking at its name.
            Entity* lit = make_node(e, "Lit", &starObjs[i]->transform(), NodeSpec::stretch());
            lit->add_component<Image>("Sprites/UI/star_on")->raycast_target = false;
        }

        Entity* detail = make_node(e, "Detail", p, {.size = {860.f, 260.f}, .pos = {0.f, 160.f}});
        const auto label = [&](const char* name, float y) {
            Entity* l = make_node(e, name, &detail->transform(), {.size = {820.f, 70.f}, .pos = {0.f, y}});
            auto* t = l->add_component<Text>("", 48.f);
            t->alignment = TextAnchor::MiddleCenter;
            return t;
        };
        ctrl->mBossKillTxt = label("BossKill", 80.f);
        ctrl->mEneyKillTxt = label("EnemyKill", 0.f);
        ctrl->mTroopDieTxt = label("TroopDie", -80.f);

        Entity* rewards = make_node(e, "Rewards", p, {.size = {900.f, 330.f}, .pos = {0.f, -170.f}});
        Entity* rTitle = make_node(e, "Title", &rewards->transform(), {.size = {800.f, 70.f}, .pos = {0.f, 125.f}});
        auto* rTitleTxt = rTitle->add_component<Text>("REWARDS", 50.f);
        rTitleTxt->alignment = TextAnchor::MiddleCenter;
        rTitleTxt->bold = true;
        Entity* content = make_node(e, "Content", &rewards->transform(), {.size = {880.f, 240.f}, .pos = {0.f, -35.f}});
        // The group places the reward rows, so MakeRow gives them a size but no position. Four
        // built-in rows take 4 x 190 + 3 x 24 = 832 of the 880 available.
        auto* row = content->add_component<HorizontalLayoutGroup>();
        row->spacing = 24.f;
        row->child_alignment = static_cast<int>(TextAnchor::MiddleCenter);

        // Two buttons across the panel; each caption's box stays inside its button's rim, with room
        // for "x2 WATCH AD" on one line (or two, should it be wrapped).
        Entity* buttons = make_node(e, "Buttons", p, {.size = {900.f, 170.f}, .pos = {0.f, -520.f}});
        // At 430 wide and centred on -230 and 230, the buttons span -445 to -15 and 15 to 445: a
        // gap of 30 between them, and both inside the 900 wide layer.
        const auto button = [&](const char* name, const char* sprite, const char* text, float x) {
            Entity* b = make_node(e, name, &buttons->transform(), {.size = {430.f, 150.f}, .pos = {x, 0.f}});
            auto* img = b->add_component<Image>(sprite);
            img->type = ImageType::Sliced;
            img->slice_border = kSlice;
            auto* btn = b->add_component<Button>();
            // The caption keeps off the plate's rounded ends.
            Entity* t = make_node(e, "Text", &b->transform(), NodeSpec::stretch(24.f));
            auto* txt = t->add_component<Text>(text, 54.f);
            txt->alignment = TextAnchor::MiddleCenter;
            txt->bold = true;
            txt->outline = {0.f, 0.f, 0.f, 0.6f};
            return btn;
        };
        // The handlers hold a bare pointer to the controller, which sits on the popup these
        // buttons belong to. Moving a button out of this tree would need a Ref, as in
        // PlayRewardAds.
        button("AdsBtn", "Sprites/UI/button_orange", "x2 WATCH AD", -230.f)->on_click.add([ctrl] { ctrl->PlayRewardAds(); });
        button("ClaimBtn", "Sprites/UI/button_green", "CLAIM", 230.f)->on_click.add([ctrl] { ctrl->ClaimReward(); });

        ctrl->m1star = starObjs[0];
        ctrl->m2star = starObjs[1];
        ctrl->m3star = starObjs[2];
        ctrl->mRewardContent = content;
        // The result of find is used unchecked, so this name must match the one given to the
        // button above.
        ctrl->mAdsBtn = &buttons->transform().find("AdsBtn")->entity();
        ctrl->mStarsObj = stars;
        ctrl->mRewardLayer = rewards;
        ctrl->mButtonLayer = buttons;
        ctrl->mDetailLayer = detail;
        popup->set_active(false);
    });
    return ctrl;
}
