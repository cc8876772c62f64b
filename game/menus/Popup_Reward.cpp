/*
 * Assembles a reward tile from a card, a picture and an amount, and lets the caller change the
 * last two. Create links the picture and the text to the component, and the setters write through
 * those links, skipping a part that isn't set.
 */
#include "game/menus/Popup_Reward.h"

#include "engine/ui/Ui.h"

void Popup_Reward::SetIcon(const std::string& icon) {
    if (ItemIcon) ItemIcon->sprite = icon;
}

void Popup_Reward::SetNumberRW(const std::string& number) {
    if (NumberItem) NumberItem->set_text(number);
}

Popup_Reward* Popup_Reward::Create(engine::Engine& e, engine::Transform* parent, glm::vec2 pos) {
    using namespace engine::ui;
    Popup_Reward* tile = nullptr;
    e.build([&] {
        engine::Entity* root = make_node(e, "Popup_Reward", parent, {.size = {220.f, 300.f}, .pos = pos});
        root->add_component<Image>("Sprites/UI/card_bg_yellow");
        engine::Entity* icon = make_node(e, "ItemIcon", &root->transform(), {.size = {160.f, 160.f}, .pos = {0.f, 40.f}});
        // The gold icon is a starting picture that stays until SetIcon replaces it; the amount
        // likewise starts empty until SetNumberRW.
        auto* img = icon->add_component<Image>("UI/ItemsIcon/icon_gold");
        // Item pictures of other proportions are fitted into the 160 by 160 square without being
        // stretched.
        img->preserve_aspect = true;
        img->raycast_target = false;
        engine::Entity* num = make_node(e, "NumberItem", &root->transform(), {.size = {200.f, 70.f}, .pos = {0.f, -95.f}});
        auto* txt = num->add_component<Text>("", 48.f);
        txt->alignment = TextAnchor::MiddleCenter;
        txt->bold = true;
        txt->outline = {0.f, 0.f, 0.f, 0.7f};
        tile = root->add_component<Popup_Reward>();
        tile->ItemIcon = img;
        tile->NumberItem = txt;
    });
    return tile;
}
