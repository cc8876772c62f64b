/*
 * Routes popup requests to whatever handler is installed on the current engine. The handlers live
 * in an engine service, so requests find nothing when there is no current engine or nothing was
 * installed.
 */
#include "game/services/Popups.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
// One handler per engine: a test's second engine has popups of its own.
struct PopupPort : engine::Service {
    explicit PopupPort(engine::Engine&) {}
    Popups::Handler handler;
    std::function<void()> rate;
};
}  // namespace

namespace Popups {

bool Available() {
    engine::Engine* e = engine::Engine::current();
    PopupPort* port = e ? e->find_service<PopupPort>() : nullptr;
    return port && port->handler;
}

bool Show(std::string text, ePopupType type, Callback ok, Callback cancel) {
    engine::Engine* e = engine::Engine::current();
    PopupPort* port = e ? e->find_service<PopupPort>() : nullptr;
    if (!port || !port->handler) {
        engine::log::warn("popup not shown (no popup in this scene): ", text);
        return false;
    }
    port->handler(std::move(text), type, std::move(ok), std::move(cancel));
    return true;
}

// Unlike Show, stays silent when nothing can ask: no log and no result.
void AskForRating() {
    engine::Engine* e = engine::Engine::current();
    if (PopupPort* port = e ? e->find_service<PopupPort>() : nullptr; port && port->rate) port->rate();
}

// Both handlers are replaced together, so installing without `rate` also removes the earlier
// rating handler.
void Install(engine::Engine& e, Handler handler, std::function<void()> rate) {
    PopupPort& port = e.service<PopupPort>();
    port.handler = std::move(handler);
    port.rate = std::move(rate);
}

}  // namespace Popups
