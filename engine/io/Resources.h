#pragma once
// Text and files of the content folder by resource path: "GameData/BattleConfig/BattleConfig" is
// <content>/GameData/BattleConfig/BattleConfig.json. Resource paths come from our data as well as our
// code (a troop's template path), so a path that would leave the content folder is refused.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace engine::resources {

// A resource that is missing, unreadable or not a safe path. Names both the resource path and the
// file tried.
class ResourceError : public std::runtime_error {
public:
    ResourceError(std::string path, std::filesystem::path file, const std::string& reason);
    const std::string& path() const { return mPath; }
    const std::filesystem::path& file() const { return mFile; }

private:
    std::string mPath;
    std::filesystem::path mFile;
};

// The content folder, in order of precedence: set_content_root(), the PL_CONTENT_DIR environment
// variable, the default given by set_default_content_root() (the executable's installed content/),
// and finally "content" in the working folder.
std::filesystem::path content_root();
void set_content_root(std::filesystem::path root);  // an empty path clears the override
void set_default_content_root(std::filesystem::path root);

// <content>/<path>.<ext>, without checking that it exists. Throws ResourceError for an unsafe path
// (absolute, "..", empty parts, backslashes) or an extension that is not a plain word.
std::filesystem::path file_path(std::string_view path, std::string_view ext);

// The whole text of <path>.json; throws ResourceError when it is missing or unreadable.
std::string text(std::string_view path);
// The bytes of <path>.<ext> (pictures, sounds); throws ResourceError like text().
std::string bytes(std::string_view path, std::string_view ext);

bool exists(std::string_view path, std::string_view ext = "json");

// text(path) parsed, with file names in messages given as the resource path plus ".json".
json::Document json(std::string_view path, json::OnWrongType mode = json::OnWrongType::Throw);

}  // namespace engine::resources
