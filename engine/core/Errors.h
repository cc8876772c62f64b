#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A resource, template or scene the game asked for is not there: a content fault, named.
class MissingResource : public std::runtime_error {
public:
    MissingResource(const std::string& kind, const std::string& path)
        : std::runtime_error(kind + " not found: \"" + path + "\""), mPath(path) {}
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

}  // namespace engine
