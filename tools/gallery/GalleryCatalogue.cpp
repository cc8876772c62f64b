/*
 * Holds the hand-kept lists of resource paths that Gallery loads and lays out. gallery_catalogue
 * builds the sections in display order, gallery_pages cuts that same list in two, and crowd_kinds
 * names the models build_crowd repeats rank by rank. The effects section is generated from the
 * effect kinds instead of being listed.
 */
#include "tools/gallery/GalleryCatalogue.h"

#include "engine/render/Particles.h"

namespace gallery {

namespace {

// The folder must end in a slash, as the number is appended directly.
std::vector<std::string> ids(const std::string& folder, std::initializer_list<int> list) {
    std::vector<std::string> out;
    for (int i : list) out.push_back(folder + std::to_string(i));
    return out;
}

}  // namespace

std::vector<GallerySection> gallery_catalogue() {
    using namespace engine::render;
    std::vector<GallerySection> s;
    s.push_back({"Humans", ids("Models/Troops/", {0, 1, 2, 3, 4, 5, 6, 7, 50, 51})});
    s.push_back({"Orcs", ids("Models/Troops/", {100, 101, 102, 103, 104, 105})});
    s.push_back({"The Dead", ids("Models/Troops/", {200, 201, 202, 203})});
    s.push_back({"Jungle Force", ids("Models/Troops/", {300, 301, 302, 303})});
    s.push_back({"Castle Raiders", ids("Models/Troops/", {500, 501, 502, 503})});
    s.push_back({"Bosses", ids("Models/Bosses/", {0, 1, 2, 3, 4, 5})});
    s.push_back({"Commanders, Buildings and Shots",
                 {"Models/Commanders/0", "Models/Commanders/1", "Models/Commanders/2", "Models/Towers/PlayerPortal",
                  "Models/Towers/EnemySpawner", "Models/Props/Chest", "Models/Props/Plinth", "Models/Projectiles/Arrow",
                  "Models/Projectiles/FireBall", "Models/Projectiles/Shell"}});
    s.push_back({"Battlefield",
                 {"Models/Battlefield/Ground", "Models/Battlefield/Lane", "Models/Battlefield/Rocks", "Models/Battlefield/Tree",
                  "Models/Battlefield/PineTree", "Models/Battlefield/Bush", "Models/Battlefield/Fence", "Models/Battlefield/Barricade",
                  "Models/Battlefield/Wall", "Models/Battlefield/Banner", "Models/Props/DrillGround"}});
    std::vector<std::string> fx;
    fx.reserve(kEffectKindCount);
    // The cast needs the kinds to run from 0 without gaps. The prefix is what Gallery tests to
    // tell an effect from a model path.
    for (int i = 0; i < kEffectKindCount; ++i) fx.push_back("effect:" + std::string(effect_kind_name(static_cast<EffectKind>(i))));
    s.push_back({"Effects", fx});
    return s;
}

std::vector<std::vector<GallerySection>> gallery_pages() {
    auto all = gallery_catalogue();
    // The first five sections are the troop factions; adding or moving a section ahead of this cut
    // means changing both fives.
    return {{all.begin(), all.begin() + 5}, {all.begin() + 5, all.end()}};
}

std::vector<std::string> crowd_kinds() { return {"Models/Troops/0", "Models/Troops/100", "Models/Troops/200"}; }

}  // namespace gallery
