#pragma once
// What the generator makes: files under content/, each with the short description its manifest
// lists. Pictures keep their canvas as well, for the contact sheet and the self-check.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/Raster.h"

namespace assetgen {

struct Picture {
    std::string path;  // resource path, without ".png"
    std::string description;
    std::shared_ptr<Canvas> canvas;
};

struct Sound {
    std::string name;  // file name under Audio/Sfx or Audio/Music, without ".wav"
    std::string description;
    int rate = 44100;
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;
    std::string eSoundDef;  // the effect id it serves, when it has one
};

// Pictures: item icons, troop portraits (and their locked silhouettes), boss portraits, skills,
// formations, commanders, chests and the interface pieces.
std::vector<Picture> makeIcons();
std::vector<Picture> makeTroopIcons();
std::vector<Picture> makeUiPieces();

std::vector<Sound> makeSounds();
std::vector<Sound> makeMusic();

}  // namespace assetgen
