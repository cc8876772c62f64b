/*
 * Keeps the damage blink as a start time and a length on the game clock, so its strength is worked
 * out on demand with no per-frame update, and maps projectile names to kinds.
 */
#include "engine/render/ModelRenderer.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cctype>

namespace engine {

void ModelRenderer::flash(float seconds) {
    mFlashStart = engine().clock().time();
    mFlashLength = std::max(seconds, 0.f);
}

float ModelRenderer::flash_amount() const {
    if (mFlashLength <= 0.f) return 0.f;
    const double t = engine().clock().time() - mFlashStart;
    // Halfway through a 0.15 s flash, at 0.075 s, the result is 0.5.
    if (t < 0.0 || t >= mFlashLength) return 0.f;
    return 1.f - static_cast<float>(t / mFlashLength);
}

std::optional<render::ProjectileKind> ProjectileView::kind_from_name(std::string_view name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "arrow") return render::ProjectileKind::Arrow;
    if (n == "fireball") return render::ProjectileKind::FireBall;
    if (n == "shell") return render::ProjectileKind::Shell;
    return std::nullopt;
}

}  // namespace engine
