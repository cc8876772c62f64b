#pragma once
// The commander viewer: the three commanders' models on a turning plinth of a preview stage, one
// shown at a time. One for the process, like the canvas whose page shows it: it survives scene
// loads and a later copy removes itself.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

class Commander3D : public engine::Behaviour {
public:
    static constexpr std::string_view TEXTURE = "Commander3D";
    static constexpr float TURN_SPEED = 30.f;  // degrees a second

    // Scene-set models: the knight (0), the mage (1) and the archer (2).
    engine::Ref<engine::Entity> mSwordMan, mMage, mArcher;
    // What turns (the plinth the models stand on); empty: nothing turns.
    engine::Ref<engine::Entity> mTurnTable;

    static Commander3D* Instance();

    // Hides the three and shows the one of `id`; any other id shows none.
    void ShowChar(int id);
    void HideAll();
    // The id of the model shown, -1 for none.
    int ShownId() const;

protected:
    void on_create() override;
    void on_destroy() override;
    void tick() override;

private:
    bool mIsDuplicate = false;
};
