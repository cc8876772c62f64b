#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Assets.h"

namespace assetgen {

// Raise when any recipe changes: the manifests carry it, so content/ says which generator wrote it.
constexpr int kVersion = 1;

struct OutFile {
    std::string path;  // relative to the content folder
    std::vector<uint8_t> bytes;
};

std::vector<OutFile> generateAll(std::vector<Picture>* pictures);

// Checks every generated file (WAV format and levels, loop seams, PNG sizes, manifests) and, when
// `contentDir` is given, that the files there are exactly what this version writes. Prints each
// problem; true when there is none.
bool selfCheck(const std::vector<OutFile>& files, const std::vector<Picture>& pictures, const std::string& contentDir);

}  // namespace assetgen
