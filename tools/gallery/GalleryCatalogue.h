#pragma once
// What the art review shows: the models we ship, grouped the way an artist reviews them (each
// faction together), then the bosses, buildings, shots, battlefield pieces and effects. A new
// model file gets its line here.
#include "tools/gallery/Gallery.h"

#include <string>
#include <vector>

namespace gallery {

std::vector<GallerySection> gallery_catalogue();
// The same catalogue split into screens that read at phone size: the armies, then the rest.
std::vector<std::vector<GallerySection>> gallery_pages();
// The three troop models of the crowd scene, one kind per rank.
std::vector<std::string> crowd_kinds();

}  // namespace gallery
