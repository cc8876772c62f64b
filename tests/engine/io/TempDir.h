#pragma once
// A fresh, empty folder per test, removed afterwards.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/TempDir.h"

namespace testio {

class TempDir {
public:
    const std::filesystem::path& path() const { return mDir.path(); }

    // Names of everything in the folder, sorted, for "nothing else was left behind" checks.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    engine::TempDir mDir{"pl-io"};
};

}  // namespace testio
