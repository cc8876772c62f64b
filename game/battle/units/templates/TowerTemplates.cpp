#include "game/battle/units/templates/TowerTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/battle/units/UnitCollider.h"
#include "game/battle/units/templates/TemplateFx.h"
#include "game/battle/units/templates/UnitSettings.h"

#include <string>

namespace TowerTemplates {
namespace {

constexpr float kRestScale = 0.3f;         // a spawner's size when not boosted
constexpr int kTroopButtons = 8;           // troop ids 0..7 can be chosen on a portal
constexpr float kTroopButtonSize = 200.f;  // a troop button of the choice, in label-canvas units (a fingertip)
constexpr float kTroopButtonGap = 24.f;
// The portal model stands a little taller than it is wide; its button covers that body.
constexpr float kPortalHeightPerWidth = 1.2f;
constexpr float kTapCanvasScale = 0.03f;  // as the labels' canvas

using TemplateFx::AddFx;

engine::ui::Slider* AddBar(engine::Engine& e, engine::Entity& parent, const char* name, glm::vec2 pos, glm::vec4 color) {
    engine::Entity* bar = e.create(name, &parent.transform());
    auto* rt = bar->add_component<engine::ui::RectTransform>();
    rt->set_size_delta({200.f, 20.f});
    rt->set_anchored_position(pos);
    auto* slider = bar->add_component<engine::ui::Slider>();
    slider->set_interactable(false);
    engine::Entity* fill = e.create("Fill", &bar->transform());
    auto* fillRt = fill->add_component<engine::ui::RectTransform>();
    fill->add_component<engine::ui::Image>()->color = color;
    slider->fill_rect = fillRt;
    return slider;
}

engine::Entity* Build(engine::Engine& e, const std::string& settingsPath, CharacterType side) {
    const UnitSettings& s = UnitSettings::Load(settingsPath);
    const bool player = side == CELL;
    engine::Entity* root = e.create(player ? "PlayerTroopSpawner" : "EnemySpawner");
    root->set_tag(SideTag(side));
    root->set_layer(player ? BattleLayers::CELL_UNIT : BattleLayers::VIRUS_UNIT);
    root->transform().set_local_scale(glm::vec3(kRestScale));

    // The body is authored in world units; the root's own scale is divided out.
    auto* body = root->add_component<UnitCollider>();
    const float radius = s.Float("colliderRadius") / kRestScale;
    body->shape = engine::physics::Sphere{{0.f, radius, 0.f}, radius};
    root->add_component<CharTextVFXCtr>();

    auto* tower = root->add_component<TowerCtrl>();
    tower->mHp = s.Int("hp");
    tower->mReloadSpeed = s.Float("reloadSpeed");
    // A spawner that does not fire gets no range: its shell search finds nobody.
    tower->mRange = s.Bool("fires") ? s.Float("range") : 0.f;
    tower->mDamage = s.Int("shellDame");
    tower->mHitRange = s.Float("shellHitRange");
    tower->mCellLayer = s.Layers("shellLayers");

    engine::Entity* castle = e.create("Castle", &root->transform());
    castle->add_component<engine::anim::Animator>(s.String("castleAnimator"));
    // Drawn as wide as the body the shells and swords hit (the model is 1.3 units across).
    castle->add_component<engine::ModelRenderer>(player ? "Models/Towers/PlayerPortal" : "Models/Towers/EnemySpawner")->scale =
        2.f * s.Float("colliderRadius") / (1.3f * kRestScale);
    tower->mCastleObj = castle;
    tower->mFireVFX = AddFx(e, *root, "FireVFX", "fire", {0.f, 7.f, 0.f}, 0.4f);
    tower->DeadVFX = AddFx(e, *root, "DeadVFX", "die", {0.f, 2.f, 0.f}, 1.2f);
    // The impact object travels to each shell's landing point; it keeps the height it starts at.
    engine::Entity* impact = e.create("ShellImpact", &root->transform());
    impact->add_component<engine::ParticleEffect>()->kind = "blast";
    impact->add_component<engine::AudioSource>();
    tower->mExploseVFX = impact;

    auto* spawner = root->add_component<CharSpawner>();
    spawner->mSpawnType = side;
    spawner->mVfx = &AddFx(e, *root, "PortalVfx", player ? "spawn" : "fire", {0.f, 0.2f, 0.f}, 1.f, true)->entity();
    spawner->SpdBoostVFX = &AddFx(e, *root, "SpdBootVFX", "boost", {0.f, 1.f, 0.f}, 0.8f)->entity();

    engine::Entity* canvasObj = e.create("Canvas", &root->transform());
    canvasObj->transform().set_local_position({0.f, 10.f, 0.f});
    canvasObj->transform().set_local_scale(glm::vec3(0.03f));
    canvasObj->add_component<engine::ui::RectTransform>()->set_size_delta({240.f, 120.f});
    auto* canvas = canvasObj->add_component<engine::ui::Canvas>();
    canvas->render_mode = engine::ui::RenderMode::WorldSpace;
    spawner->mCanvas = canvasObj;

    engine::ui::Slider* hp =
        AddBar(e, *canvasObj, "HpBar", {0.f, 30.f}, player ? glm::vec4(0.2f, 0.8f, 0.3f, 1.f) : glm::vec4(0.9f, 0.2f, 0.2f, 1.f));
    tower->mHPBar = hp;
    spawner->mHpBar = &hp->entity();
    engine::Entity* hpText = e.create("HpText", &hp->entity().transform());
    hpText->add_component<engine::ui::RectTransform>();
    auto* txt = hpText->add_component<engine::ui::Text>();
    txt->alignment = engine::ui::TextAnchor::MiddleCenter;
    tower->mHpText = txt;

    engine::ui::Slider* load = AddBar(e, *canvasObj, "LoadingBar", {0.f, 0.f}, glm::vec4(0.3f, 0.6f, 1.f, 1.f));
    spawner->mLoadingBar = &load->entity();
    spawner->mSpawnTimerBar = load;

    engine::Entity* boost = e.create("SpdBoostImg", &canvasObj->transform());
    boost->add_component<engine::ui::RectTransform>()->set_anchored_position({120.f, 30.f});
    spawner->mSpdBoostImg = boost->add_component<engine::ui::Image>("Sprites/UI/boost");
    boost->set_active(false);

    engine::Entity* picHolder = e.create("TroopPicture", &canvasObj->transform());
    picHolder->add_component<engine::ui::RectTransform>()->set_anchored_position({0.f, 60.f});
    engine::Entity* pic = e.create("CurrentTroopImg", &picHolder->transform());
    pic->add_component<engine::ui::RectTransform>();
    pic->add_component<engine::ui::Image>();
    spawner->mCurrentTroopImg = pic;

    if (player) {
        // The portal's own button: its body, tapped, opens and closes the troop choice. An unseen
        // panel standing where the portal stands, on a world canvas of its own, so the labels'
        // canvas can move to stay readable without taking the button off the portal.
        engine::Entity* tapObj = e.create("PortalButton", &root->transform());
        const float bodyWidth = 2.f * s.Float("colliderRadius");
        const float bodyHeight = kPortalHeightPerWidth * bodyWidth;
        tapObj->transform().set_local_position({0.f, 0.5f * bodyHeight / kRestScale, 0.f});
        tapObj->transform().set_local_scale(glm::vec3(kTapCanvasScale));
        const float worldPerUnit = kTapCanvasScale * kRestScale;
        tapObj->add_component<engine::ui::RectTransform>()->set_size_delta({bodyWidth / worldPerUnit, bodyHeight / worldPerUnit});
        tapObj->add_component<engine::ui::Canvas>()->render_mode = engine::ui::RenderMode::WorldSpace;
        tapObj->add_component<engine::ui::Image>()->color = glm::vec4(0.f);
        auto* portalButton = tapObj->add_component<engine::ui::Button>();
        {
            engine::Ref<CharSpawner> owner(spawner);
            portalButton->on_click.add([owner] {
                if (owner) owner->TroopSelectedStatusChange();
            });
        }

        engine::Entity* menu = e.create("TroopSelectionMenu", &canvasObj->transform());
        menu->add_component<engine::ui::RectTransform>()->set_anchored_position({0.f, 230.f});
        // The owned troops' buttons side by side, centred over the portal, however many show.
        engine::Entity* list = e.create("TroopList", &menu->transform());
        list->add_component<engine::ui::RectTransform>()->set_size_delta(
            {kTroopButtons * kTroopButtonSize + (kTroopButtons - 1) * kTroopButtonGap, kTroopButtonSize});
        auto* row = list->add_component<engine::ui::HorizontalLayoutGroup>();
        row->spacing = kTroopButtonGap;
        row->child_alignment = static_cast<int>(engine::ui::TextAnchor::MiddleCenter);
        for (int id = 0; id < kTroopButtons; ++id) {
            engine::Entity* b = e.create("Troop_" + std::to_string(id), &list->transform());
            b->add_component<engine::ui::RectTransform>()->set_size_delta(glm::vec2(kTroopButtonSize));
            b->add_component<engine::ui::Image>("Sprites/Troops/" + std::to_string(id));
            auto* button = b->add_component<engine::ui::Button>();
            engine::Ref<CharSpawner> owner(spawner);
            button->on_click.add([owner, id] {
                if (owner) owner->OnPlayerTroopChange(id);
            });
            b->set_active(false);  // shown for the troop types the player owns
        }
        menu->set_active(false);
        spawner->mTroopSelectionMenu = menu;
        spawner->mListTroopUIContent = list;

        engine::Entity* troopImg = e.create("TroopImg", &canvasObj->transform());
        troopImg->add_component<engine::ui::RectTransform>()->set_anchored_position({0.f, -30.f});
        troopImg->add_component<engine::ui::Image>("Sprites/UI/portal_open");
        spawner->mTroopImg = troopImg;
        engine::Entity* lock = e.create("LockImg", &canvasObj->transform());
        lock->add_component<engine::ui::RectTransform>()->set_anchored_position({0.f, -30.f});
        engine::Entity* lockIcon = e.create("LockIcon", &lock->transform());
        lockIcon->add_component<engine::ui::RectTransform>();
        lockIcon->add_component<engine::ui::Image>("Sprites/UI/lock");
        engine::Entity* lockText = e.create("LockText", &lock->transform());
        lockText->add_component<engine::ui::RectTransform>()->set_anchored_position({0.f, -24.f});
        lockText->add_component<engine::ui::Text>()->alignment = engine::ui::TextAnchor::MiddleCenter;
        lock->set_active(false);
        spawner->mLockImg = lock;
    }
    return root;
}

}  // namespace

void RegisterAll(engine::Engine& engine) {
    // Read now, so a bad settings file is reported when the game starts rather than mid-battle.
    UnitSettings::Load("Units/Towers/EnemySpawner");
    UnitSettings::Load("Units/Towers/PlayerTroopSpawner");
    engine.register_template(ENEMY_SPAWNER, [](engine::Engine& e) { return Build(e, "Units/Towers/EnemySpawner", VIRUS); });
    engine.register_template(PLAYER_SPAWNER, [](engine::Engine& e) { return Build(e, "Units/Towers/PlayerTroopSpawner", CELL); });
}

}  // namespace TowerTemplates
