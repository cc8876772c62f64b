#pragma once
// The troop viewer behind the detail panels: one model per troop the menus show, turning slowly
// before a camera of its own. The camera draws the viewers' layer (PreviewStage::LAYER) into the
// texture VIEW_NAME, which the panels show in a picture (RawImage::render_texture), so the model
// sits inside the panel's frame and never in the map's scenery. The first viewer is kept across scene loads; a later copy removes itself.
#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

class TroopDetail3DCtrl : public engine::Behaviour {
public:
    static constexpr std::string_view VIEW_NAME = "TroopDetail3D";
    static constexpr float TURN_SPEED = 40.f;  // degrees per second
    static constexpr float UPGRADE_PULSE = 0.35f;

    // Scene-set: the models, in the order of the ids 0-7, 50, 51.
    engine::Ref<engine::Entity> mSpearMan, mArcher, mSwordMan, mHorseMan, mMage, mWarrior, mSamKnight, mGolem, mWarMachine, mDragon;
    engine::Ref<engine::Entity> mTurntable;  // the models' parent, turned every frame
    engine::Ref<engine::Entity> mCamera;     // on only while a model is shown

    static TroopDetail3DCtrl* Instance();

    // Hides every model, then shows the troop's; an id without a model leaves all hidden (and the
    // camera off).
    void ShowChar(int id);
    void HideAll();
    // The level-up flourish: the shown model flashes and swells for a moment.
    void OnTroopUpgrade();

    int GetCurrentId() const { return mCurentId; }
    // The model shown for an id, or nullptr.
    engine::Entity* ModelFor(int id) const;

    // The viewer with its camera and models, under no parent (it is kept across scene loads).
    static TroopDetail3DCtrl* Create(engine::Engine& e);

protected:
    void on_create() override;
    void on_destroy() override;
    void tick() override;

private:
    std::array<engine::Entity*, 10> Models() const;

    int mCurentId = -1;
    bool mIsDuplicate = false;
};
