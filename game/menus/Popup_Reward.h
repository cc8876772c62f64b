#pragma once
// One reward tile: the item's picture and its amount (the roulette's result).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

#include <glm/glm.hpp>

namespace engine {
class Engine;
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class Popup_Reward : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> ItemIcon;
    engine::Ref<engine::ui::Text> NumberItem;

    void SetIcon(const std::string& icon);  // a picture resource path
    void SetNumberRW(const std::string& number);

    // A tile on a card background with its picture over the amount.
    static Popup_Reward* Create(engine::Engine& e, engine::Transform* parent, glm::vec2 pos = glm::vec2(0.f));
};
