#pragma once
// The art review as real scenes: every model stands on its own object with a ModelRenderer,
// every effect plays from a ParticleEffect, every picture is a UI image, each with its name on a
// canvas. What the window shows of them is exactly what it shows of a battle.
//
//   "gallery"          the armies, faction by faction
//   "gallery-more"     bosses, buildings, shots, battlefield pieces and effects
//   "gallery-icons-N"  every generated picture, page N (1, 2, ...)
//   "crowd"            1,000 troops of three kinds: draw calls follow the kinds, not the count
// A tap (or Space) moves on to the next page.
#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "tools/gallery/Gallery.h"

#include <string>
#include <vector>

namespace gallery {

// Models and effects of the sections, laid out for the engine's screen size.
void build_model_gallery(engine::Engine& engine, const std::vector<GallerySection>& sections, const std::string& next);
// Pictures listed in content/Sprites/manifest.json, grouped by folder; `page` counts from 0.
// Returns how many pages the pictures take at this screen size.
int build_icon_gallery(engine::Engine& engine, int page, const std::string& next);
int icon_gallery_pages(glm::ivec2 screen);
// `troops` troops of the crowd's three kinds in ranks, seen from behind the player's lines.
void build_crowd(engine::Engine& engine, int troops, const std::string& next);

// Adds every gallery scene above; "gallery" is the first.
void add_gallery_scenes(engine::SceneCatalogue& catalogue);

}  // namespace gallery
