#pragma once
// Floating damage and healing numbers above characters, bosses and towers. The numbers rise over
// the canvas "TextVFXCanvas" under the scene object "MainCanvas", as entries of the battle's pool
// of floating numbers (FloatingTexts), not as objects; without that canvas (a headless unit test, a
// menu preview) nothing is shown.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/battle/units/FloatingTexts.h"

#include <glm/glm.hpp>
#include <string>

class CharTextVFXCtr : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> mTextCanvas;
    float scaleWidth = 1.f;
    float scaleHeight = 1.f;

    void OnShowText(const std::string& txt, int textSize, glm::vec3 worldPos);

    // The number shown by the last call, while it floats (tests and the HUD read it).
    const FloatingTexts::Text* LastText() const;
    // Where it stands now (screen canvas point).
    glm::vec2 LastTextPosition() const;

protected:
    void on_start() override;

private:
    FloatingTexts::Handle mLast;
};
