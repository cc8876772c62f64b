#include "game/menus/UpdateInventory.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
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

int Held(int itemId) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(static_cast<eITEM_ID>(itemId)); }
}  // namespace

void UpdateInventory::on_start() {
    mStarted = true;
    ShowHeldQuantities();
    if (engine::Entity* player = engine().find(SoundMng::OBJECT_NAME)) mSoundMng = player->get_component<SoundMng>();
}

void UpdateInventory::on_enable() {
    // Before the first start the screen is still being put together; on_start shows the quantities.
    if (mStarted) ShowHeldQuantities();
}

void UpdateInventory::ShowHeldQuantities() {
    for (int item : {ITEM_COIND, ITEM_CASH, ITEM_INFINITY_GEM})
        if (engine::ui::Text* t = CounterFor(item).get()) {
            engine::tween::kill(*t);
            t->set_text(std::to_string(Held(item)));
        }
}

engine::Ref<engine::ui::Text> UpdateInventory::CounterFor(int itemId) const {
    switch (itemId) {
        case ITEM_INFINITY_GEM:
            return TxInifinityGem;
        case ITEM_CASH:
            return TxGem;
        case ITEM_COIND:
            return TxGold;
        default:
            return {};
    }
}

void UpdateInventory::FollowInventory(int itemId, int /*amount*/, int quantity) {
    engine::Engine* eng = engine::Engine::current();
    if (!eng) return;
    for (UpdateInventory* counters : eng->find_objects_of_type<UpdateInventory>(true)) {
        if (counters->entity().active_in_hierarchy()) {
            counters->CountTo(itemId, quantity);
        } else if (engine::ui::Text* t = counters->CounterFor(itemId).get()) {
            // Nobody sees it count; it must only be right when its screen comes back.
            engine::tween::kill(*t);
            t->set_text(std::to_string(quantity));
        }
    }
}

void UpdateInventory::UpdateResource(int itemID, int /*newResource*/) { CountTo(itemID, Held(itemID)); }

void UpdateInventory::CountTo(int itemId, int quantity) {
    const engine::Ref<engine::ui::Text> counter = CounterFor(itemId);
    engine::ui::Text* text = counter.get();
    if (!text) return;
    // A count in progress is replaced: the new one starts where the old one stands and ends on the
    // quantity, so overlapping changes never leave the counter on an old total.
    const bool counting = engine::tween::kill(*text) > 0;
    const std::int64_t from = ShownNumber(text->text);
    if (from == quantity && !counting) return;

    if (!mSoundMng) mSoundMng = SoundMng::Instance();
    if (SoundMng* sound = mSoundMng.get()) sound->PlayCollectSound(itemId == ITEM_COIND ? ITEM_COIND : ITEM_CASH);

    const double delta = static_cast<double>(quantity) - static_cast<double>(from);
    engine::tween::value(*text, 0.f, 1.f, COUNT_DURATION, [counter, from, delta](float t) {
        engine::ui::Text* shownText = counter.get();
        if (!shownText) return;
        const double shown = std::trunc(static_cast<double>(from) + delta * static_cast<double>(t));
        shownText->set_text(std::to_string(static_cast<std::int64_t>(shown)));
    });
}

glm::vec3 UpdateInventory::GetTargetPosition(int itemId) const {
    const engine::ui::Text* counter = itemId == ITEM_CASH ? TxGem.get() : TxGold.get();
    return counter ? counter->transform().position() : transform().position();
}
