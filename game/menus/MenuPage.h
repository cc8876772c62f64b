#pragma once
// What the menu manager and the main map ask of a page or panel they open: enter and leave. Each
// page class (the main map, troops, shop, commanders, formations, Infinity entry) and each panel
// opened from the main map implements it next to its engine::Behaviour base, so the manager finds
// it on the page's object without knowing the page's class.
namespace engine {
class Entity;
}

class MenuPage {
public:
    virtual ~MenuPage() = default;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;

    // The page behaviour on an object, or nullptr (no object, or a page not built yet).
    static MenuPage* Of(const engine::Entity* page);
};
