#include "game/menus/UpdateInventory.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "game/data/PlayerProfile.h"
#include "game/services/SoundMng.h"

namespace {
// The counter's shown number; text that is not one counts from 0.
std::int64_t ShownNumber(const std::string& text) {
    std::int64_t v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    return res.ec == std::errc() ? v : 0;
}
}  // namespace

void UpdateInventory::on_start() {
    const Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    if (auto* t = TxGold.get()) t->set_text(std::to_string(inv.GetQuantityById(ITEM_COIND)));
    if (auto* t = TxGem.get()) t->set_text(std::to_string(inv.GetQuantityById(ITEM_CASH)));
    if (auto* t = TxInifinityGem.get()) t->set_text(std::to_string(inv.GetQuantityById(ITEM_INFINITY_GEM)));
    if (engine::Entity* player = engine().find(SoundMng::OBJECT_NAME)) mSoundMng = player->get_component<SoundMng>();
}

void UpdateInventory::ShowSpend(int itemId, int amount) {
    engine::Engine* eng = engine::Engine::current();
    engine::Entity* display = eng ? eng->find_with_tag(TAG) : nullptr;
    if (UpdateInventory* counters = display ? display->get_component<UpdateInventory>() : nullptr) {
        counters->UpdateResource(itemId, amount);
    } else {
        engine::log::debug("InventoryMenu = null");
    }
}

void UpdateInventory::UpdateResource(int itemID, int newResource) {
    engine::Ref<engine::ui::Text> counter;
    int soundItem = ITEM_CASH;
    switch (itemID) {
        case ITEM_INFINITY_GEM:
            counter = TxInifinityGem;
            break;
        case ITEM_CASH:
            counter = TxGem;
            break;
        case ITEM_COIND:
            counter = TxGold;
            soundItem = ITEM_COIND;
            break;
        default:
            return;
    }
    if (!counter) return;

    if (!mSoundMng) mSoundMng = SoundMng::Instance();
    if (SoundMng* sound = mSoundMng.get()) sound->PlayCollectSound(soundItem);

    // Counting starts from the shown text, so overlapping animations each run from what they saw.
    const std::int64_t from = ShownNumber(counter->text);
    const double delta = static_cast<double>(newResource);
    engine::tween::value(*this, 0.f, 1.f, COUNT_DURATION, [counter, from, delta](float t) {
        engine::ui::Text* text = counter.get();
        if (!text) return;
        const double shown = std::trunc(static_cast<double>(from) + delta * static_cast<double>(t));
        text->set_text(std::to_string(static_cast<std::int64_t>(shown)));
    });
}

glm::vec3 UpdateInventory::GetTargetPosition(int itemId) const {
    const engine::ui::Text* counter = itemId == ITEM_CASH ? TxGem.get() : TxGold.get();
    return counter ? counter->transform().position() : transform().position();
}
