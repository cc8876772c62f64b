#pragma once
// Floating damage and healing numbers above characters, bosses and towers. The numbers live on the
// canvas "TextVFXCanvas" under the scene object "MainCanvas"; without that canvas (a headless unit
// test, a menu preview) nothing is shown.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

#include <glm/glm.hpp>
#include <string>

class CharTextVFXCtr : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> mTextCanvas;
    std::string mTextPref;  // template of the floating text; empty: a plain text label
    float scaleWidth = 1.f;
    float scaleHeight = 1.f;

    void OnShowText(const std::string& txt, int textSize, glm::vec3 worldPos);

    // The text object made by the last call, while it floats (tests and the HUD read it).
    engine::Entity* LastText() const { return mLast.get(); }

protected:
    void on_start() override;

private:
    engine::Ref<engine::Entity> mLast;
};
