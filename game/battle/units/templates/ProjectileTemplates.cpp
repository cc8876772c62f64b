/*
 * Turns one settings list into spawnable templates for shots and impact effects. The list is read
 * once at registration; each entry is checked, then its values are copied into a builder that
 * makes a fresh entity per call. Builders therefore need neither the document nor the loop
 * variables.
 */
#include "game/battle/units/templates/ProjectileTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/io/Resources.h"
#include "engine/render/ModelRenderer.h"
#include "game/battle/units/Projectile.h"

#include <string>

namespace ProjectileTemplates {

namespace {
constexpr const char* kList = "Units/Projectiles/Projectiles";
}

void RegisterAll(engine::Engine& engine) {
    const engine::json::Document doc = engine::resources::json(kList);
    const engine::json::Value root = doc.root();
    for (const engine::json::Value& p : root.get_array("projectiles")) {
        const std::string path = p.get_string("path");
        const std::string kind = p.get_string("kind");
        if (path.empty()) p["path"].fault("a projectile needs a template path");
        // The shot builder dereferences kind_from_name(kind) without a test, so a kind added here
        // must also be known to ProjectileView.
        if (kind != "Arrow" && kind != "FireBall" && kind != "Shell") p["kind"].fault("expected Arrow, FireBall or Shell");
        const std::string trail = p.get_string("trail");
        engine.register_template(path, [path, kind, trail](engine::Engine& e) {
            // The object is named by what follows the first slash: "A/B" gives "B". Without a
            // slash, find returns npos, adding 1 wraps to 0, and the whole path is kept.
            engine::Entity* o = e.create(path.substr(path.find('/') + 1));
            o->add_component<Projectile>()->mKind = kind;
            // The renderer draws the shot along its flight.
            o->add_component<engine::ProjectileView>(*engine::ProjectileView::kind_from_name(kind));
            // The trail is optional; when named, it loops from the start because nothing here
            // triggers it.
            if (!trail.empty()) {
                auto* fx = o->add_component<engine::ParticleEffect>();
                fx->kind = trail;
                fx->loop = true;
                fx->play_on_start = true;
            }
            return o;
        });
    }
    for (const engine::json::Value& f : root.get_array("effects")) {
        const std::string path = f.get_string("path");
        const std::string kind = f.get_string("effect");
        // Only path and effect are required; an entry without duration or scale gets 0.6 and 1.
        const float duration = f.get_float("duration", 0.6f);
        const float scale = f.get_float("scale", 1.f);
        if (path.empty()) f["path"].fault("an effect needs a template path");
        if (kind.empty()) f["effect"].fault("an effect needs a particle kind");
        engine.register_template(path, [path, kind, duration, scale](engine::Engine& e) {
            engine::Entity* o = e.create(path.substr(path.find('/') + 1));
            auto* fx = o->add_component<engine::ParticleEffect>();
            fx->kind = kind;
            fx->duration = duration;
            fx->scale = scale;
            o->add_component<engine::AudioSource>();
            return o;
        });
    }
}

}  // namespace ProjectileTemplates
